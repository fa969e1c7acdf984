#!/usr/bin/env bash
# The player executable's exit status and console on good and bad data folders:
# the demo folder runs 300 frames and exits 0; a missing or damaged "mainData"
# exits 1 with the engine's message; a level file that is cut short or empty
# is named in an error and not reported as loaded; a log that cannot be
# written and an option given where a value belongs exit 1; a short run that
# walks the levels goes on until every level is loaded.
# Usage: player-exit-status.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <name> <status> <text> [--absent <text that must not appear>] <player arguments...>
expect() {
  local name=$1 status=$2 text=$3 absent=""
  shift 3
  if [ "${1:-}" = "--absent" ]; then
    absent=$2
    shift 2
  fi
  local output actual=0
  output=$("$player" "$@" 2>&1) || actual=$?
  if [ "$actual" -ne "$status" ] || ! grep -qF -- "$text" <<<"$output" ||
     { [ -n "$absent" ] && grep -qF -- "$absent" <<<"$output"; }; then
    echo "FAIL $name: exit $actual (wanted $status), output:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "demo folder" 0 "Ran 300 frames." --data "$demo" --frames 300

# One frame is far shorter than the loading thread's first wake-up.
expect "level walk, second level" 0 'Loaded level 1 "Second".' --data "$demo" --frames 1 --load-levels
expect "level walk, third level" 0 'Loaded level 2 "Third".' --data "$demo" --frames 1 --load-levels
expect "level walk, progress" 0 'Loading level 2: 100%' --data "$demo" --frames 1 --load-levels

mkdir -p "$work/missing/Data"
expect "missing mainData" 1 "No mainData file was found, quitting player!" --data "$work/missing/Data" --frames 3

mkdir -p "$work/damaged/Data"
head -c 4096 /dev/zero | tr '\0' 'x' >"$work/damaged/Data/mainData"
expect "damaged mainData" 1 "PlayerInitEngineNoGraphics settings: Could not preload global game manager #0" \
  --data "$work/damaged/Data" --frames 3

mkdir -p "$work/truncated/Data"
head -c 300 "$demo/mainData" >"$work/truncated/Data/mainData"
expect "truncated mainData" 1 "   engine intialization failed" --data "$work/truncated/Data" --frames 3

# Damaged level files: the level load says which file and what is wrong, and
# the player goes on with the scene it has.
damage_level() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  cp -r "$demo" "$work/$name/Data"
  "$@" "$work/$name/Data/level0"
}
damage_level short-level truncate -s -1
expect "level file cut short by one byte" 0 "level0' because it is corrupted: its header declares" \
  --absent 'Loaded level 1 ' --data "$work/short-level/Data" --frames 60 --load-levels --real-time
expect "level file cut short: the load is reported" 0 "Level 1 couldn't be loaded because its file 'level0' could not be read." \
  --data "$work/short-level/Data" --frames 60 --load-levels --real-time
damage_level empty-level truncate -s 0
expect "empty level file" 0 "level0' because it is corrupted: it holds 0 bytes, fewer than its 20-byte header" \
  --absent 'Loaded level 1 ' --data "$work/empty-level/Data" --frames 60 --load-levels --real-time

# The command line and the log.
expect "log that cannot be written" 1 "ovana-player: could not write the log file '/dev/full'" \
  --log /dev/full --data "$demo" --frames 3
expect "option where a value belongs" 1 "option '--log' needs a value, got the option '--frames'" \
  --log --frames 3 --data "$demo"

exit $((failures > 0))
