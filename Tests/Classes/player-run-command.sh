#!/usr/bin/env bash
# The README's run command with no options, on what is built: it plays the
# game's title, exits 0, loads a text table without an exception, logs no
# missing script type; its frames (the first and every 60th, each opaque and
# each a rendered scene of many colours under the title's dusk sky) show the
# title's art come in between the first frame and the 60th and stay; its
# input's Start tap clicks in its sound and asks for screen 1, which no
# screen carries yet (the controller's warning), and no level loads.
# The level walk (--frames 300 --load-levels --real-time) reaches the
# playable level, its only failures the title's moves that the load cuts:
# the first frame is the title, every 60th after it the level, where the giant stands in the lower middle while the ground moves
# beneath it, and its sound holds the level's windmill creaking once a turn.
# With --data build/DemoData it plays the engine demo.
# Usage: player-run-command.sh <source folder> <build folder>
set -u
root=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# The frames of a run: the first and every 60th, 960 x 640, opaque, many colours.
check_frames() {
  python3 - "$here" "$1" <<'PY'
import glob, sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
frames = sorted(glob.glob(sys.argv[2] + "/frame-*.png"))
names = [path.split("/")[-1] for path in frames]
ok = len(frames) >= 6 and names[0] == "frame-00001.png"
if not ok:
    print("frames written:", names)
for path in frames:
    width, height, rows = read_rgba(path)
    colours = set(row[x * 4:x * 4 + 4] for row in rows[::4] for x in range(0, width, 4))
    if (width, height) != (960, 640) or len(colours) < 20 or any(c[3] != 255 for c in colours):
        print(path.split("/")[-1], "is %dx%d and shows %d colours" % (width, height, len(colours)))
        ok = False
sys.exit(0 if ok else 1)
PY
}

# ---- The run command: the title, its entrance and the Start tap ----
status=0
OVANA_SKIP_BUILD=1 OVANA_BUILD_DIR="$build" OVANA_RUN_DIR="$work/title" "$root/tools/run-player.sh" \
  >"$work/title-console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the run command exits $status"
log="$work/title/player.log"
grep -q 'Loading .*/Data/Managed/GameScripts.dll' "$log" || fail "the run does not load the game's script image"
grep -q "^Localization: loading the text table of language" "$log" || fail "the run loads no text table"
grep -q "Exception" "$log" && fail "the run logs an exception: $(grep -m1 'Exception' "$log")"
grep -q "Unable to find type" "$log" && fail "the run logs a missing script type: $(grep -m1 'Unable to find type' "$log")"
grep -q 'Loaded level' "$log" && fail "the run command loads a level: $(grep -m1 'Loaded level' "$log")"
[ "$(grep -cx "ScreenController: no screen has the id 1; nothing is switched" "$log")" = 1 ] ||
  fail "the Start tap does not ask once for screen 1"
check_frames "$work/title/frames" || fail "the title's captured frames"
python3 - "$here" "$work/title/frames" <<'PY' || fail "the title's art in the frames"
import glob, sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
frames = {path.split("/")[-1]: read_rgba(path) for path in sorted(glob.glob(sys.argv[2] + "/frame-*.png"))}
def at(name, x, y):
    width, height, rows = frames[name]
    return tuple(rows[y][x * 4:x * 4 + 3])
def near(got, want, slack=3):
    return all(abs(a - b) <= slack for a, b in zip(got, want))
gold = lambda c: c[0] > 200 and c[1] > 150 and c[2] < 120
green = lambda c: near(c, (70, 140, 60), 6)
bad = []
# The title camera clears to its dusk violet, in every frame.
for name in frames:
    if not near(at(name, 10, 10), (31, 20, 56)):
        bad.append("%s: the corner is not the title's sky: %s" % (name, at(name, 10, 10)))
# In the first frame the art has not come in: the sky reaches the bottom
# at the left edge, no plaque, no button; from the 60th (2 s in) the hills
# stand at the bottom, the logo's plaque in the upper middle and the start
# button in the lower middle.
first = "frame-00001.png"
if not near(at(first, 20, 600), (31, 20, 56)) or gold(at(first, 650, 148)) or green(at(first, 380, 512)):
    bad.append("the first frame already shows the art: %s %s %s" % (at(first, 20, 600), at(first, 650, 148), at(first, 380, 512)))
for name in sorted(frames)[1:]:
    if near(at(name, 20, 600), (31, 20, 56)) or not gold(at(name, 650, 148)) or not green(at(name, 380, 512)):
        bad.append("%s lacks the title's art: %s %s %s" % (name, at(name, 20, 600), at(name, 650, 148), at(name, 380, 512)))
for why in bad:
    print(why)
sys.exit(1 if bad else 0)
PY
# The tap at frame 75 (2.5 s at 30 frames a second) clicks (2500 Hz) once.
python3 - "$here/../Game/game_audio.py" "$work/title/audio.wav" <<'PY' || fail "the Start tap's click in the run's sound"
import subprocess, sys
starts = [float(t) for t in subprocess.check_output(
    [sys.executable, sys.argv[1], sys.argv[2], "bursts", "2500", "0.02", "0.5"], text=True).split()]
