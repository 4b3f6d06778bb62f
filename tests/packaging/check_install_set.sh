#!/usr/bin/env bash
# Installs the build into a temporary prefix (install) or builds the Debian package and
# unpacks it (package); then checks that exactly the expected files are there and that the
# menu entry, the AppStream data and the manual pages pass their validators. The package is
# also checked by lintian, must carry dependencies computed from the programs, and its
# maintainer scripts must apply the udev rule (check_maintainer_scripts.sh).
# Usage: check_install_set.sh install|package BUILD_DIR EXPECTED_FILE...
#   EXPECTED_FILE: a path relative to the prefix, e.g. bin/kelvarin-cli
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "$mode" in
install)
  prefix="$work/prefix"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log"
  ;;
package)
  (cd "$work" && cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; exit 1; }
  debs=("$work"/out/*.deb)
  [ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package, got: ${debs[*]}"; exit 1; }
  deb=${debs[0]}
  echo "== $(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Depends
  depends=$(dpkg-deb --field "$deb" Depends)
  for library in libc6 libqt6core6 libqt6serialport6; do
    [[ "$depends" == *"$library "* ]] || { echo "FAIL: Depends lacks $library"; exit 1; }
  done
  echo "== lintian"
  lintian_status=0
  # Warnings fail too: the package has none, so any is new.
  lintian --fail-on error,warning --display-level '>=info' "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
  # lintian tells when it runs as root; that line is no finding.
  grep -v 'root privileges' "$work/lintian.log" || echo "(no findings)"
  [ "$lintian_status" -eq 0 ] || { echo "FAIL: lintian reports an error or a warning"; exit 1; }
  dpkg-deb -x "$deb" "$work/root"
  prefix="$work/root/usr"
  echo "== maintainer scripts"
  dpkg-deb -e "$deb" "$work/control"
  bash "$(dirname "$0")/check_maintainer_scripts.sh" "$work/control"
  ;;
*)
  echo "usage: $0 install|package BUILD_DIR EXPECTED_FILE..." >&2
  exit 2
  ;;
esac

echo "== files"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/found"
[ "$mode" = package ] && (cd "$work/root" && find . -type f -o -type l | grep -v '^\./usr/' || true) >"$work/outside"
printf '%s\n' "$@" | sort >"$work/expected"
cat "$work/found"
if ! diff -u "$work/expected" "$work/found"; then
  echo "FAIL: the installed files differ from the expected ones (- missing, + unexpected)"
  exit 1
fi
if [ -s "${work}/outside" ]; then
  echo "FAIL: files outside /usr:"; cat "$work/outside"; exit 1
fi

echo "== validators"
for desktop in "$prefix"/share/applications/*.desktop; do
  [ -e "$desktop" ] || continue
  echo "desktop-file-validate $(basename "$desktop")"
  desktop-file-validate "$desktop"
done
for metainfo in "$prefix"/share/metainfo/*.xml; do
  [ -e "$metainfo" ] || continue
  echo "appstreamcli validate $(basename "$metainfo")"
  appstreamcli validate --no-net --pedantic "$metainfo"
done
for page in "$prefix"/share/man/man1/*.1.gz; do
  # groff's own warnings: bad requests, lines it cannot fit.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: $(basename "$page"): $warnings"; exit 1; }
  echo "man $(basename "$page"): no warnings"
done
for icon in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
  [ -e "$icon" ] || continue
  size=$(basename "$(dirname "$(dirname "$icon")")")
  actual=$(file -b "$icon" | grep -oE '[0-9]+ x [0-9]+' | tr -d ' ')
  [ "$actual" = "$size" ] || { echo "FAIL: $icon is $actual, not $size"; exit 1; }
done
echo "PASS: $mode set of ${#@} files"
