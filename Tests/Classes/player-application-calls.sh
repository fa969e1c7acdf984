#!/usr/bin/env bash
# A script on the main camera replies to the authorization request, reads
# the request mode and sets the GUI's text-field flag; the start-up log
# finds the asset bundle request class, and the run exits 0.
# Usage: player-application-calls.sh <ovana-player> <ovana-databuilder> <demo Data folder> <script image>
set -u
player=$1
builder=$2
demo=$3
scripts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

data="$work/calls/Data"
mkdir -p "$data/Managed"
cp "$demo"/Managed/*.dll "$scripts" "$data/Managed/"
"$builder" --without-gui --camera-script "$(basename "$scripts")" ApplicationCalls "$data" \
  >"$work/builder.txt" 2>&1 || fail "the builder refuses the camera script"
status=0
"$player" --data "$data" --frames 5 --log "$work/player.log" >"$work/console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "player exits $status"
grep -q "^ApplicationCalls: replied, request mode 0$" "$work/player.log" || fail "no reply and request mode"
grep -q "^ApplicationCalls: text field input False then True$" "$work/player.log" || fail "text field flag"
if grep -h "Exception" "$work/player.log"; then fail "the run logged an exception"; fi
if grep -h "Unable to find type OvanaEngine.AssetBundleRequest" "$work/player.log"; then
  fail "start-up misses the asset bundle request class"
fi
[ "$failures" -eq 0 ] || { grep ApplicationCalls "$work/player.log"; tail -20 "$work/console.txt"; exit 1; }
echo "ok   application calls"
