#!/usr/bin/env bash
# The demo's animated cube in the player with frames of 0.02 s on the
# engine's clock (--frame-time), over 200 frames (4 s): its looping 2 s clip
# logs one line per event time passed (0.5 s, then 1.5 s), the cross-fade to
# the looped cut comes at frame 120, and after it the fading clip passes 2.5 s
# (its event at 0.5) while the cut, 1.5 s long with the events it keeps,
# passes its own 0.5 s and 1.5 s. At the start a clip built by script
# ("localPosition.x" from 0 to 2 over a second, sampled a quarter through)
# puts x at 0.5. No error or exception is logged and the player exits with 0.
# Usage: player-animation.sh <ovana-player> <demo Data folder>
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

status=0
output=$("$player" --data "$demo" --frames 200 --frame-time 0.02 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

lines=$(grep -F "DemoAnimation: " <<<"$output")
expected="DemoAnimation: script clip puts x at 0.5
DemoAnimation: event at 0.5
DemoAnimation: event at 1.5
DemoAnimation: cross-fade
DemoAnimation: event at 0.5
DemoAnimation: event at 0.5
DemoAnimation: event at 1.5"
if [ "$lines" != "$expected" ]; then
  fail "the cube's lines differ; got:"
  echo "$lines"
fi
if grep -qE "could not be played|must be marked as Legacy|Default clip could not be found|Exception" <<<"$output"; then
  fail "the animation logged an error"
  grep -E "could not be played|must be marked as Legacy|Default clip could not be found|Exception" <<<"$output"
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok   animation"
