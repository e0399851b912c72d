#!/usr/bin/env bash
# Installs the Debian packages that are missing for what it is asked for (with sudo when not root):
#   tools/deps.sh run           building and playing the program (run.sh)
#   tools/deps.sh test          all of that, and what the tests, the benchmarks and the fuzzers need
#                               (test.sh, .ci/run); also what it does without an argument
#   tools/deps.sh --check WHAT  installs nothing: exit status 0 when every package for WHAT is installed
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
purpose=${1:-test}
# Building and playing: the compiler and build tools, GTK 3 (with Xlib) and SDL2, libpng for the icons
# the build renders, and the 68000 assembler the game's code goes through (game/README.md).
PACKAGES=(build-essential cmake ninja-build pkg-config libgtk-3-dev libsdl2-dev libpng-dev zlib1g-dev
          binutils-m68k-linux-gnu)
case "$purpose" in
  run) ;;
  test)
    # The tests and benchmarks; the GUI tests' private X server and the key presses they send.
    PACKAGES+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool)
    # The GUI tests take the window to full screen under a window manager; the desktop entry is validated.
    PACKAGES+=(openbox desktop-file-utils)
    # The fuzzers (tools/fuzz.sh): clang with libFuzzer and the sanitizers' runtime.
    PACKAGES+=(clang libclang-rt-dev)
    ;;
  *)
    echo "usage: tools/deps.sh [--check] [run|test]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$check" = 1 ]; then
  [ ${#missing[@]} -eq 0 ]
  exit
fi
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
