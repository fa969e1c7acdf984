#!/usr/bin/env bash
# The demo's text field in the player, touched by scripted input: the touch
# opens the on-screen keyboard, the typed text shows in the field from the
# next captured frame on (its pixels change there and nowhere else, against
# a run without input) and reaches the script, and Cancel empties it again;
# a damaged or missing input
# file ends the player with 1 and names the file and line.
# Usage: player-text-field.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# The field's rectangle in GUI pixels (DemoScripts/DemoGUI.cs).
field="10 110 160 24"

# run <name> [input file]: five frames, each captured.
run() {
  local out="$work/$1" status=0
  mkdir -p "$out"
  # Frames of 0.02 s on the engine's clock: the demo's falling bodies stand
  # in the same place in both runs.
  "$player" --data "$demo" --frames 5 --frame-time 0.02 --capture "$out/frames" --capture-every 1 --log "$out/player.log" \
    ${2:+--input "$2"} >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1: player exits $status"
}

cat >"$work/press.txt" <<'INPUT'
# Press the field, let go, then type.
2 mouse-down 60 122
3 mouse-up 60 122
4 keyboard-text Hello
INPUT
cat >"$work/cancel.txt" <<'INPUT'
# Type, then cancel: the field reads the emptied keyboard, not the typing.
2 mouse-down 60 122
3 mouse-up 60 122
4 keyboard-text Hello
5 keyboard-cancel
INPUT
run plain
run pressed "$work/press.txt"
run canceled "$work/cancel.txt"
[ "$(grep -F "DemoGUI: text field" "$work/canceled/player.log")" = "DemoGUI: text field 'Hello'
DemoGUI: text field ''" ] || fail "a canceled keyboard: $(grep -F "DemoGUI: text field" "$work/canceled/player.log")"

grep -qF "DemoGUI: text field 'Hello'" "$work/pressed/player.log" || fail "the script did not get the typed text"
grep -qF "DemoGUI: text field" "$work/plain/player.log" && fail "the field changed without input"

python3 - "$here" "$work" $field <<'PY' || fail "the field's pixels"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
work = sys.argv[2]
x0, y0, w, h = (int(v) for v in sys.argv[3:7])

def frame(run, n):
    return read_rgba("%s/%s/frames/frame-%05d.png" % (work, run, n))

# Image rows run top down, as GUI rows do.
def inside(x, y):
    return x0 <= x < x0 + w and y0 <= y < y0 + h

def differing(a, b):
    width, height, rows_a = a
    rows_b = b[2]
    changed_in, changed_out = 0, 0
    for y in range(height):
        ra, rb = rows_a[y], rows_b[y]
        if ra == rb:
            continue
        for x in range(width):
            if ra[x * 4:x * 4 + 4] != rb[x * 4:x * 4 + 4]:
                if inside(x, y):
                    changed_in += 1
                else:
                    changed_out += 1
    return changed_in, changed_out

ok = True
for n in (1, 2, 3, 4, 5):
    changed_in, changed_out = differing(frame("plain", n), frame("pressed", n))
    if changed_out:
        print("frame %d: %d pixels outside the field differ from the run without input" % (n, changed_out))
        ok = False
    if n == 1 and changed_in:
        print("frame 1 differs before any input")
        ok = False
    if n >= 4 and changed_in == 0:
        print("frame %d: the field does not show the typed text" % n)
        ok = False
# The press alone leaves the field's text as it was; typing changes it.
changed_in, _ = differing(frame("pressed", 3), frame("pressed", 4))
if changed_in == 0:
    print("the typed text did not show in the frame after it was typed")
    ok = False
sys.exit(0 if ok else 1)
PY

# Damaged input files: refused before the engine starts, file and line named.
printf '2 mouse-down 60 122\n3 mouse-down 60\n' >"$work/short.txt"
status=0
message=$("$player" --data "$demo" --frames 3 --input "$work/short.txt" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "damaged input exits $status"
[ "$message" = "ovana-player: input file '$work/short.txt', line 2: 'mouse-down' needs a position of two finite numbers" ] ||
  fail "damaged input message: '$message'"
status=0
message=$("$player" --data "$demo" --frames 3 --input "$work/none.txt" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "missing input exits $status"
[ "$message" = "ovana-player: input file '$work/none.txt' cannot be read" ] || fail "missing input message: '$message'"

[ "$failures" -eq 0 ] || exit 1
echo "ok   text field"
