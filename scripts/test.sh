#!/usr/bin/env bash
# Sets up and builds wug, then runs every test: the whole build, the core
# tests once more built with AddressSanitizer and UndefinedBehaviorSanitizer,
# the desktop's run tests built with ThreadSanitizer, and the libFuzzer
# targets built with clang and run once over their corpora (set
# WUG_SKIP_SANITIZED=1 to leave these three out). The whole build compiles
# every file on its own; the sanitized and clang builds compile each library
# as one batch, so that any grouping of run-example.sh's batches keeps
# building too.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WUG_CMAKE_ARGS="-DWUG_WERROR=ON" "$root/scripts/setup.sh"
build="${WUG_BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure --timeout 600

if [ "${WUG_SKIP_SANITIZED:-0}" != 1 ]; then
  sanitized="$build-sanitized"
  cmake -S "$root" -B "$sanitized" -G Ninja -DWUG_SANITIZE=ON -DWUG_WERROR=ON -DWUG_UNITY_BUILD=ON -DWUG_UNITY_BATCH=0 -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$sanitized" --target wug_core_tests wug_fuzz_replay
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$sanitized" -L core --output-on-failure --timeout 600

  # Only the run tests of the desktop: the worker, its bridge and dialog.
  threaded="$build-tsan"
  cmake -S "$root" -B "$threaded" -G Ninja -DWUG_SANITIZE=thread -DWUG_UNITY_BUILD=ON -DWUG_UNITY_BATCH=0 -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$threaded" --target wug_shell_ViewRunTest
  ctest --test-dir "$threaded" -R '^shell\.ViewRunTest$' --output-on-failure --timeout 600

  # The second compiler: the core, wug-cli and the fuzz targets with clang,
  # each target replayed over its corpus (no fuzzing).
  WUG_FUZZ_BUILD_DIR="$build-clang" WUG_CMAKE_ARGS="-DWUG_WERROR=ON -DWUG_UNITY_BUILD=ON -DWUG_UNITY_BATCH=0" \
    "$root/scripts/fuzz.sh" --replay
fi
