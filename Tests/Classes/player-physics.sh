#!/usr/bin/env bash
# The demo's falling bodies in the player, once in real time and once with
# frames of 0.02 s on the engine's clock (--frame-time): each logs its start
# height at Awake and, at frames 10, 20 and 120, its height after the fixed
# steps taken so far; while falling, each height is the start less
# 9.81 x 0.02² x N(N+1)/2 for N steps of 0.02 s from rest (velocity first,
# then position), within 1e-3. With frames as long as the fixed step, the
# ten frames between the first two reports take ten steps (one either way
# for rounding at a step's edge). The box, its bottom 2.5 m above the
# ground's collider, lands after sqrt(2 x 2.5 / 9.81) / 0.02 steps (2 either
# way) and rests at y -0.5 (0.02 either way); the ball passes the trigger,
# which reports it, and the ray cast onto the box at frame 120 hits the box.
# No error is logged and the player exits with 0.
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
  local status=0 output name start reports previous line y steps first second="" landed last_y=""
  output=$("$player" --data "$demo" --frames 125 "$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$mode: exit status $status"

  for name in "Demo Box" "Demo Ball" "Demo Hull"; do
    start=$(grep -F "DemoPhysics: $name starts at y " <<<"$output" | head -1 | sed 's/.* starts at y //')
    if [ -z "$start" ]; then
      fail "$mode: $name logged no start height"
      continue
    fi
    reports=$(grep -F "DemoPhysics: $name y " <<<"$output")
    if [ "$(grep -c . <<<"$reports")" -ne 3 ]; then
      fail "$mode: $name: wanted 3 height reports, got: $reports"
      continue
    fi
    landed=$(grep -F "DemoPhysics: $name OnCollisionEnter after " <<<"$output" | head -1 |
      sed -E 's/.* after ([0-9]+) fixed steps.*/\1/')
    if [ -z "$landed" ]; then
      fail "$mode: $name never landed"
      landed=1000000
    fi
    previous=-1 first=""
    while read -r line; do
      y=$(sed -E 's/.* y (-?[0-9.]+) after .*/\1/' <<<"$line")
      steps=$(sed -E 's/.* after ([0-9]+) fixed steps.*/\1/' <<<"$line")
      if [ "$steps" -lt "$landed" ] && ! awk -v y0="$start" -v y="$y" -v n="$steps" \
          'BEGIN { want = y0 - 9.81 * 0.02 * 0.02 * n * (n + 1) / 2; d = y - want; if (d < 0) d = -d; exit !(d <= 1e-3) }'; then
        fail "$mode: $name: y $y after $steps steps from $start"
      fi
      [ "$steps" -gt "$previous" ] || fail "$mode: $name: the fixed steps did not advance ($line)"
      [ "$steps" -gt 0 ] || fail "$mode: $name: no fixed step by '$line'"
      [ "$previous" -ge 0 ] || first=$steps
      [ "$previous" -lt 0 ] || [ -n "${second:-}" ] || second=$steps
      previous=$steps
      last_y=$y
    done <<<"$reports"
    if [ "$mode" = "frame time" ] && [ -n "${first:-}" ] && [ -n "${second:-}" ]; then
      local taken=$((second - first))
      [ "$taken" -ge 9 ] && [ "$taken" -le 11 ] || fail "$mode: $name took $taken fixed steps in ten frames of 0.02 s"
    fi
    second=""
    if [ "$name" = "Demo Box" ]; then
      awk -v n="$landed" 'BEGIN { want = sqrt(2 * 2.5 / 9.81) / 0.02; d = n - want; if (d < 0) d = -d; exit !(d <= 2) }' ||
        fail "$mode: the box landed after $landed fixed steps"
      awk -v y="$last_y" 'BEGIN { d = y + 0.5; if (d < 0) d = -d; exit !(d <= 0.02) }' ||
        fail "$mode: the box rests at y $last_y"
    fi
  done
  grep -qF "DemoPhysics: OnTriggerEnter Demo Ball" <<<"$output" || fail "$mode: the trigger reported no ball"
  grep -qF "DemoPhysics: raycast hit Demo Box" <<<"$output" || fail "$mode: the ray cast onto the box missed it"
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