ok = len(starts) == 1 and 2.3 <= starts[0] <= 3.2
if not ok:
    print("clicks at", starts)
sys.exit(0 if ok else 1)
PY

# ---- The level walk ----
status=0
OVANA_SKIP_BUILD=1 OVANA_BUILD_DIR="$build" OVANA_RUN_DIR="$work/run" "$root/tools/run-player.sh" \
  --frames 300 --load-levels --real-time >"$work/console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the level walk exits $status"
log="$work/run/player.log"
grep -q 'Loaded level 1 "Level"' "$log" || fail "the level walk does not reach the playable level"
# Level 1 replaces the title during its entrance: the title's four element
# moves, on the animator that outlives the load, end at their next step
# with the failure of the lookup of their element, gone with the title (one
# failure in the animator's step each). Nothing else may fail.
python3 - "$log" <<'PY' || fail "the level walk logs an exception other than the title's moves ending"
import re, sys
lines = open(sys.argv[1], errors="replace").read().split("\n")
failures = [i for i, line in enumerate(lines) if re.match(r"[A-Za-z.]*Exception", line)]
moves = [i for i in failures if any("RectAnimator+<AnimateRoutine>" in line for line in lines[i:i + 8])]
ok = len(moves) <= 4 and len(moves) == len(failures)
if not ok:
    print("exceptions:", [lines[i] for i in failures][:5], "of which the moves' ends:", len(moves))
sys.exit(0 if ok else 1)
PY
check_frames "$work/run/frames" || fail "the level walk's captured frames"
python3 - "$here" "$work/run/frames" <<'PY' || fail "the level walk's frames"
import glob, sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
frames = sorted(glob.glob(sys.argv[2] + "/frame-*.png"))
names = [path.split("/")[-1] for path in frames]
ok = len(frames) >= 6
images = {}
for path in frames:
    images[path.split("/")[-1]] = read_rgba(path)

def pixel(name, x, y):
    width, height, rows = images[name]
    return tuple(rows[y][x * 4:x * 4 + 3])

def near(got, want):
    return all(abs(a - b) <= 3 for a, b in zip(got, want))

# The title camera clears to its dusk violet; the level's camera to its sky blue.
if not near(pixel("frame-00001.png", 10, 10), (31, 20, 56)):
    print("the first frame's corner is not the title's background:", pixel("frame-00001.png", 10, 10))
    ok = False
for name in names[1:]:
    if not near(pixel(name, 10, 10), (115, 166, 230)):
        print(name, "corner is not the level's sky:", pixel(name, 10, 10))
        ok = False

# The level's camera shot follows the walking giant from behind along its
# path: its clay-red body stands in the lower middle of every level frame
# (off centre on the path's bends, where the shot looks along the path)
# while the meadow below it moves.
def region(name, top, bottom, left=300, right=660):
    width, height, rows = images[name]
    return [rows[y][x * 4:x * 4 + 3] for y in range(top, bottom, 2) for x in range(left, right, 2)]
def clay(rgb):
    return rgb[0] > 120 and rgb[1] < 90 and rgb[2] < 80
if ok:
    for name in names[1:]:
        body = sum(clay(rgb) for rgb in region(name, 160, 620, 160, 800))
        if body < 200:
            print(name, "shows the giant's body in only %d samples of the middle" % body)
            ok = False
    first, second = names[1], names[2]
    ground_changed = sum(a != b for a, b in zip(region(first, 520, 600), region(second, 520, 600)))
    if ground_changed < 200:
        print("between %s and %s: only %d ground samples changed" % (first, second, ground_changed))
        ok = False
sys.exit(0 if ok else 1)
PY

# The playable level's windmill creaks once a turn of its sails, a turn
# every 2 s: its 1760 Hz bursts in the run's sound are 2 s apart (within a
# few frames of real-time pacing).
python3 - "$here/../Game/game_audio.py" "$work/run/audio.wav" <<'PY' || fail "the windmill's creaks in the run's sound"
import subprocess, sys
starts = [float(t) for t in subprocess.check_output(
    [sys.executable, sys.argv[1], sys.argv[2], "bursts", "1760", "0.02", "0.5"], text=True).split()]
gaps = [b - a for a, b in zip(starts, starts[1:])]
ok = len(starts) >= 3 and all(1.8 <= gap <= 2.2 for gap in gaps)
if not ok:
    print("creaks at", starts)
sys.exit(0 if ok else 1)
PY

# The demo, through the same command.
status=0
OVANA_SKIP_BUILD=1 OVANA_BUILD_DIR="$build" OVANA_RUN_DIR="$work/demo" "$root/tools/run-player.sh" \
  --data "$build/DemoData" --frames 30 >"$work/demo-console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the run command on the demo exits $status"
grep -q 'Loading .*/DemoData/Data/Managed/DemoScripts.dll' "$work/demo/player.log" || fail "--data build/DemoData does not play the demo"
[ -f "$work/demo/frames/frame-00001.png" ] || fail "the demo run writes no first frame"

[ "$failures" -eq 0 ] || { tail -n 20 "$work/title-console.txt" "$work/console.txt"; exit 1; }
echo "ok   run command"
