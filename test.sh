#!/usr/bin/env bash
# Installs what is missing for building and for every test (tools/deps.sh test), configures, builds and runs
# every test but the long run (label "soak", which .ci/run runs with NOXA_SOAK=1: cd build && ctest -L soak).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOXA_BUILD_TESTS=ON -DNOXA_BUILD_BENCH=ON \
  ${CMAKE_ARGS:-}
cmake --build "$BUILD"
cd "$BUILD" && ctest --output-on-failure -j"$(nproc)" -LE soak
