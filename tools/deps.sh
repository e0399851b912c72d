#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when any is missing.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libgtk-3-dev libsdl2-dev libpng-dev zlib1g-dev xvfb xauth xdotool binutils-m68k-linux-gnu)
missing=()
# The GUI tests take the window to full screen under a window manager; the desktop entry is validated.
PACKAGES+=(openbox desktop-file-utils)
# The fuzzers (tools/fuzz.sh): clang with libFuzzer and the sanitizers' runtime.
PACKAGES+=(clang libclang-rt-dev)
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
