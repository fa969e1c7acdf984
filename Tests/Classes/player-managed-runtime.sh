#!/usr/bin/env bash
# The player executable's managed runtime: the demo folder loads the engine's
# script interface image into the runtime; an empty, truncated or random
# image in "Managed" is refused with the two failure lines, and the player
# still runs its frames and exits 0. (Each damaged copy gets a manifest
# rewritten to match it, so these checks below the manifest's are reached.)
# Usage: player-managed-runtime.sh <ovana-player> <demo Data folder> <ovana-databuilder>
set -u
player=$1
demo=$2
builder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MONO_DEBUG=no-gdb-backtrace
failures=0

# expect <name> <status> <data folder> <text>...: every text in the output.
expect() {
  local name=$1 status=$2 data=$3
  shift 3
  local output actual=0 missing=""
  if [ "$data" != "$demo" ]; then
    "$builder" --write-manifest "$data" >/dev/null || missing="$missing [the manifest could not be rewritten]"
  fi
  output=$("$player" --data "$data" --frames 3 2>&1) || actual=$?
  for text in "$@"; do
    grep -qF -- "$text" <<<"$output" || missing="$missing [$text]"
  done
  if [ "$actual" -ne "$status" ] || [ -n "$missing" ]; then
    echo "FAIL $name: exit $actual (wanted $status), missing:$missing, output:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "demo folder" 0 "$demo" \
  "Mono path[0] = '$demo/Managed'" \
  "Begin MonoManager ReloadAssembly" \
  "Loading $demo/Managed/OvanaEngine.dll into Ovana Child Domain" \
  "- Completed reload, in " \
  "Ran 3 frames."

damaged() {
  local name=$1
  mkdir -p "$work/$name"
  cp -r "$demo" "$work/$name/Data"
  echo "$work/$name/Data"
}

# The runtime starts before the engine, which then loads MonoManager from "mainData".
output=$("$player" --data "$demo" --frames 1 2>&1)
runtime=$(grep -nF "Mono path[0]" <<<"$output" | head -1 | cut -d: -f1)
engine=$(grep -nF "Initialize engine version" <<<"$output" | head -1 | cut -d: -f1)
reload=$(grep -nF "Begin MonoManager ReloadAssembly" <<<"$output" | head -1 | cut -d: -f1)
if [ -n "$runtime" ] && [ -n "$engine" ] && [ -n "$reload" ] && [ "$runtime" -lt "$engine" ] && [ "$engine" -lt "$reload" ]; then
  echo "ok   start-up order"
else
  echo "FAIL start-up order:"
  echo "$output"
  failures=$((failures + 1))
fi

data=$(damaged empty)
: >"$data/Managed/OvanaEngine.dll"
expect "empty engine image" 0 "$data" "Failed loading assembly Managed/OvanaEngine.dll" \
  'Loading script assembly "Managed/OvanaEngine.dll" failed!' "Ran 3 frames."

data=$(damaged truncated)
head -c 1000 "$demo/Managed/OvanaEngine.dll" >"$data/Managed/OvanaEngine.dll"
expect "truncated engine image" 0 "$data" "Failed loading assembly Managed/OvanaEngine.dll" \
  'Loading script assembly "Managed/OvanaEngine.dll" failed!' "Ran 3 frames."

data=$(damaged random)
head -c 4096 /dev/urandom >"$data/Managed/OvanaEngine.dll"
expect "random engine image" 0 "$data" "Failed loading assembly Managed/OvanaEngine.dll" \
  'Loading script assembly "Managed/OvanaEngine.dll" failed!' "Ran 3 frames."

data=$(damaged missing)
rm "$data/Managed/OvanaEngine.dll"
expect "missing engine image" 0 "$data" 'Loading script assembly "Managed/OvanaEngine.dll" failed!' "Ran 3 frames."

exit $((failures > 0))
