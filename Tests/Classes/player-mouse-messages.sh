#!/usr/bin/env bash
# The mouse messages through the player: a script on the demo's left cube
# gives it a box collider and logs the messages it gets while scripted
# touches (the emulated mouse) press on it. Pressed, dragged and released on
# the cube: down (with enter and over), drag in each held frame, then
# up-as-button and up; dragged off and released elsewhere: exit, then up
# alone. The run exits 0 and logs no exception.
# Usage: player-mouse-messages.sh <ovana-player> <ovana-databuilder> <demo Data folder> <script image>
set -u
player=$1
builder=$2
demo=$3
scripts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

data="$work/mouse/Data"
mkdir -p "$data/Managed"
cp "$demo"/Managed/*.dll "$scripts" "$data/Managed/"
"$builder" --without-gui --renderer-script "$(basename "$scripts")" MouseMessageLog "$data" \
  >"$work/builder.txt" 2>&1 || { echo "FAIL the builder refuses the renderer script"; cat "$work/builder.txt"; exit 1; }

# run <name> <steps>: ten frames of 0.02 s on a 640 x 480 view.
run() {
  local status=0
  printf '%s\n' "$2" >"$work/$1.txt"
  "$player" --data "$data" --screen 640x480 --frames 10 --frame-time 0.02 --input "$work/$1.txt" \
    --log "$work/$1.log" >"$work/$1-console.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1: player exits $status"
  if grep -h "Exception" "$work/$1.log"; then fail "$1: the run logged an exception"; fi
}

# Where the camera sees the cube, in screen pixels (y up); the touch steps
# take GL-view points from the top-left.
run look "# no input"
seen=$(grep -F "MouseMessageLog: Demo Cube Left seen at " "$work/look.log" | head -1 | sed 's/.* seen at //')
[ -n "$seen" ] || { echo "FAIL the cube's script did not say where the camera sees it"; tail -20 "$work/look-console.txt"; exit 1; }
x=${seen%,*}
y=$((480 - ${seen#*,}))
# Far to the cube's left and up: the sky, or anything but the cube.
off_x=$((x > 320 ? x - 300 : x + 300))
off_y=20

run button "3 touch began 0 $x $y
4 touch moved 0 $((x + 1)) $y
6 touch ended 0 $((x + 1)) $y"
run elsewhere "3 touch began 0 $x $y
4 touch moved 0 $off_x $off_y
5 touch ended 0 $off_x $off_y"

# The cube's messages, one line per frame from the press's (frame 3) on,
# against what each run must show.
python3 - "$work" <<'PY' || fail "the cube's messages"
import re, sys
work = sys.argv[1]

def frames(name):
    by_frame = {}
    for frame, message in re.findall(r"^MouseMessageLog: frame (\d+) Demo Cube Left (\w+)$",
                                     open("%s/%s.log" % (work, name)).read(), re.M):
        by_frame.setdefault(int(frame), []).append(message)
    if not by_frame:
        return []
    return [" ".join(by_frame.get(f, [])) for f in range(min(3, min(by_frame)), max(by_frame) + 1)]

expected = {
    # Down on the cube in the press's frame, drags while held, then the
    # release over it; the pointer stays there afterwards.
    "button": ["down enter over", "drag over", "drag over", "upAsButton up over", "over", "over", "over", "over"],
    # Dragged off: exit; released elsewhere: only the button-up.
    "elsewhere": ["down enter over", "drag exit", "up"],
}
ok = True
for name, want in expected.items():
    got = frames(name)
    if got != want:
        print("%s: got %s, wanted %s" % (name, got, want))
        ok = False
sys.exit(0 if ok else 1)
PY
[ "$failures" -eq 0 ] || { grep -h MouseMessageLog "$work"/*.log | head -40; exit 1; }
echo "ok   mouse messages"
