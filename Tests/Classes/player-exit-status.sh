#!/usr/bin/env bash
# The player executable's exit status and console on good and bad data folders:
# the demo folder runs 300 frames and exits 0; a missing or damaged "mainData"
# exits 1 with the engine's message; a short run that walks the levels goes on
# until every level is loaded.
# Usage: player-exit-status.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {
  local name=$1 status=$2 text=$3
  shift 3
  local output actual=0
  output=$("$player" "$@" 2>&1) || actual=$?
  if [ "$actual" -ne "$status" ] || ! grep -qF -- "$text" <<<"$output"; then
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

exit $((failures > 0))
