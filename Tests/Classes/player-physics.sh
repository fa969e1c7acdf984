#!/usr/bin/env bash
# The demo's falling bodies in the player, in real time: each logs its start
# height at Awake and, at frames 10 and 20, its height after the fixed steps
# taken so far; each height is the start less 9.81 x 0.02² x N(N+1)/2 for
# N steps of 0.02 s from rest (velocity first, then position), within 1e-3.
# No error is logged and the player exits with 0.
# Usage: player-physics.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"

status=0
output=$("$player" --data "$demo" --frames 25 --real-time 2>&1) || status=$?
failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
[ "$status" -eq 0 ] || fail "exit status $status"

for name in "Demo Box" "Demo Ball" "Demo Hull"; do
  start=$(grep -F "DemoPhysics: $name starts at y " <<<"$output" | head -1 | sed 's/.* starts at y //')
  if [ -z "$start" ]; then
    fail "$name logged no start height"
    continue
  fi
  reports=$(grep -F "DemoPhysics: $name y " <<<"$output")
  if [ "$(grep -c . <<<"$reports")" -ne 2 ]; then
    fail "$name: wanted 2 height reports, got: $reports"
    continue
  fi
  previous=-1
  while read -r line; do
    y=$(sed -E 's/.* y (-?[0-9.]+) after .*/\1/' <<<"$line")
    steps=$(sed -E 's/.* after ([0-9]+) fixed steps.*/\1/' <<<"$line")
    if ! awk -v y0="$start" -v y="$y" -v n="$steps" \
        'BEGIN { want = y0 - 9.81 * 0.02 * 0.02 * n * (n + 1) / 2; d = y - want; if (d < 0) d = -d; exit !(d <= 1e-3) }'; then
      fail "$name: y $y after $steps steps from $start"
    fi
    [ "$steps" -gt "$previous" ] || fail "$name: the fixed steps did not advance ($line)"
    [ "$steps" -gt 0 ] || fail "$name: no fixed step by '$line'"
    previous=$steps
  done <<<"$reports"
done
if grep -qE "Couldn't load physics|Too deep hierarchy" <<<"$output"; then
  fail "physics logged an error"
fi

if [ "$failures" -ne 0 ]; then
  grep -F "DemoPhysics" <<<"$output"
  exit 1
fi
echo "ok   physics"
