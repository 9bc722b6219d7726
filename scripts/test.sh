#!/usr/bin/env bash
# Sets up and builds wug, then runs every test: the whole build, the
# programs installed into a DESTDIR and run there (a few seconds, with the
# Debian package built and checked by lintian), the core
# tests and the desktop's window tests once more built with
# AddressSanitizer and UndefinedBehaviorSanitizer,
# the desktop's run tests built with ThreadSanitizer, and the libFuzzer
# targets built with clang and run once over their corpora (set
# WUG_SKIP_SANITIZED=1 to leave these three out). The whole build compiles
# every file on its own; the sanitized and clang builds compile each library
# as one batch, so that any grouping of run-example.sh's batches keeps
# building too.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Besides the build's packages: the tools that check the Debian package
# and the AppStream description.
WUG_CMAKE_ARGS="-DWUG_WERROR=ON" WUG_EXTRA_PACKAGES="dpkg-dev lintian appstream" "$root/scripts/setup.sh"
build="${WUG_BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure --timeout 600

# The programs as a package installs them: into a DESTDIR under /usr, run
# from elsewhere on a copy of the installed example school.
staged=$(mktemp -d)
trap 'rm -rf "$staged"' EXIT
DESTDIR="$staged/root" cmake --install "$build" --prefix /usr >/dev/null
usr="$staged/root/usr"
cp -r "$usr/share/wug/examples/school" "$staged/school"
(
  cd "$staged"
  "$usr/bin/wug-cli" generate --data school/database --seed 20260901 --yes --quiet
  "$usr/bin/wug-cli" export --data school/database --xlsx 课程表.xlsx --all-classes
  QT_QPA_PLATFORM=offscreen "$usr/bin/wug-cli" export --data school/database --pdf 课程表.pdf --all-classes
  test -s 课程表.xlsx && test -s 课程表.pdf
  # An .xls workbook is read by the reader program installed in the helper
  # folder (its rows have problems here: exit status 1, nothing written).
  imported=$("$usr/bin/wug-cli" import --data school/database --xlsx "$root/tests/sheet/data/teachers.xls" --no || true)
  grep -q "工作表(教师) → JSDAWH.txt" <<<"$imported"
)
appstreamcli validate-tree --no-net "$staged/root"

# The Debian package, and what lintian says of it: errors fail the run.
rm -f "$build"/wug_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
lintian --fail-on error "$build"/wug_*.deb

if [ "${WUG_SKIP_SANITIZED:-0}" != 1 ]; then
  sanitized="$build-sanitized"
  cmake -S "$root" -B "$sanitized" -G Ninja -DWUG_SANITIZE=ON -DWUG_WERROR=ON -DWUG_UNITY_BUILD=ON -DWUG_UNITY_BATCH=0 -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$sanitized" --target wug_core_tests wug_fuzz_replay
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$sanitized" -L core --output-on-failure --timeout 600

  # The desktop's windows, made and closed (what a window's parts do as
  # they go is where such faults hide), without the leak check: Qt's own
  # caches outlive the tests.
  windows=(AdjustTest MainFrameTest SchoolWindowsTest StartupTest)
  cmake --build "$sanitized" --target "${windows[@]/#/wug_shell_}"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$sanitized" -R "^shell\.($(IFS='|'; echo "${windows[*]}"))\$" --output-on-failure --timeout 600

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
