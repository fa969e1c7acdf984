#!/usr/bin/env bash
# The player checks its Data folder against the folder's manifest before
# anything reads it: a damaged, short, missing or unreadable managed image or
# symbol file ends the start with one line naming it (exit 1) and changes no
# file of the folder or of the preferences; any other damaged file is named
# in a warning and the run plays; a folder without a manifest plays with one
# warning; a folder changed on purpose plays once the builder rewrites its
# manifest. A damaged preferences file is replaced by a good one at the end.
# An image the manifest does not list is refused as well.
# Usage: player-data-manifest.sh <ovana-player> <ovana-databuilder> <demo Data folder>
set -u
player=$1
builder=$2
demo=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MONO_DEBUG=no-gdb-backtrace
export XDG_DATA_HOME="$work/home"
preferences="$XDG_DATA_HOME/ovana/Library/Preferences/UserDefaults"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

copy() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  cp -r "$demo" "$work/$1/Data"
  echo "$work/$1/Data"
}
flip_byte() { printf '\x5a' | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
fingerprint() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# refused <name> <file> <problem> <damage command...>: exit 1, one line after the start
# (besides the app controller's selector lines).
refused() {
  local name=$1 file=$2 problem=$3
  shift 3
  local data
  data=$(copy "$name")
  "$@" "$data/$file"
  mkdir -p "$(dirname "$preferences")"
  printf 'OvanaUserDefaults 1\ni kept 7\n' >"$preferences"
  local before prefs_before
  before=$(fingerprint "$data")
  prefs_before=$(sha256sum <"$preferences")
  local output status=0
  output=$("$player" --data "$data" --frames 30 2>&1) || status=$?
  # The app controller's selector lines ("-> ...") come before the refusal.
  output=$(printf '%s\n' "$output" | grep -v '^-> ')
  local wanted
  wanted=$(printf 'Player started.\n%s %s' "$file" "$problem")
  if [ "$status" -ne 1 ] || [ "$output" != "$wanted" ]; then
    fail "$name: exit $status (wanted 1), output:"
    echo "$output"
  elif [ "$before" != "$(fingerprint "$data")" ] || [ "$prefs_before" != "$(sha256sum <"$preferences")" ]; then
    fail "$name: a file changed after the refusal"
  else
    echo "ok   $name"
  fi
}
truncate_one() { truncate -s -1 "$1"; }
flip_middle() { flip_byte "$1" $(($(stat -c %s "$1") / 2)); }
into_folder() { rm -f "$1" && mkdir "$1"; }

refused "flipped script image" Managed/DemoScripts.dll \
  "is damaged: its content does not match the Data folder's manifest" flip_middle
refused "flipped engine image" Managed/OvanaEngine.dll \
  "is damaged: its content does not match the Data folder's manifest" flip_middle
refused "short engine image" Managed/OvanaEngine.dll \
  "is damaged: it holds $(($(stat -c %s "$demo/Managed/OvanaEngine.dll") - 1)) bytes, the Data folder's manifest says $(stat -c %s "$demo/Managed/OvanaEngine.dll")" \
  truncate_one
refused "flipped symbol file" Managed/DemoScripts.dll.mdb \
  "is damaged: its content does not match the Data folder's manifest" flip_middle
refused "missing script image" Managed/DemoScripts.dll "is missing: the Data folder's manifest lists it" rm -f
refused "folder in place of the engine image" Managed/OvanaEngine.dll "cannot be read as a file" into_folder
add_image() { cp "$demo/Managed/DemoScripts.dll" "$1"; }
refused "image the manifest does not list" Managed/Extra.dll "is not listed in the Data folder's manifest" add_image

# plays <name> <data> <text>: exit 0, the text in the output once.
plays() {
  local name=$1 data=$2 text=$3 output status=0
  output=$("$player" --data "$data" --frames 3 2>&1) || status=$?
  if [ "$status" -ne 0 ] || [ "$(grep -cF -- "$text" <<<"$output")" -ne 1 ] || ! grep -qF "Ran 3 frames." <<<"$output"; then
    fail "$name: exit $status, output:"
    echo "$output"
  else
    echo "ok   $name"
  fi
}
data=$(copy level)
flip_middle "$data/level1"
plays "damaged level file" "$data" "These files of the Data folder do not match its manifest and may be damaged: level1"
data=$(copy unlisted)
rm "$data/DataManifest"
plays "no manifest" "$data" "The Data folder has no manifest (DataManifest): its files are not checked for damage"
data=$(copy garbage)
head -c 300 /dev/urandom >"$data/DataManifest"
plays "damaged manifest" "$data" "The Data folder's manifest (DataManifest) is damaged: "

# A folder changed on purpose plays once its manifest is rewritten.
data=$(copy rewritten)
rm "$data/Managed/DemoScripts.dll.mdb"
flip_middle "$data/level1"
"$builder" --write-manifest "$data" >/dev/null || fail "the builder does not rewrite the manifest"
output=$("$player" --data "$data" --frames 3 2>&1) || fail "rewritten manifest: exit status $?"
grep -qF "manifest" <<<"$output" && fail "rewritten manifest: a manifest line: $output"
grep -qF "DemoScripts.dll.mdb" "$data/DataManifest" && fail "the rewritten manifest lists a removed file"
[ "$failures" -eq 0 ] && echo "ok   rewritten manifest"

# Damaged preferences: the run plays and leaves a good file.
for kind in random folder large empty; do
  rm -rf "$XDG_DATA_HOME"
  mkdir -p "$(dirname "$preferences")"
  case $kind in
    random) head -c 3000 /dev/urandom >"$preferences" ;;
    folder) mkdir "$preferences" ;;
    large) head -c 50000000 /dev/zero | tr '\0' 'p' >"$preferences" ;;
    empty) : >"$preferences" ;;
  esac
  status=0
  output=$("$player" --data "$demo" --frames 3 2>&1) || status=$?
  if [ "$status" -ne 0 ] || [ ! -f "$preferences" ] || [ "$(head -n 1 "$preferences")" != "OvanaUserDefaults 1" ] ||
     grep -qv -e '^OvanaUserDefaults 1$' -e '^s phoneLanguage ' "$preferences"; then
    fail "$kind preferences: exit $status, file: $(head -c 100 "$preferences" 2>&1)"
  else
    echo "ok   $kind preferences"
  fi
done
exit $((failures > 0))
