#!/usr/bin/env bash
# The README's run command with no options, on what is built: it plays the
# game, exits 0, loads a text table without an exception, logs no missing
# script type; its frames (the first and every 60th, each opaque and each a
# rendered scene of many colours) show the title's art come in between the
# first frame and the 60th, the loading screen at the 120th, its Continue
# button at the 180th, the playable level under the pause button at the
# 240th, the pause panel over the dimmed level at the 360th and the level
# again at the 420th; after the walk the results screen over the dimmed
# level: its frame, its table, its objectives' badges, the score counted
# on, the HUD dimmed with the level (under the dimmer, not over it), and
# the failure text on the Submit button after the Submit tap (the
# 1200th against the 1140th); after the Continue tap the title again at the
# 1380th; one continue and one result are logged; its sound holds the
# clicks of the Start, Continue, pause, Resume, Submit and Continue taps
# and, between the continue and the pause, the level's windmill creaking
# once a turn.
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

# ---- The run command: the title, the loading screen, the level and a pause ----
status=0
OVANA_SKIP_BUILD=1 OVANA_BUILD_DIR="$build" OVANA_RUN_DIR="$work/title" "$root/tools/run-player.sh" \
  >"$work/title-console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the run command exits $status"
log="$work/title/player.log"
grep -q 'Loading .*/Data/Managed/GameScripts.dll' "$log" || fail "the run does not load the game's script image"
grep -q "^Localization: loading the text table of language" "$log" || fail "the run loads no text table"
grep -q "Exception" "$log" && fail "the run logs an exception: $(grep -m1 'Exception' "$log")"
grep -q "Unable to find type" "$log" && fail "the run logs a missing script type: $(grep -m1 'Unable to find type' "$log")"
grep -q "no screen has the id 1" "$log" && fail "the Start tap finds no loading screen"
[ "$(grep -cx "LoadingScreen: continue pressed; the level is let in once the screen has cleared" "$log")" = 1 ] ||
  fail "the run does not log one continue"
grep -q "no screen has the id" "$log" && fail "a screen is missing: $(grep -m1 'no screen has the id' "$log")"
[ "$(grep -c "^Level result: " "$log")" = 1 ] || fail "the run does not log one result"
check_frames "$work/title/frames" || fail "the run's captured frames"
python3 - "$here" "$work/title/frames" "$here/../Game/game_audio.py" "$work/title/audio.wav" <<'PY' ||
import glob, subprocess, sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
# When the walk ends, in real time: the results' first stamp (3150 Hz)
# comes 4.2 s after it (0.5 s to the result, 2 s of the reveal's wait,
# 1.5 s to the first value, and the 0.2 s hand-over). A busy machine runs
# frames long, so a frame's time is read off the taps' clicks (2500 Hz) at
# their frames, between them in proportion.
def bursts(hz):
    return [float(t) for t in subprocess.check_output(
        [sys.executable, sys.argv[3], sys.argv[4], "bursts", hz, "0.1", "0.5"], text=True).split()]
stamps, clicks = bursts("3150"), bursts("2500")
tapped = (75, 190, 345, 400, 1150, 1210)
def time_of(n):
    if len(clicks) != len(tapped):
        return n / 30.0
    points = [(0, 0.0)] + list(zip(tapped, clicks))
    for (f0, t0), (f1, t1) in zip(points, points[1:]):
        if n <= f1:
            return t0 + (t1 - t0) * (n - f0) / float(f1 - f0)
    return clicks[-1] + (n - tapped[-1]) / 30.0
walk_end = stamps[0] - 4.2 if stamps else 0.0
frames = {path.split("/")[-1]: read_rgba(path) for path in sorted(glob.glob(sys.argv[2] + "/frame-*.png"))}
def at(name, x, y):
    width, height, rows = frames[name]
    return tuple(rows[y][x * 4:x * 4 + 3])
def near(got, want, slack=3):
    return all(abs(a - b) <= slack for a, b in zip(got, want))
def count(name, test, x0, x1, y0, y1):
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if test(at(name, x, y)))
def changed_box(a, b, x0, x1, y0, y1):
    return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2)
               if max(abs(p - q) for p, q in zip(at(a, x, y), at(b, x, y))) > 60)
name = lambda n: "frame-%05d.png" % n
sky = (31, 20, 56)
gold = lambda c: c[0] > 200 and c[1] > 150 and c[2] < 120
green = lambda c: near(c, (70, 140, 60), 6)
# The pause icon's white bar; at the 240th it may still be fading in with the level.
icon = lambda n: min(at(name(n), 37, 44)) > 150
bad = []
# The title camera's dusk violet until the level is in.
for n in (1, 60, 120, 180):
    if not near(at(name(n), 10, 10), sky):
        bad.append("%s: the corner is not the title's sky: %s" % (name(n), at(name(n), 10, 10)))
