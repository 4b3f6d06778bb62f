#!/usr/bin/env bash
# Takes a screenshot of kelvarin-control on a virtual X display (Xvfb) with Qt's real xcb
# platform plugin.
#   scripts/screenshot.sh [OUT.png] [PROGRAM ARGUMENTS...]
# Default: build/screenshot.png of `kelvarin-control --demo`. The program starts with its own
# empty settings and runtime folders, so its window has the first-start size.
# SCREENSHOT_KEYS: keys typed into the program before the picture (xdotool key names, e.g.
# "Right" moves a new data window to its list); QT_SCALE_FACTOR is passed on as set.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshot.png}"
shift || true
if [ $# -eq 0 ]; then
  set -- --demo
fi

# Xvfb and ImageMagick's import, only for this script.
tools=(xvfb xauth imagemagick)
if [ -n "${SCREENSHOT_KEYS:-}" ]; then
  tools+=(xdotool)
fi
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -x build/apps/kelvarin-control/kelvarin-control ]; then
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --target kelvarin-control

work="$(mktemp -d)"
chmod 700 "$work"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  build/apps/kelvarin-control/kelvarin-control "$@" >"$work/program.log" 2>&1 &
program_pid=$!
# Time for the window to show and for the simulated logger to be found and read.
sleep "${SCREENSHOT_DELAY:-4}"
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "kelvarin-control ended early:" >&2
  cat "$work/program.log" >&2
  exit 1
fi
if [ -n "${SCREENSHOT_KEYS:-}" ]; then
  # shellcheck disable=SC2086 # one key name per word
  DISPLAY="$display" xdotool key --delay 200 $SCREENSHOT_KEYS
  sleep 1
fi
mkdir -p "$(dirname "$out")"
DISPLAY="$display" import -window root "$out"
echo "Screenshot written to $out"
