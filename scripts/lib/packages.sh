# shellcheck shell=bash disable=SC2034 # the lists are for the scripts that source this file
# The Debian packages Quorvel needs, each list written once: scripts/setup.sh and
# scripts/windows.sh put theirs together from these.

# Building the program: CMake, Ninja and the compiler, Qt, the font the pictures are drawn with,
# and the header-only libraries of the computations.
quorvel_build_packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core libboost-dev libeigen3-dev)
# Driving the real program on an X server and reading it back: Xvfb and the tools that drive it
# (the X11 probe is built against libX11), ImageMagick and tesseract, which read the screen, and
# poppler-utils, which reads the saved reports (PDF) back.
quorvel_x11_test_packages=(xvfb xauth xdotool xclip x11-utils x11-xkb-utils imagemagick
  tesseract-ocr libx11-dev libxfixes-dev poppler-utils)
# The rest of the Linux tests: the Windows resources compiled with MinGW's windres and headers,
# the Linux packages' checks, the fuzzers (clang, libFuzzer) and the screen reader's view.
quorvel_linux_test_packages=(binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  desktop-file-utils appstream dpkg-dev file strace lintian man-db
  clang libclang-rt-14-dev
  at-spi2-core python3-pyatspi dbus-daemon dbus-bin)
# The Windows cross-build: the cross compilers, NSIS, and what building Qt from Debian's source
# takes.
quorvel_windows_packages=(dpkg-dev perl g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev nsis)
# The Windows tests: Wine, and Python with pefile, which reads the executables back.
quorvel_windows_test_packages=(python3 python3-pefile zip unzip wine wine64 fonts-wine)

# Installs the Debian packages among its arguments that are missing: with apt-get as root,
# otherwise by printing the line to run, and stopping.
install_missing_packages() { # package...
  local package missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "These Debian packages are missing. Install them, then run this command again:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
}
