#!/usr/bin/env bash
# The README's run command with no options, on what is built: it plays the
# game, exits 0, walks its two levels, loads a text table without an
# exception, logs no missing script type, and
# writes the first frame (the title level) and every 60th (the playable
# level), each opaque and each a rendered scene (many colours, not one); the
# giant stands in the lower middle of the level's frames while the ground
# moves beneath it; and its sound holds the level's windmill creaking once a turn.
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

status=0
OVANA_SKIP_BUILD=1 OVANA_BUILD_DIR="$build" OVANA_RUN_DIR="$work/run" "$root/tools/run-player.sh" \
  >"$work/console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the run command exits $status"
log="$work/run/player.log"
grep -q 'Loading .*/Data/Managed/GameScripts.dll' "$log" || fail "the run does not load the game's script image"
grep -q 'Loaded level 1 "Level"' "$log" || fail "the run does not reach the playable level"
grep -q "^Localization: loading the text table of language" "$log" || fail "the run loads no text table"
grep -q "Exception" "$log" && fail "the run logs an exception: $(grep -m1 'Exception' "$log")"
grep -q "Unable to find type" "$log" && fail "the run logs a missing script type: $(grep -m1 'Unable to find type' "$log")"
python3 - "$here" "$work/run/frames" <<'PY' || fail "the captured frames"
import glob, sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
frames = sorted(glob.glob(sys.argv[2] + "/frame-*.png"))
names = [path.split("/")[-1] for path in frames]
ok = len(frames) >= 6 and names[0] == "frame-00001.png"
if not ok:
    print("frames written:", names)
images = {}
for path in frames:
    width, height, rows = read_rgba(path)
    images[path.split("/")[-1]] = (width, height, rows)
    colours = set(row[x * 4:x * 4 + 4] for row in rows[::4] for x in range(0, width, 4))
    if (width, height) != (960, 640) or len(colours) < 20 or any(c[3] != 255 for c in colours):
        print(path.split("/")[-1], "is %dx%d and shows %d colours" % (width, height, len(colours)))
        ok = False

def pixel(name, x, y):
    width, height, rows = images[name]
    return tuple(rows[y][x * 4:x * 4 + 3])

def near(got, want):
    return all(abs(a - b) <= 3 for a, b in zip(got, want))

# The title camera clears to its dusk violet; the level's camera to its sky blue.
if not near(pixel("frame-00001.png", 10, 10), (31, 20, 56)):
    print("the first frame's corner is not the title's background:", pixel("frame-00001.png", 10, 10))
    ok = False
# The level's frames are paced in real time, so where the path-follow shot
# stands in a captured frame varies with the machine's load: at the path's
# start it looks steeply down on the giant and shows only the meadow. No
# level frame is the title's; the sky shows along the top edge of most.
sky_frames = 0
for name in names[1:]:
    top = [pixel(name, x, 10) for x in (10, 240, 480, 720, 950)]
    if any(near(rgb, (31, 20, 56)) for rgb in top):
        print(name, "still shows the title's background:", top)
        ok = False
    sky_frames += any(near(rgb, (115, 166, 230)) for rgb in top)
if sky_frames * 2 < len(names) - 1:
    print("the level's sky shows in only", sky_frames, "of", len(names) - 1, "level frames")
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

[ "$failures" -eq 0 ] || { tail -20 "$work/console.txt"; exit 1; }
echo "ok   run command"
