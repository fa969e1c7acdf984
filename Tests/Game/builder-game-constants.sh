#!/usr/bin/env bash
# The builder reads the game's constants from its script image and refuses
# a build, naming the entry, with exit 1: a constant it asks for missing or
# empty, two tags or two layers of one name, more layers than the 24 user
# layers, an image without GameConstants. The real image builds.
# Usage: builder-game-constants.sh <ovana-databuilder> <game Data folder> <mcs> <ovana-player>
set -u
builder=$1
game=$2
mcs=$3
player=$4
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# refused <name> <message> <C# of the image>: a GameScripts.dll of that
# source only; the build must end with exit 1 and the message.
refused() {
  local name=$1 message=$2 source=$3 data="$work/$1/Data"
  mkdir -p "$data/Managed"
  cp "$game/Managed/OvanaEngine.dll" "$data/Managed/"
  printf '%s\n' "$source" >"$work/$name/GameConstants.cs"
  "$mcs" -nologo -target:library -out:"$data/Managed/GameScripts.dll" -r:"$data/Managed/OvanaEngine.dll" \
    "$work/$name/GameConstants.cs" || { fail "$name: the variant does not compile"; return; }
  local status=0 output
  output=$("$builder" --game "$data" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$name: the builder exits $status, not 1"
  grep -qF -- "$message" <<<"$output" || { fail "$name: no message '$message'"; tail -3 <<<"$output"; }
  [ -f "$data/mainData" ] && fail "$name: the refused build wrote mainData"
}

# constants <Tags body> <Layers body>: a GameConstants of those entries.
constants() {
  printf 'public static class GameConstants {\n public static class Tags { %s }\n public static class Layers { %s }\n}\n' "$1" "$2"
}

refused missing-tag 'GameConstants.Tags.Camera is missing' \
  "$(constants '' 'public const string Ground = "Ground";')"
refused empty-layer 'GameConstants.Layers.Ground is empty' \
  "$(constants 'public const string Camera = "MainCamera";' 'public const string Ground = "";')"
refused empty-tag 'GameConstants.Tags.Spare is empty' \
  "$(constants 'public const string Camera = "MainCamera"; public const string Spare = "";' 'public const string Ground = "Ground";')"
refused tag-twice 'GameConstants.Tags.Giant and Tags.Hero both name "Walker"' \
  "$(constants 'public const string Camera = "MainCamera"; public const string Giant = "Walker"; public const string Hero = "Walker";' 'public const string Ground = "Ground";')"
refused layer-twice 'GameConstants.Layers.Ground and Layers.Floor both name "Ground"' \
  "$(constants 'public const string Camera = "MainCamera";' 'public const string Ground = "Ground"; public const string Floor = "Ground";')"
many=""
for i in $(seq 1 24); do many+="public const string L$i = \"Layer $i\"; "; done
refused too-many-layers 'GameConstants.Layers holds 25 user layers, more than the 24 there are (from Layers.L24 on)' \
  "$(constants 'public const string Camera = "MainCamera";' "public const string Ground = \"Ground\"; $many")"
refused no-constants 'the game'"'"'s script image has no class GameConstants' 'public static class Other {}'

# The game's own image builds.
mkdir -p "$work/full/Data/Managed"
cp "$game"/Managed/*.dll "$work/full/Data/Managed/"
"$builder" --game "$work/full/Data" >"$work/full.txt" 2>&1 || { fail "the game's own image does not build"; tail -5 "$work/full.txt"; }

[ "$failures" -eq 0 ] || exit 1
echo "ok   the builder's refusals of the game's constants"
