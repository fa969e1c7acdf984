#!/usr/bin/env bash
# Configures (once) and builds the given targets of the one clang
# AddressSanitizer and UndefinedBehaviorSanitizer build that serves both the
# fuzzers and the player's runs on damaged data (tools/run-sanitizers.sh), in
# build-fuzz/ (or $OVANA_FUZZ_BUILD_DIR). Every library is instrumented for
# the fuzzers' coverage except the code of Fuzz/coverage-ignorelist.txt; an
# executable that is no fuzzer links the sanitizer runtime's empty coverage
# hooks, so the player runs as any other sanitized program.
#     tools/asan-build.sh <target>...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVANA_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${OVANA_BUILD_JOBS:-$(nproc)}

flags="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$root/Fuzz/coverage-ignorelist.txt"
if [ ! -f "$build/build.ninja" ]; then
  # OVANA_SANITIZE adds the sanitizers themselves (and leaves the engine's
  # global allocation operators out, so the sanitizer sees every block).
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DOVANA_SANITIZE=address \
    -DOVANA_BUILD_FUZZERS=ON -DOVANA_BUILD_TESTS=OFF -DOVANA_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" -j "$jobs" --target "$@"
