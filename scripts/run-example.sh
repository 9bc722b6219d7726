#!/usr/bin/env bash
# Sets up and builds wug, then checks the bundled example school.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build="${WUG_BUILD_DIR:-$root/build}"
"$build/src/cli/wug-cli" check --data "$root/examples/school/database"
