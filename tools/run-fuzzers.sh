#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, every library instrumented for coverage except
# the code of Fuzz/coverage-ignorelist.txt) in
# build-fuzz/ (or $OVANA_FUZZ_BUILD_DIR) and runs each one briefly:
# $OVANA_FUZZ_SECONDS seconds each (default 30; a fuzzer its CMake marks LONG,
# $OVANA_LONG_FUZZ_SECONDS, default 60), seeded by its seed maker.
# The mutation seed is fixed ($OVANA_FUZZ_SEED, default 1) so that a run
# walks the same inputs each time: a slower machine only stops earlier.
# $OVANA_FUZZ_RUNS (and $OVANA_LONG_FUZZ_RUNS) cap the number of inputs,
# which makes a run the same on any machine. A fuzzer its CMake marks SLOW
# (it starts the engine and runs frames for each input) has its own caps
# ($OVANA_SLOW_FUZZ_SECONDS, default 60; $OVANA_SLOW_FUZZ_RUNS, default
# $OVANA_FUZZ_RUNS).
# Fails when a fuzzer finds a crash, a leak or a sanitizer report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVANA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${OVANA_FUZZ_SECONDS:-30}

"$root/tools/install-deps.sh"

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
flags="$flags -fsanitize-coverage-ignorelist=$root/Fuzz/coverage-ignorelist.txt"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DOVANA_BUILD_FUZZERS=ON -DOVANA_BUILD_TESTS=OFF -DOVANA_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" --target ovana_fuzzers -j "$(nproc)"

fuzzers="$build/fuzzers"
status=0
count=0
for fuzzer in "$fuzzers"/*; do
  name=$(basename "$fuzzer")
  case "$name" in *-seeds) continue ;; esac
  [ -x "$fuzzer" ] || continue
  seeds="$build/fuzz-corpus/$name/seeds"
  corpus="$build/fuzz-corpus/$name/found"
  artifacts="$build/fuzz-corpus/$name/artifacts/"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$artifacts"
  if [ -x "$fuzzers/$name-seeds" ]; then
    "$fuzzers/$name-seeds" "$seeds"
  fi
  run_seconds=$seconds
  run_limit=${OVANA_FUZZ_RUNS:--1}
  if [ -z "${OVANA_FUZZ_RUNS:-}" ] && [ -f "$fuzzers/$name.runs" ]; then
    run_limit=$(cat "$fuzzers/$name.runs")
    run_seconds=${OVANA_COUNTED_FUZZ_SECONDS:-600}
  fi
  # A reader that faces every data file gets the longer run.
  if [ -f "$fuzzers/$name.long" ]; then
    run_seconds=${OVANA_LONG_FUZZ_SECONDS:-60}
    run_limit=${OVANA_LONG_FUZZ_RUNS:-$run_limit}
  fi
  if [ -f "$fuzzers/$name.slow" ]; then
    run_seconds=${OVANA_SLOW_FUZZ_SECONDS:-60}
    run_limit=${OVANA_SLOW_FUZZ_RUNS:-$run_limit}
  fi
  echo "== $name: $run_limit runs, at most ${run_seconds}s"
  # libFuzzer reports every new coverage point: keep that in a log and show
  # only the final statistics, or the log's end when something was found.
  log="$build/fuzz-corpus/$name/fuzz.log"
  if ASAN_OPTIONS=detect_leaks=1 "$fuzzer" -seed="${OVANA_FUZZ_SEED:-1}" -runs="$run_limit" -max_total_time="$run_seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$seeds" > "$log" 2>&1; then
    grep -E '^(stat::|Done )' "$log" || true
    echo "== $name: passed"
  else
    tail -n 80 "$log"
    echo "== $name: FAILED (inputs in $artifacts, log in $log)"
    status=1
  fi
  count=$((count + 1))
done
if [ "$count" -eq 0 ]; then
  echo "no fuzz targets found in $fuzzers"
  exit 1
fi
exit $status
