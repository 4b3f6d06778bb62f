#!/usr/bin/env bash
# Runs the package's postinst and postrm with a stand-in udevadm that records its calls:
# where udev runs they reload the rules and send "change" to the logger's USB devices and the
# FTDI ttys only; where udevadm is missing, udev does not answer or udevadm fails, they change
# nothing and still succeed.
# Usage: check_maintainer_scripts.sh CONTROL_DIR   (as dpkg-deb -e unpacks it)
set -euo pipefail
control=$(cd "$1" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/empty"
# Answers the ping, the reload and the triggers with the status the case gives each.
cat >"$work/bin/udevadm" <<'FAKE'
#!/bin/sh
echo "udevadm $*" >>"$UDEVADM_LOG"
case "$*" in
*--ping*) exit "$PING_STATUS" ;;
trigger*) exit "$TRIGGER_STATUS" ;;
*) exit "$RELOAD_STATUS" ;;
esac
FAKE
chmod +x "$work/bin/udevadm"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for script in postinst postrm; do
  [ -f "$control/$script" ] || { fail "the package has no $script"; continue; }
  [ -x "$control/$script" ] || fail "$script is not executable"
  head -n 1 "$control/$script" | grep -qx '#!/bin/sh' || fail "$script does not start with #!/bin/sh"
done
[ "$failures" -eq 0 ] || exit 1

applied="udevadm control --timeout=5 --ping
udevadm control --reload
udevadm trigger --action=change --subsystem-match=usb --attr-match=idVendor=0403 --attr-match=idProduct=6001
udevadm trigger --action=change --subsystem-match=tty --property-match=ID_VENDOR_ID=0403"
ping_only="udevadm control --timeout=5 --ping"
reload_refused="udevadm control --timeout=5 --ping
udevadm control --reload"

# script, argument, PATH, exit status of the ping, the reload and the triggers, expected calls
run() {
  local script=$1 argument=$2 path=$3 ping=$4 reload=$5 trigger=$6 expected=$7
  local log="$work/log" status=0
  : >"$log"
  env -i PATH="$path" UDEVADM_LOG="$log" PING_STATUS="$ping" RELOAD_STATUS="$reload" \
    TRIGGER_STATUS="$trigger" /bin/sh "$control/$script" "$argument" >"$work/out" 2>&1 || status=$?
  local what="$script $argument (udevadm in ${path##*/}, ping $ping, reload $reload, trigger $trigger)"
  [ "$status" -eq 0 ] || { fail "$what exits with $status:"; cat "$work/out"; }
  if [ "$(cat "$log")" != "$expected" ]; then
    fail "$what called:"
    sed 's/^/    /' "$log"
    echo "  expected:"
    printf '%s\n' "$expected" | sed 's/^/    /'
  else
    echo "ok: $what"
  fi
}

for case in "postinst configure" "postrm remove"; do
  set -- $case
  run "$1" "$2" "$work/bin" 0 0 0 "$applied"
  run "$1" "$2" "$work/empty" 0 0 0 ""          # no udevadm (minimal chroot)
  run "$1" "$2" "$work/bin" 1 0 0 "$ping_only"  # udevadm without udev (container, chroot)
  run "$1" "$2" "$work/bin" 0 1 0 "$reload_refused"
  run "$1" "$2" "$work/bin" 0 0 1 "$applied"    # read-only sysfs
done
# Nothing to apply on the other steps: an upgrade's postinst does it, purge follows remove.
run postinst abort-upgrade "$work/bin" 0 0 0 ""
run postrm upgrade "$work/bin" 0 0 0 ""
run postrm purge "$work/bin" 0 0 0 ""

if [ "$failures" -gt 0 ]; then
  echo "$failures maintainer script check(s) failed"
  exit 1
fi
echo "PASS: the maintainer scripts apply the udev rule to the logger's devices only"
