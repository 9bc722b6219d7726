#!/usr/bin/env bash
# Sets up and builds wug, then runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build="${WUG_BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure --timeout 600
