#!/usr/bin/env bash
# Sets up and builds wug, then runs every test: the whole build, and the
# core tests once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer (set WUG_SKIP_SANITIZED=1 to leave that out).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WUG_CMAKE_ARGS="-DWUG_WERROR=ON" "$root/scripts/setup.sh"
build="${WUG_BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure --timeout 600

if [ "${WUG_SKIP_SANITIZED:-0}" != 1 ]; then
  sanitized="$build-sanitized"
  cmake -S "$root" -B "$sanitized" -G Ninja -DWUG_SANITIZE=ON -DWUG_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$sanitized" --target wug_core_tests wug_fuzz_replay
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$sanitized" -L core --output-on-failure --timeout 600
fi
