#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer, in build-fuzz/) and
# runs each for SECONDS (default 60). The game and loader fuzzers start from the fixture scenes of the
# tests: the game tests keep their folders as seeds when NOXA_FUZZ_CORPUS names a folder (test.sh's build
# runs them when build/fuzz-corpus/ does not exist yet). A crash, a hang, a leak or a sanitizer report
# fails the run and leaves the input in build-fuzz/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
JOBS=${JOBS:-$(nproc)}
tools/deps.sh test
FUZZ=${FUZZ_BUILD_DIR:-build-fuzz}
SEEDS=${NOXA_FUZZ_SEEDS:-$PWD/build/fuzz-corpus}

cmake -S . -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DNOXA_FUZZ=ON -DNOXA_BUILD_APP=OFF -DNOXA_BUILD_BENCH=OFF >/dev/null
TARGETS=(fuzz_game fuzz_loader fuzz_names fuzz_settings)
cmake --build "$FUZZ" -j"$JOBS" --target "${TARGETS[@]}" machine_tests
# The machine core's tests under clang first: the routine kit is written for any C++20 compiler, and a
# compiler that builds it wrongly would make every finding below meaningless.
"$FUZZ/tests/machine/machine_tests" --gtest_brief=1

# Seeds from the fixture scenes: the game tests of the ordinary build, run once with the corpus folder set.
if [ ! -d "$SEEDS/game" ]; then
  echo "Making the fuzzers' seeds from the fixture scenes in $SEEDS"
  BUILD=${BUILD_DIR:-build}
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOXA_BUILD_TESTS=ON >/dev/null
  cmake --build "$BUILD" -j"$JOBS"
  (cd "$BUILD" && NOXA_FUZZ_CORPUS="$SEEDS" ctest -L game -j"$JOBS" >/dev/null || true)
fi

mkdir -p "$FUZZ/fuzz-artifacts"
status=0
for t in "${TARGETS[@]}"; do
  work="$FUZZ/fuzz-corpus/$t"
  mkdir -p "$work"
  seeds=()
  case $t in
    fuzz_game) [ -d "$SEEDS/game" ] && seeds=("$SEEDS/game"); len=65536 ;;
    fuzz_loader) [ -d "$SEEDS/loader" ] && seeds=("$SEEDS/loader"); len=65536 ;;
    *) len=300 ;;
  esac
  echo "== $t for ${SECONDS_EACH}s (${#seeds[@]} seed folder(s))"
  log="$FUZZ/fuzz-artifacts/$t.log"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$FUZZ/tests/fuzz/$t" -max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=6144 -max_len="$len" \
    -print_final_stats=1 -artifact_prefix="$FUZZ/fuzz-artifacts/$t-" "$work" "${seeds[@]}" >"$log" 2>&1; then
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|INITED|DONE" "$log" || true
  else
    echo "$t FAILED; its log: $log"
    tail -n 60 "$log"
    status=1
  fi
done
exit $status
