#!/usr/bin/env bash
# Builds the libFuzzer targets in the clang AddressSanitizer and
# UndefinedBehaviorSanitizer build of tools/asan-build.sh (build-fuzz/, or
# $OVANA_FUZZ_BUILD_DIR) and runs each one, seeded by its seed maker, for a
# fixed number of inputs:
# - $OVANA_FUZZ_LENGTH=quick (the CI's): each fuzzer's QUICK_RUNS count;
# - $OVANA_FUZZ_LENGTH=full (the default, for runs by hand): its RUNS count,
#   else 20000 inputs, a fuzzer its CMake marks LONG (a reader that faces
#   every data file) 40000, one it marks SLOW (it starts the engine for every
#   input) 2000; $OVANA_FUZZ_RUNS, $OVANA_LONG_FUZZ_RUNS and
#   $OVANA_SLOW_FUZZ_RUNS, when set, win over these. Never fewer than the
#   quick count.
# The mutation seed is fixed ($OVANA_FUZZ_SEED, default 1), so a run walks the
# same inputs on every machine. $OVANA_FUZZ_SECONDS (default 600 quick, 3600
# full) caps one fuzzer's run so that a hang ends: a fuzzer the cap stops
# before its count FAILS, since it did not walk all its inputs.
# Up to $OVANA_FUZZ_JOBS fuzzers (default: the processor count) run at once.
# $OVANA_FUZZERS (names, space-separated) picks some fuzzers; default all.
# Fails when a fuzzer finds a crash, a leak or a sanitizer report, or stops
# short of its count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OVANA_FUZZ_BUILD_DIR:-$root/build-fuzz}
length=${OVANA_FUZZ_LENGTH:-full}
case "$length" in
  quick) seconds=${OVANA_FUZZ_SECONDS:-600} ;;
  full) seconds=${OVANA_FUZZ_SECONDS:-3600} ;;
  *) echo "OVANA_FUZZ_LENGTH must be quick or full, not '$length'"; exit 2 ;;
esac
jobs=${OVANA_FUZZ_JOBS:-$(nproc)}

"$root/tools/install-deps.sh"
OVANA_FUZZ_BUILD_DIR=$build "$root/tools/asan-build.sh" ovana_fuzzers

fuzzers="$build/fuzzers"

# The count of inputs for one fuzzer in this run's length. A full run never
# tries fewer inputs than the quick one.
run_count() {
  local name=$1 quick full
  quick=$(cat "$fuzzers/$name.quick-runs")
  if [ "$length" = quick ]; then
    echo "$quick"
    return
  fi
  full=20000
  [ ! -f "$fuzzers/$name.slow" ] || full=2000
  [ ! -f "$fuzzers/$name.long" ] || full=40000
  [ ! -f "$fuzzers/$name.runs" ] || full=$(cat "$fuzzers/$name.runs")
  if [ -f "$fuzzers/$name.slow" ]; then
    full=${OVANA_SLOW_FUZZ_RUNS:-$full}
  elif [ -f "$fuzzers/$name.long" ]; then
    full=${OVANA_LONG_FUZZ_RUNS:-$full}
  else
    full=${OVANA_FUZZ_RUNS:-$full}
  fi
  echo $((full > quick ? full : quick))
}

# Runs one fuzzer to its count; its report goes to <corpus>/report, and the
# exit status says whether it passed.
run_one() {
  local name=$1 fuzzer=$fuzzers/$1
  local dir=$build/fuzz-corpus/$name
  local seeds=$dir/seeds corpus=$dir/found artifacts=$dir/artifacts/
  local log=$dir/fuzz.log report=$dir/report
  local count start status=0
  count=$(run_count "$name")
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$artifacts"
  : > "$report"
  if [ -x "$fuzzers/$name-seeds" ]; then
    "$fuzzers/$name-seeds" "$seeds" >> "$report" 2>&1 || { echo "== $name: FAILED: its seed maker failed" >> "$report"; return 1; }
  fi
  start=$SECONDS
  # libFuzzer reports every new coverage point: keep that in a log and show
  # only the final statistics, or the log's end when something was found.
  # An input may take 30 s: the hostile particle seed prewarms dozens of
  # systems at their work bound, about 4 s a run under the sanitizers and
  # twice that with the leak check's second run, more on a loaded machine;
  # a real hang is still caught, and the count and cap bound the stage.
  if ASAN_OPTIONS=detect_leaks=1 "$fuzzer" -seed="${OVANA_FUZZ_SEED:-1}" -runs="$count" \
      -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$seeds" > "$log" 2>&1; then
    local executed
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    grep -E '^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' "$log" >> "$report" || true
    if [ -z "$executed" ] || [ "$executed" -lt "$count" ]; then
      echo "== $name: FAILED: its ${seconds}s cap stopped it after ${executed:-no} of $count inputs (log in $log)" >> "$report"
      status=1
    else
      echo "== $name: passed, $executed of $count inputs in $((SECONDS - start))s" >> "$report"
    fi
  else
    tail -n 80 "$log" >> "$report"
    echo "== $name: FAILED: it found a fault (inputs in $artifacts, log in $log)" >> "$report"
    status=1
  fi
  return $status
}

# The costly fuzzers (SLOW or LONG) start first, so that the short ones fill
# the processors around them.
costly=()
cheap=()
for fuzzer in "$fuzzers"/*; do
  name=$(basename "$fuzzer")
  case "$name" in *-seeds|*.*) continue ;; esac
  [ -x "$fuzzer" ] || continue
  if [ -n "${OVANA_FUZZERS:-}" ] && [[ " $OVANA_FUZZERS " != *" $name "* ]]; then continue; fi
  if [ -f "$fuzzers/$name.slow" ] || [ -f "$fuzzers/$name.long" ]; then costly+=("$name"); else cheap+=("$name"); fi
done
names=("${costly[@]}" "${cheap[@]}")
if [ "${#names[@]}" -eq 0 ]; then
  echo "no fuzz targets found in $fuzzers"
  exit 1
fi

echo "== ${#names[@]} fuzzers, $length counts, $jobs at a time, each capped at ${seconds}s"
# The fuzzers run side by side; each one's report is shown whole as it ends.
declare -A running=()
failed=()
finish_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  local name=${running[$pid]}
  unset "running[$pid]"
  local report=$build/fuzz-corpus/$name/report
  cat "$report"
  [ "$status" -eq 0 ] || failed+=("$name ($(tail -n 1 "$report" | sed 's/^== [^:]*: FAILED: //'))")
}
for name in "${names[@]}"; do
  while [ "${#running[@]}" -ge "$jobs" ]; do finish_one; done
  run_one "$name" &
  running[$!]=$name
done
while [ "${#running[@]}" -gt 0 ]; do finish_one; done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzzers FAILED: $(IFS=';'; echo "${failed[*]}")"
  exit 1
fi
echo "all ${#names[@]} fuzzers ran their counts"
