#!/usr/bin/env bash
# Sets up a Debian 12 machine for Quorvel and builds it.
#   scripts/setup.sh          what the program needs; builds into ./build
#   scripts/setup.sh --tests  what the whole test suite needs as well; builds into ./build-tests
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
  libboost-dev libeigen3-dev)
test_packages=(xvfb xauth xdotool xclip x11-utils x11-xkb-utils imagemagick tesseract-ocr libx11-dev libxfixes-dev
  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  desktop-file-utils appstream dpkg-dev file strace lintian man-db
  clang libclang-rt-14-dev
  at-spi2-core python3-pyatspi dbus-daemon dbus-bin)

wanted=("${build_packages[@]}")
with_tests=no
if [[ "${1:-}" == "--tests" ]]; then
  with_tests=yes
  wanted+=("${test_packages[@]}")
fi

# shellcheck source=lib/packages.sh
source "scripts/lib/packages.sh"
install_missing_packages "${wanted[@]}"

# The presets of CMakePresets.json: "program" builds into ./build, "tests" into ./build-tests.
preset=program
[[ $with_tests == yes ]] && preset=tests
strict=OFF
[[ -n "${CI:-}" ]] && strict=ON
cmake --preset "$preset" -DQUORVEL_WARNINGS_AS_ERRORS="$strict"
cmake --build --preset "$preset"
