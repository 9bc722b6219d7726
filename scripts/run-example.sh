#!/usr/bin/env bash
# Sets up and builds wug, then generates and shows a timetable for the
# bundled example school (on a copy in build/, the examples stay as they are).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build="${WUG_BUILD_DIR:-$root/build}"
cli="$build/src/cli/wug-cli"
work="$build/example-school"
rm -rf "$work"
mkdir -p "$work"
cp -r "$root/examples/school/database" "$work/"
"$cli" check --data "$work/database"
"$cli" generate --data "$work/database" --yes --quiet
"$cli" show --data "$work/database" --class 初一 1
"$cli" show --data "$work/database" --class 高三 10
echo "The whole timetable is in $work/database/COURSE.txt; see README.md for wug-cli show."
