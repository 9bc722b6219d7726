#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for
# a while. Usage: scripts/fuzz.sh [SECONDS | --replay] [TARGET...]
#   SECONDS   how long each target runs (default 600)
#   --replay  no fuzzing: runs each target once over its seed corpus and
#             the inputs that once broke it (tests/data/fuzz/<target>), as
#             scripts/test.sh does to keep the clang build building
#   TARGET    names without the fuzz_ prefix (default: every target)
# WUG_CMAKE_ARGS adds configure options (test.sh: -DWUG_WERROR=ON and a
# batch build).
# Each target starts from its seed corpus in fuzz/corpus/<target>; the
# corpus it grows and any input that crashes it stay in
# $WUG_FUZZ_WORK (default build-fuzz/runs/<target>). A summary line per
# target (executions, time, coverage, result) ends the output. A run over
# 1 s on one input, or over 2 GB, is a fault.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds="${1:-600}"
shift || true

need=()
command -v clang++ >/dev/null || need+=(clang)
[ -n "$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ] \
  || need+=(libclang-rt-dev)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v pkg-config >/dev/null || need+=(pkg-config)
[ -e /usr/include/xlsxwriter.h ] || need+=(libxlsxwriter-dev)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq && $sudo apt-get install -y -qq "${need[@]}"
fi

build="${WUG_FUZZ_BUILD_DIR:-$root/build-fuzz}"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DWUG_FUZZ=ON -DWUG_BUILD_GUI=OFF \
  -DWUG_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo ${WUG_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  # Every target the build made: the list lives in fuzz/CMakeLists.txt only.
  targets=()
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && targets+=("${exe##*/fuzz_}")
  done
fi

if [ "$seconds" = --replay ]; then
  status=0
  for t in "${targets[@]}"; do
    inputs=("$root/fuzz/corpus/$t"/*)
    [ -d "$root/tests/data/fuzz/$t" ] && inputs+=("$root/tests/data/fuzz/$t"/*)
    dir=$(mktemp -d)
    log="$build/replay-$t.log"
    # Files named one by one are run once each, and nothing is written.
    if TMPDIR="$dir" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/fuzz_$t" -timeout=10 -rss_limit_mb=2048 "${inputs[@]}" >"$log" 2>&1; then
      echo "fuzz_$t: ${#inputs[@]} inputs replayed, clean"
    else
      echo "fuzz_$t: FAULT replaying its inputs, see $log"
      status=1
    fi
    rm -rf "$dir"
  done
  exit $status
fi

work="${WUG_FUZZ_WORK:-$build/runs}"
summary=()
status=0
for t in "${targets[@]}"; do
  dir="$work/$t"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  cp -n "$root/fuzz/corpus/$t/"* "$dir/corpus/"
  log="$dir/fuzz.log"
  start=$(date +%s)
  set +e
  TMPDIR="$dir/tmp" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" >"$log" 2>&1
  rc=$?
  set -e
  rm -rf "$dir/tmp" # the target's private data folder
  elapsed=$(( $(date +%s) - start ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  files=$(ls "$dir/corpus" | wc -l)
  if [ $rc = 0 ]; then result=clean; else result="FAULT (exit $rc, see $log)"; status=1; fi
  summary+=("fuzz_$t: ${runs:-?} executions in ${elapsed} s, coverage ${cov:-?} edges, corpus $files files: $result")
done
printf '%s\n' "${summary[@]}"
exit $status
