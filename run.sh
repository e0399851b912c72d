#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it; arguments go to the program
# (--data DIR, --crt N, --aspect 4:3).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
if [ ! -f app/CMakeLists.txt ]; then
  echo "Vorkane Noxa 64bit: the desktop application does not exist yet; ./test.sh builds and tests the machine."
  exit 1
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target noxa
exec build/app/noxa "$@"
