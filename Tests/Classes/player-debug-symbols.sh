#!/usr/bin/env bash
# Debug symbols are debug information: a behaviour's exception trace has line
# numbers with good symbols; with symbols that are damaged, cut short, not a
# file or not symbols at all (the manifest rewritten to match, so the check
# of the symbols themselves is reached) the player warns once, prints the
# trace without line numbers and plays on. Then seeded damages of the
# symbols, each of which must play.
# Usage: player-debug-symbols.sh <ovana-player> <ovana-databuilder> <demo Data folder> <ThrowScripts.dll> <flip-bits.py>
set -u
player=$1
builder=$2
demo=$3
scripts=$4
flipper=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MONO_DEBUG=no-gdb-backtrace
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

base="$work/base/Data"
mkdir -p "$base/Managed"
cp "$demo"/Managed/*.dll "$demo"/Managed/*.mdb "$scripts" "$scripts.mdb" "$base/Managed/"
"$builder" --without-gui --camera-script ThrowScripts.dll ThrowInUpdate "$base" >"$work/builder.txt" 2>&1 ||
  fail "the builder refuses the folder: $(tail -n 5 "$work/builder.txt")"
symbols=Managed/ThrowScripts.dll.mdb
warning="The debug symbols $work/%s/Data/$symbols are ignored ("

# check <name> <line numbers: yes|no> [damage command on the symbol file...]
check() {
  local name=$1 lines=$2
  shift 2
  local data="$work/$name/Data"
  rm -rf "$work/$name"
  mkdir -p "$work/$name"
  cp -r "$base" "$data"
  if [ $# -gt 0 ]; then
    "$@" "$data/$symbols"
    "$builder" --write-manifest "$data" >/dev/null
  fi
  local output status=0
  output=$("$player" --data "$data" --frames 3 2>&1) || status=$?
  local warned
  # shellcheck disable=SC2059
  warned=$(grep -cF "$(printf "$warning" "$name")" <<<"$output")
  local problem=""
  [ "$status" -eq 0 ] || problem="exit $status"
  grep -qF "at ThrowInUpdate.Update ()" <<<"$output" || problem="$problem, no trace"
  if [ "$lines" = yes ]; then
    grep -qF "ThrowInUpdate.cs:" <<<"$output" || problem="$problem, no line numbers"
    [ "$warned" -eq 0 ] || problem="$problem, a warning"
  else
    grep -qF "ThrowInUpdate.cs:" <<<"$output" && problem="$problem, line numbers"
    [ "$warned" -eq 1 ] || problem="$problem, $warned warnings"
  fi
  if [ -n "$problem" ]; then
    fail "$name:$problem"
    grep -v "^GL_\|^ $\|^$\|(Filename" <<<"$output" | tail -n 15
  else
    echo "ok   $name"
  fi
}
cut_header() { truncate -s 84 "$1"; }
cut_end() { truncate -s -1 "$1"; }
no_line_range() { printf '\0\0\0\0' | dd of="$1" bs=1 seek=100 conv=notrunc status=none; }
random_bytes() { head -c 2000 /dev/urandom >"$1"; }
into_folder() { rm -f "$1" && mkdir "$1"; }
empty() { : >"$1"; }

check "good symbols" yes
check "symbols cut inside the header" no cut_header
check "symbols cut at the end" no cut_end
check "symbols with a line range of zero" no no_line_range
check "random bytes for symbols" no random_bytes
check "a folder for symbols" no into_folder
check "empty symbols" no empty

# Seeded damages, the manifest rewritten each time: every run plays.
if python3 "$flipper" --player "$player" --data "$base" --files "$symbols" --kinds flip run truncate \
     --count 60 --seed 3 --frames 3 --timeout 30 --jobs 4 --manifest-writer "$builder" --require-play \
     >"$work/flips.txt" 2>&1; then
  echo "ok   seeded damages of the symbols: $(tail -n 1 "$work/flips.txt")"
else
  fail "seeded damages of the symbols:"
  cat "$work/flips.txt"
fi
exit $((failures > 0))
