#!/usr/bin/env bash
# The demo's falling bodies in the player, once in real time and once with
# frames of 0.02 s on the engine's clock (--frame-time): each logs its start
# height at Awake and, at frames 10 and 20, its height after the fixed steps
# taken so far; each height is the start less 9.81 x 0.02² x N(N+1)/2 for
# N steps of 0.02 s from rest (velocity first, then position), within 1e-3.
# With frames as long as the fixed step, the ten frames between the reports
# take ten steps (one either way for rounding at a step's edge). No error is
# logged and the player exits with 0.
# Usage: player-physics.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"

failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

check_run() {
  local mode=$1
  shift
  local status=0 output name start reports previous line y steps first
  output=$("$player" --data "$demo" --frames 25 "$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$mode: exit status $status"

  for name in "Demo Box" "Demo Ball" "Demo Hull"; do
    start=$(grep -F "DemoPhysics: $name starts at y " <<<"$output" | head -1 | sed 's/.* starts at y //')
    if [ -z "$start" ]; then
      fail "$mode: $name logged no start height"
      continue
    fi
    reports=$(grep -F "DemoPhysics: $name y " <<<"$output")
    if [ "$(grep -c . <<<"$reports")" -ne 2 ]; then
      fail "$mode: $name: wanted 2 height reports, got: $reports"
      continue
    fi
    previous=-1 first=""
    while read -r line; do
      y=$(sed -E 's/.* y (-?[0-9.]+) after .*/\1/' <<<"$line")
      steps=$(sed -E 's/.* after ([0-9]+) fixed steps.*/\1/' <<<"$line")
      if ! awk -v y0="$start" -v y="$y" -v n="$steps" \
          'BEGIN { want = y0 - 9.81 * 0.02 * 0.02 * n * (n + 1) / 2; d = y - want; if (d < 0) d = -d; exit !(d <= 1e-3) }'; then
        fail "$mode: $name: y $y after $steps steps from $start"
      fi
      [ "$steps" -gt "$previous" ] || fail "$mode: $name: the fixed steps did not advance ($line)"
      [ "$steps" -gt 0 ] || fail "$mode: $name: no fixed step by '$line'"
      [ "$previous" -ge 0 ] || first=$steps
      previous=$steps
    done <<<"$reports"
    if [ "$mode" = "frame time" ] && [ -n "${first:-}" ]; then
      local taken=$((previous - first))
      [ "$taken" -ge 9 ] && [ "$taken" -le 11 ] || fail "$mode: $name took $taken fixed steps in ten frames of 0.02 s"
    fi
  done
  if grep -qE "Couldn't load physics|Too deep hierarchy" <<<"$output"; then
    fail "$mode: physics logged an error"
  fi
  [ "$failures" -eq 0 ] || grep -F "DemoPhysics" <<<"$output"
}

check_run "real time" --real-time
check_run "frame time" --frame-time 0.02

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "ok   physics"
