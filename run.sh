#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it; arguments go to the program
# (--data DIR, --crt N, --aspect 4:3).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target noxa
exec build/app/noxa "$@"
