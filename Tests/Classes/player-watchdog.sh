#!/usr/bin/env bash
# The stall watchdog of a run with --frames: a behaviour whose Start never
# returns ends the run with exit status 3 after --stall-seconds, with the
# stuck call's managed and native stacks; a stall time below one second is
# refused.
# Usage: player-watchdog.sh <ovana-player> <ovana-databuilder> <demo Data folder> <StallScripts.dll>
set -u
player=$1
builder=$2
demo=$3
stall=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MONO_DEBUG=no-gdb-backtrace
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

data="$work/stall/Data"
mkdir -p "$data/Managed"
cp "$demo"/Managed/*.dll "$stall" "$data/Managed/"
"$builder" --without-gui --camera-script StallScripts.dll StallInStart "$data" >"$work/builder.txt" 2>&1 ||
  fail "the builder refuses the stalling folder: $(tail -n 5 "$work/builder.txt")"

status=0
output=$("$player" --data "$data" --frames 30 --stall-seconds 2 2>&1) || status=$?
[ "$status" -eq 3 ] || fail "exit status $status (wanted 3)"
grep -qE "^Frame [0-9]+ has not finished within 2 seconds: the run is ended. The stuck call:$" <<<"$output" ||
  fail "the stall is not reported"
# The native frames reach the player's own call into the managed code.
for text in "Managed stack:" "  at StallInStart.Start (+" "Native stack:" "ovana-player("; do
  grep -qF -- "$text" <<<"$output" || fail "missing [$text]"
done
grep -qF "Ran " <<<"$output" && fail "the stalled run reports its frames"
if [ "$failures" -eq 0 ]; then echo "ok   stalled Start"; else echo "$output" | tail -n 20; fi

status=0
output=$("$player" --data "$demo" --frames 3 --stall-seconds 0 2>&1) || status=$?
if [ "$status" -eq 1 ] && grep -qF -- "--stall-seconds needs a whole number of seconds of at least 1" <<<"$output"; then
  echo "ok   stall time below a second"
else
  fail "stall time 0: exit $status, output: $output"
fi
exit $((failures > 0))
