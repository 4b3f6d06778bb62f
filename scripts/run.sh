#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the windowed program with a
# simulated logger attached (kelvarin-control --demo); extra arguments go to the program,
# e.g. scripts/run.sh --demo=KV810-TK or scripts/run.sh data.csv.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_BUILD_TESTS=OFF
cmake --build build

bin=build/apps
echo
echo "Programs built in $bin:"
echo "  $bin/kelvarin-control/kelvarin-control         the program, for a logger on USB"
echo "  $bin/kelvarin-control/kelvarin-control --demo  the same with a simulated logger"
echo "  $bin/kelvarin-cli/kelvarin-cli --help          command-line tool"
echo "  $bin/kelvarin-sim/kelvarin-sim --help          logger simulator on a pseudo-terminal"
echo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: showing the status of the simulated logger instead (kelvarin-cli --demo status)."
  "$bin/kelvarin-cli/kelvarin-cli" --demo status
  exit 0
fi
if [ $# -eq 0 ]; then
  set -- --demo
fi
exec "$bin/kelvarin-control/kelvarin-control" "$@"