# In the first frame the art has not come in: the sky reaches the bottom at
# the left edge, no plaque, no button; at the 60th (2 s in) the hills stand
# at the bottom, the logo's plaque in the upper middle and the start button
# in the lower middle.
first = name(1)
if not near(at(first, 20, 600), sky) or gold(at(first, 650, 148)) or green(at(first, 380, 512)):
    bad.append("the first frame already shows the art: %s %s %s" % (at(first, 20, 600), at(first, 650, 148), at(first, 380, 512)))
if near(at(name(60), 20, 600), sky) or not gold(at(name(60), 650, 148)) or not green(at(name(60), 380, 512)):
    bad.append("frame 60 lacks the title's art: %s %s %s" % (at(name(60), 20, 600), at(name(60), 650, 148), at(name(60), 380, 512)))
# The 120th: the loading screen's entrance, no start button, and beside its
# place the legends coming in over the hills the 60th showed bare; the 180th:
# its Continue button.
def changed(a, b, x0, x1):
    return sum(1 for y in range(440, 560, 2) for x in range(x0, x1, 2)
               if max(abs(p - q) for p, q in zip(at(a, x, y), at(b, x, y))) > 40)
legends = changed(name(60), name(120), 200, 340) + changed(name(60), name(120), 620, 760)
if green(at(name(120), 380, 512)) or legends < 100 or not gold(at(name(120), 650, 148)):
    bad.append("frame 120 is not the loading screen: button %s, %d changed samples" % (at(name(120), 380, 512), legends))
if not green(at(name(180), 380, 388)):
    bad.append("frame 180 lacks the Continue button: %s" % (at(name(180), 380, 388),))
# The level under the pause button from the 240th until the walk's end
# (once the in-game screen has handed over, the level without it); the
# pause panel over the dimmed level at the 360th; the level again at the 420th.
if not stamps:
    bad.append("the results' stamps are not in the sound")
for n in (240, 300, 420, 480, 540):
    if time_of(n) < walk_end - 0.3 and (not icon(n) or near(at(name(n), 10, 10), sky)):
        bad.append("%s is not the level under the pause button: %s %s" % (name(n), at(name(n), 37, 44), at(name(n), 10, 10)))
    elif near(at(name(n), 10, 10), sky):
        bad.append("%s is not the level: %s" % (name(n), at(name(n), 10, 10)))
    if green(at(name(n), 380, 306)) and near(at(name(n), 300, 250), (70, 48, 24), 14):
        bad.append("%s still shows the pause panel" % name(n))
paused = name(360)
if not (icon(360) and green(at(paused, 380, 306)) and
        (near(at(paused, 300, 250), (70, 48, 24), 14) or near(at(paused, 300, 250), (78, 52, 26), 14))):
    bad.append("frame 360 lacks the pause panel: %s %s %s" % (at(paused, 37, 44), at(paused, 380, 306), at(paused, 300, 250)))
# The results screen from the 600th to the 1140th: its frame's gold edge
# over the level dimmed to about 0.3 of its light (beside the frame, against
# the 480th); the table's gold headings in one of them, the four badges'
# rings in another, and the score's digits changed between them (the count
# goes on at the objectives); the Submit button's text changed between the
# 1140th and the 1200th (after the Submit tap at 38.3 s, before the Continue
# at 40.3 s). After the Continue, the title's sky, logo and button at the 1380th.
edge = lambda n: gold(at(name(n), 138, 320))
shown = [n for n in range(600, 1141, 60) if edge(n)]
if len(shown) < 8:
    bad.append("the results' frame shows in %s only" % shown)
def light(n, boxes):
    values = [sum(at(name(n), x, y)) for x0, x1, y0, y1 in boxes for y in range(y0, y1, 4) for x in range(x0, x1, 4)]
    return sum(values) / float(len(values))
outside = [(0, 120, 380, 640), (840, 960, 380, 640)]
for n in shown:
    ratio = light(n, outside) / light(480, outside)
    if not 0.15 <= ratio <= 0.45:
        bad.append("%s: the level beside the frame is at %.2f of its light" % (name(n), ratio))
