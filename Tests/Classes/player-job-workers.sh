#!/usr/bin/env bash
# The player's --job-workers: the demo, whose first level's particle system
# and skinned bar run on the job workers, plays 120 frames of 1/60 s with no
# worker and with eight, exits 0, shuts down and logs no scheduler error
# either way; a count
# outside 0 to 128 ends the player with 1 and says why.
# Usage: player-job-workers.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"

failures=0
for workers in 0 8; do
  status=0
  output=$("$player" --data "$demo" --frames 120 --frame-time 0.0166667 --job-workers "$workers" 2>&1) || status=$?
  if [ "$status" -ne 0 ] || ! grep -qF "Ran 120 frames." <<<"$output" || grep -qF "JobScheduler:" <<<"$output" ||
     ! grep -qF "Player shut down." <<<"$output"; then
    echo "FAIL $workers workers: exit $status, output:"
    echo "$output" | tail -20
    failures=$((failures + 1))
  else
    echo "ok   $workers workers"
  fi
done

status=0
output=$("$player" --data "$demo" --frames 1 --job-workers 129 2>&1) || status=$?
if [ "$status" -ne 1 ] || ! grep -qF "option '--job-workers' needs a whole number from 0 to 128" <<<"$output"; then
  echo "FAIL 129 workers: exit $status, output:"
  echo "$output" | tail -5
  failures=$((failures + 1))
else
  echo "ok   129 workers refused"
fi
[ "$failures" -eq 0 ]
