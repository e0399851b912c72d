#!/usr/bin/env bash
# Installs what building and playing need when it is missing, builds the program beside this script and
# starts it from the folder you are in, with your arguments as given (--data DIR, --crt N, --aspect 4:3; a
# relative DIR counts from where you are).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
(
  cd "$here"
  tools/deps.sh run
  # The tests and benchmarks are configured too once test.sh has installed what they need, so that the
  # two scripts share the build folder without configuring it back and forth.
  tests=OFF
  if tools/deps.sh --check test; then tests=ON; fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOXA_BUILD_TESTS=$tests \
    -DNOXA_BUILD_BENCH=$tests >/dev/null
  cmake --build build --target noxa
)
exec "$here/build/app/noxa" "$@"