# The HUD is under the dimmer with the level: the progress bar's fill at
# the left edge at about 0.3 of its colour at the 480th.
fill = lambda n: at(name(n), 40, 300)
for n in shown:
    ratios = [a / float(b) for a, b in zip(fill(n), fill(480)) if b > 40]
    if not ratios or not all(0.2 <= r <= 0.4 for r in ratios):
        bad.append("%s: the HUD's fill is %s against %s at the 480th" % (name(n), fill(n), fill(480)))
golden = lambda n, x0, x1, y0, y1: count(name(n), gold, x0, x1, y0, y1)
table = [n for n in shown if golden(n, 250, 340, 280, 300) >= 10]
badge = lambda n, i: at(name(n), 248 + 155 * i, 282)
objectives = [n for n in shown if all(max(badge(n, i)) > 100 and min(badge(n, i)) < 90 for i in range(4))]
if not table or not objectives:
    bad.append("the table in %s, the objectives in %s" % (table, objectives))
elif changed_box(name(table[0]), name(1140), 420, 540, 150, 210) < 10:
    bad.append("the score does not count on between %s and frame 1140" % name(table[0]))
if not near(at(name(1200), 175, 532), (70, 140, 60), 8) or changed_box(name(1140), name(1200), 395, 565, 515, 550) < 40:
    bad.append("the Submit button's text does not change after the tap: %s" % (at(name(1200), 175, 532),))
last = name(1380)
if not near(at(last, 10, 10), sky) or not gold(at(last, 650, 148)) or not green(at(last, 380, 512)):
    bad.append("%s is not the title: %s %s %s" % (last, at(last, 10, 10), at(last, 650, 148), at(last, 380, 512)))
for why in bad:
    print(why)
sys.exit(1 if bad else 0)
PY
  fail "the title, the loading screen, the level, the pause and the results in the frames"
# The Start tap at frame 75 (2.5 s at 30 frames a second), the Continue at
# 190 (6.3 s), the pause at 345 (11.5 s), the Resume at 400 (13.3 s), the
# Submit at 1150 (38.3 s) and the results' Continue at 1210 (40.3 s) click
# (2500 Hz) once each (real-time pacing may run late on a busy machine);
# the later loading Continue taps find no button. (The results' stamps, at
# 3150 Hz, stay below the clicks' threshold of 0.1.) The playable level's
# windmill creaks (1760 Hz) once a turn of its sails, a turn every 2 s of
# game time: its creaks between the level's coming in (a second after the
# Continue click) and the pause click are 2 s apart.
python3 - "$here/../Game/game_audio.py" "$work/title/audio.wav" <<'PY' || fail "the taps' clicks and the windmill in the run's sound"
import subprocess, sys
def bursts(hz, threshold="0.02"):
    return [float(t) for t in subprocess.check_output(
        [sys.executable, sys.argv[1], sys.argv[2], "bursts", hz, threshold, "0.5"], text=True).split()]
clicks = bursts("2500", "0.1")
want = (2.5, 6.33, 11.5, 13.33, 38.33, 40.33)
# Pacing never runs early; on a busy machine its frames run long, so every
# time and every gap may stretch.
gaps = [b - a for a, b in zip(clicks, clicks[1:])]
ok = (len(clicks) == 6 and all(w - 0.2 <= s <= w * 1.6 + 1.0 for s, w in zip(clicks, want)) and
      all(g >= 0.9 * (b - a) for g, a, b in zip(gaps, want, want[1:])))
if not ok:
    print("clicks at", clicks)
else:
    creaks = bursts("1760")
    walk = [t for t in creaks if clicks[1] + 1.2 <= t <= clicks[2] - 0.1]
    gaps = [b - a for a, b in zip(walk, walk[1:])]
    ok = len(walk) >= 2 and all(1.8 <= gap <= 2.4 for gap in gaps)
    if not ok:
        print("creaks at", creaks, "the level in from", clicks[1] + 1.2, "the pause at", clicks[2])
sys.exit(0 if ok else 1)
PY

# The demo, through the same command.
status=0
OVANA_SKIP_BUILD=1 OVANA_BUILD_DIR="$build" OVANA_RUN_DIR="$work/demo" "$root/tools/run-player.sh" \
  --data "$build/DemoData" --frames 30 >"$work/demo-console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the run command on the demo exits $status"
grep -q 'Loading .*/DemoData/Data/Managed/DemoScripts.dll' "$work/demo/player.log" || fail "--data build/DemoData does not play the demo"
[ -f "$work/demo/frames/frame-00001.png" ] || fail "the demo run writes no first frame"

[ "$failures" -eq 0 ] || { tail -n 20 "$work/title-console.txt"; exit 1; }
echo "ok   run command"
