#!/usr/bin/env bash
# The builder reads every text table with the game's own TextTable.Parse
# and refuses a build, naming the file (and the key), with exit 1: a table
# that is not JSON, lacks a required member, holds a text that is no string
# or a lone surrogate escape, is not UTF-8 or lacks a GameConstants.TextKeys
# key, and a folder without the default language's table. The shipped
# tables build from their folder as they do built in.
# Usage: builder-game-texts.sh <ovana-databuilder> <game Data folder> <shipped text tables folder>
set -u
builder=$1
game=$2
shipped=$3
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# build <name>: the game's images and the text tables of $work/<name>/texts;
# sets status and output.
build() {
  local data="$work/$1/Data"
  mkdir -p "$data/Managed"
  cp "$game"/Managed/*.dll "$data/Managed/"
  status=0
  output=$("$builder" --game --game-texts "$work/$1/texts" "$data" 2>&1) || status=$?
}

# refused <name> <message>: the build ends with exit 1 and the message, writing nothing.
refused() {
  build "$1"
  [ "$status" -eq 1 ] || fail "$1: the builder exits $status, not 1"
  grep -qF -- "$2" <<<"$output" || { fail "$1: no message '$2'"; tail -3 <<<"$output"; }
  [ -f "$work/$1/Data/mainData" ] && fail "$1: the refused build wrote mainData"
}

# tables <name>: a copy of the shipped tables to change.
tables() {
  mkdir -p "$work/$1/texts"
  cp "$shipped"/*.json "$work/$1/texts/"
  echo "$work/$1/texts"
}

texts=$(tables not-json)
printf '{"language": "fr", "version": 1, "texts": {"title.start": "Commencer"' >"$texts/fr.json"
refused not-json "the text table fr.json does not read: GameDataException: Text table 'fr.json' is not a valid text table: {\"language\""
texts=$(tables no-texts-member)
printf '{"language": "fr", "version": 1}' >"$texts/fr.json"
refused no-texts-member "the text table fr.json does not read: GameDataException: Text table 'fr.json' is not a valid text table: {\"language\": \"fr\", \"version\": 1} (the root must be an object"
texts=$(tables number-text)
sed -i 's/"pause.quit": "Quitter"/"pause.quit": 5/' "$texts/fr.json"
refused number-text "the text table fr.json does not read: GameDataException: Text table: the text of 'pause.quit' is a Single, not a string or null"
texts=$(tables lone-surrogate)
sed -i 's/"Quitter"/"Quitter \\ud800"/' "$texts/fr.json"
refused lone-surrogate "the text table fr.json does not read: ArgumentOutOfRangeException"
texts=$(tables not-utf8)
printf '{"language": "fr", "version": 1, "texts": {"title.start": "Commencer \xe9"}}' >"$texts/fr.json"
refused not-utf8 "the text table fr.json is not UTF-8 text"
texts=$(tables missing-key)
sed -i '/"pause.quit"/d' "$texts/en.json"
refused missing-key 'the text table en.json lacks the key "pause.quit" (GameConstants.TextKeys.Quit)'
texts=$(tables no-default)
rm "$texts/en.json"
refused no-default "there is no text table en.json for the default language (GameConstants.Resources.DefaultLanguage)"

# The shipped tables, from their folder.
tables shipped >/dev/null
build shipped
[ "$status" -eq 0 ] || { fail "the shipped tables do not build from their folder"; tail -5 <<<"$output"; }
grep -q "Text table" <<<"$output" && fail "the shipped tables log: $(grep -m1 'Text table' <<<"$output")"

[ "$failures" -eq 0 ] || exit 1
echo "ok   the builder's refusals of the game's text tables"
