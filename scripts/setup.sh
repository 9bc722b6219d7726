#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing, then
# configures wug in build/ and builds it. Used by test.sh (which asks for
# more packages in WUG_EXTRA_PACKAGES); run-example.sh calls it with
# --packages-only and builds the programs alone.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(cmake ninja-build g++ pkg-config libgtest-dev qt6-base-dev qt6-translations-l10n libxlsxwriter-dev
          libcadical-dev libzip-dev libexpat1-dev libfreexl-dev zlib1g-dev fonts-arphic-ukai fonts-arphic-uming fonts-noto-cjk xvfb python3
          help2man python3-openpyxl ${WUG_EXTRA_PACKAGES:-})
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

[ "${1:-}" = --packages-only ] && exit 0

build="${WUG_BUILD_DIR:-$root/build}"
# Extra configure options (scripts/test.sh passes -DWUG_WERROR=ON).
cmake -S "$root" -B "$build" -G Ninja ${WUG_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
