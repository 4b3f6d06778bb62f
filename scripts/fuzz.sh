#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them on their kept corpus.
#   scripts/fuzz.sh [TARGET] [SECONDS]   one target, e.g. scripts/fuzz.sh csv_reader_fuzz 300
#   scripts/fuzz.sh --all [SECONDS]      every target in turn, SECONDS each (20 unless given);
#                                        what CI runs after the tests
# The corpus grows in build-fuzz/corpus/TARGET, seeded from the fixtures and kept inputs of
# the tests of the code it feeds. A crashing input is written to build-fuzz/ as crash-*; keep
# it under that fuzz-corpus/found/ folder so the unit tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."

build="build-fuzz"

install_clang() {
  local missing=()
  for p in clang libclang-rt-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
  local sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
  # -O1 and line tables only: quicker to build, and still a stack trace with lines on a finding;
  # assertions stay on.
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DKELVARIN_BUILD_FUZZ=ON -DKELVARIN_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
}

# Runs one built target for `seconds`; fails when it finds a crash, a leak or a hang.
run_target() {
  local target="$1" seconds="$2"
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  local seed_dirs=() seeds=()
  case "$target" in
    csv_*) seed_dirs=(tests/files/fixtures tests/files/fuzz-corpus) ;;
    engine_*) seed_dirs=(tests/protocol/fuzz-corpus/engine-seed) ;;
    *) seed_dirs=(tests/protocol/fuzz-corpus/seed tests/protocol/fuzz-corpus/found) ;;
  esac
  for dir in "${seed_dirs[@]}"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  local binary
  binary="$(find "$build/fuzz" -type f -name "$target" -perm -u+x | head -n 1)"
  [ -n "$binary" ] || { echo "no fuzz target $target" >&2; return 2; }
  echo "== $target, $seconds s"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  "$binary" "$corpus" "${seeds[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$build/" -print_final_stats=1
}

install_clang
configure
if [ "${1:-}" = "--all" ]; then
  seconds="${2:-20}"
  cmake --build "$build" --target kelvarin_fuzz_targets
  mapfile -t targets < <(cmake --build "$build" --target help | sed -n 's/^\([a-z_]*_fuzz\):.*/\1/p' | sort)
  [ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets found" >&2; exit 2; }
  failed=()
  for target in "${targets[@]}"; do
    run_target "$target" "$seconds" || failed+=("$target")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Findings in: ${failed[*]} (inputs in $build/crash-*, leak-*, timeout-*)" >&2
    exit 1
  fi
  echo "All ${#targets[@]} fuzz targets ran $seconds s each without a finding."
else
  target="${1:-csv_reader_fuzz}"
  cmake --build "$build" --target "$target"
  run_target "$target" "${2:-60}"
fi
