#!/usr/bin/env bash
# Installs what is missing and builds the programs alone (wug and wug-cli,
# not the tests) in build-example/, quickly: optimised lightly, without
# debug information, the sources of each library compiled in batches. Then
# generates and shows a timetable for the bundled example school (on a copy
# in build-example/, the examples stay as they are) and writes it as a
# workbook.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" --packages-only
build="${WUG_EXAMPLE_BUILD_DIR:-$root/build-example}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DWUG_BUILD_TESTS=OFF -DWUG_UNITY_BUILD=ON >/dev/null
cmake --build "$build" --target wug wug-cli
cli="$build/src/cli/wug-cli"
work="$build/example-school"
rm -rf "$work"
mkdir -p "$work"
cp -r "$root/examples/school/database" "$work/"
"$cli" check --data "$work/database"
"$cli" generate --data "$work/database" --yes --quiet
"$cli" show --data "$work/database" --class 初一 1
"$cli" show --data "$work/database" --class 高三 10
"$cli" export --data "$work/database" --xlsx "$work/课程表.xlsx" --all-classes
echo "The whole timetable is in $work/database/COURSE.txt and $work/课程表.xlsx;"
echo "see README.md for wug-cli show and export, and for the desktop application $build/src/shell/wug."
