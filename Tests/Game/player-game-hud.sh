#!/usr/bin/env bash
# The HUD and the fades in the player, in the builder's test scenes (level 0
# replaced, GameProbes.dll beside the game's image), read from the probe
# lines and the captured frames: the progress bar before and after the
# spawn, its marker at levelProgress 1 and 0, the rage meter's shows, glow,
# fill and scroll, the score's texts and caption, the HUD switch off; the
# same HUD on the OpenGL ES 1.1 device against the programs' frames; the
# HUD without a spawner; the camera fade's timings and its two viewports,
# the renderer fades, the fades on the OpenGL ES 1.1 device; and fade
# shader texts the parser refuses.
# Usage: player-game-hud.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror'
. "$here/game-scene-kit.sh"
use_named_scenes_at_fixed_frames
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }
pixels() { python3 - "$here/../Classes" "$@"; }

# ---- The HUD ----
scene hud
run hud 1200 --capture "$work/hud/frames" --capture-every 1
finished hud
no_exception hud
expect_rows <<'ROWS'
before the spawn: progress, fill property, mover=0, 0, none|before the spawn the progress is 0 and the giant's fields stay empty
the bar's material is a copy of the shared one=True|the bar draws through its own copy of the fill material
after the spawn: the bar's mover is the spawned giant's=True|the bar hears of the spawn and takes the giant's mover
after the spawn: the meter's relay is the spawned giant's=True|the meter takes the giant's relay
levelProgress 1: progress, fill property=1, 0.95|at levelProgress 1 the fill property is 0.95
levelProgress 1: the marker's centre y from the track's top, its height=0, 308|at 1 the marker's centre is on the track's top edge
levelProgress 0: progress, fill property=0, 0|at 0 the fill property is 0
levelProgress 0: the marker's centre y from the track's top, its height=308, 308|at 0 the marker's centre is on the track's bottom edge
levelProgress 0.5: the marker's centre y from the track's top, its height=154, 308|half-way: the marker half-way up
the shared fill material's fill property=0|the shared fill material is left unchanged
score 0: the labels drawn=SCORE / 0|the caption and a score of 0
score 999: the labels drawn=SCORE / 999|999 without a separator
score 1000: the labels drawn=SCORE / 1,000|1000 with the separator before the three zeros
score 1234567: the labels drawn=SCORE / 1234,567|1234567 with one separator, before the last three digits
the caption's text from the table=SCORE|the caption is the text table's
two gains 1 s apart: the lowest alpha between=1|two gains 1 s apart: never at 0 in between
full: alpha after 3 s, the pulse follows the 0.4 s ping-pong, its range=1, True, 0 1|full: the meter stays and the glow pulses over 0.4 s
full: the glow drawn=True|full: the glow is drawn
ended in the fade-in: alpha reached, the highest after, falling, seconds to 0=0.3333, 0.3333, True, 0.3|rage ending in the fade-in fades out from the alpha reached over 0.3 s
a gain of 10 through the relay: alpha, fill=1, 0.1|a gain through the relay shows the meter and fills a tenth
fraction 1: fill, fill property=1, 0|a full relay: fill 1, fill property 0
fraction 0 after 1 s: fill=0.5|from 1 to 0 the fill falls by 0.5 a second
the effect's offset over 1 s at time scale 1, then 0.5=-2, -1, x 0|the effect scrolls -2 in y per scaled second
the effect material's alpha follows the meter=True|the effect material takes the meter's alpha
showHud off: bar frame, marker, score labels, rage bar drawn=False, False, 0, True|with showHud off the bar and the score are not drawn, the meter is
the bar destroyed: its copy gone, the shared material there=True, True|the copy dies with the bar, the shared material stays
ROWS
# Timings at 0.02 s a frame: a frame late at most.
within() { local got; got=$(value "$1"); grep -qxF -- "$got" <<<"$(tr ' ' '\n' <<<"$2" | tr '/' ' ')" || fail "$1: $got, not one of $2"; }
within "one gain: seconds to alpha 1, to the fade out, to alpha 0" "0.3,/2.3,/2.6 0.3,/2.32,/2.6 0.3,/2.32,/2.62 0.3,/2.3,/2.62"
within "two gains 1 s apart: from the second, seconds to the fade out, to alpha 0" "2.32,/2.62 2.34,/2.62 2.32,/2.64 2.34,/2.64"
within "rage ended: pulse, seconds to alpha 0" "0,/0.3 0,/0.32"
within "fraction 0: seconds to fill 0" "2 2.02"
# The marker on the track's top edge at 1, on its bottom edge at 0; with
# showHud off neither bar nor score, the meter's bar drawn; on again, the bar.
pixels "$work/hud/frames" "$(value "levelProgress 1 in frame")" "$(value "levelProgress 0 in frame")" \
  "$(value "showHud off in frame")" "$(value "showHud on in frame")" <<'PY' || fail "the HUD's frames"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

def at(frame, x, y):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], int(frame)))
    return tuple(rows[y][4 * x:4 * x + 3])

white = lambda c: min(c) > 230
sky = lambda c: c[2] > c[0] + 60 and c[2] > 180
crimson = lambda c: c[0] > 120 and c[1] < 50 and c[2] < 50
top, bottom, off, on = sys.argv[3:7]
checks = [
    ("the marker at the top edge at 1", white(at(top, 40, 166))),
    ("no marker at the bottom edge at 1", not white(at(top, 40, 474))),
    ("the marker at the bottom edge at 0", white(at(bottom, 40, 474))),
    ("no marker at the top edge at 0", not white(at(bottom, 40, 166))),
    ("no bar with showHud off", sky(at(off, 40, 320))),
    ("no score with showHud off", all(sky(at(off, x, 60)) for x in range(460, 500, 4))),
    ("the meter's bar with showHud off", crimson(at(off, 898, 300))),
    ("the bar with showHud on", not sky(at(on, 40, 320))),
]
bad = [name for name, ok in checks if not ok]
if bad:
    print("; ".join(bad))
    sys.exit(1)
PY

# ---- The HUD on the OpenGL ES 1.1 device ----
# Its fixed-function sub-shaders stand in: no shader unsupported, no
# magenta, and the bar and the meter (fills at 1, 0, 0.5 and while the
# meter shows, fills and fades) as the programs draw them, but for the
# fill's edge.
run hud 1200 --gfx gles1 --capture "$work/hud/frames-es1" --capture-every 1
finished hud-es1
grep -a "^Unsupported:" <<<"$output" && fail "ES 1.1: a shader the HUD uses is unsupported"
pixels "$work/hud/frames-es1" "$work/hud/frames" "$(value "levelProgress 1 in frame")" \
  "$(value "levelProgress 0 in frame")" "$(value "levelProgress 0.5 in frame")" <<'PY' || fail "the HUD's frames on ES 1.1"
import operator
import re
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

es1, es2 = sys.argv[2:4]
frames = sorted(set(int(f) for f in sys.argv[4:7]) | set(range(75, 976, 75)))
regions = [("the progress bar", 20, 60), ("the rage meter and its flame", 820, 945)]
magenta_pixel = re.compile(rb"[\xf1-\xff][\x00-\x0e][\xf1-\xff].", re.S)

def load(folder, frame):
    return read_rgba("%s/frame-%05d.png" % (folder, frame))[2]

def magenta(rows):
    return sum(1 for row in rows for m in magenta_pixel.finditer(row) if m.start() % 4 == 0)

# The rows of the region where a channel differs by more than 8.
def rows_off(one, two, x0, x1):
    return [y for y in range(150, 480)
            if max(map(abs, map(operator.sub, one[y][4 * x0:4 * x1], two[y][4 * x0:4 * x1]))) > 8]

bad = []
for frame in frames:
    one, two = load(es1, frame), load(es2, frame)
    count = magenta(one)
    if count:
        bad.append("frame %d: %d magenta pixels" % (frame, count))
    for name, x0, x1 in regions:
        off = rows_off(one, two, x0, x1)
        if len(off) > 2 or (off and off[-1] - off[0] > 1):
            bad.append("frame %d, %s: rows off %s" % (frame, name, off[:8]))
if bad:
    print("; ".join(bad[:10]))
    sys.exit(1)
PY

# ---- The HUD without a spawner ----
scene hud-without-spawner
run hud-without-spawner 20
finished hud-without-spawner
expect_rows <<'ROWS'
without a spawner: bar frame, marker, rage bar, score labels drawn=True, True, True, True|a missing spawner: the rest still draws
without a spawner: progress, mover, relay=0, none, none|and the giant's fields stay empty
ROWS
[ "$(grep -ac "^NullReferenceException" <<<"$output")" = 2 ] ||
  fail "no spawner: not two null-reference failures at start (the bar's and the meter's)"
grep -aA1 "^NullReferenceException" <<<"$output" | grep -aq "LevelProgressBar.Start" ||
  fail "no spawner: the bar's null reference is not logged at its start"

# ---- The playable level's HUD ----
scene hud-level
run hud-level 900 --capture "$work/hud-level/frames" --capture-every 5
finished hud-level
no_exception hud-level
expect_rows <<'ROWS'
after a strike: score above 0=True|the score rises after a hit
after a grab: the meter shown, its fill above 0=True, True|the rage meter shows after a grab
the marker climbed with the walk=True|the marker climbs with the walk
ROWS
early=$(sed -n 's/^probe early walk: progress, score, meter alpha in frame \([0-9]*\)=.*/\1/p' <<<"$output")
# The marker higher at each state, the score's digits changed after the
# strike, the meter's crimson bar only after the grab.
pixels "$work/hud-level/frames" "${early:-0}" "$(value "after a strike: in frame")" "$(value "after a grab: in frame")" <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

# The captured frame at or just before the one logged (every fifth is kept).
def frame(number):
    return read_rgba("%s/frame-%05d.png" % (sys.argv[2], int(number) - int(number) % 5))[2]

def marker_row(rows):
    white = [y for y in range(150, 490) if min(rows[y][4 * 40:4 * 40 + 3]) > 230]
    return sum(white) / len(white) if white else None

def score_pixels(rows):
    return [tuple(rows[y][4 * x:4 * x + 3]) for y in range(40, 80, 2) for x in range(440, 520, 2)]

crimson = lambda rows: (lambda c: c[0] > 120 and c[1] < 50 and c[2] < 50)(rows[300][4 * 898:4 * 898 + 3])
early, struck, grabbed = (frame(n) for n in sys.argv[3:6])
heights = [marker_row(rows) for rows in (early, struck, grabbed)]
checks = [
    ("the marker climbs %s" % heights, None not in heights and heights[0] > heights[1] > heights[2]),
    ("the score's digits change after the strike", score_pixels(early) != score_pixels(struck)),
    ("no meter before the grab", not crimson(early) and not crimson(struck)),
    ("the meter after the grab", crimson(grabbed)),
]
bad = [name for name, ok in checks if not ok]
if bad:
    print("; ".join(bad))
    sys.exit(1)
PY
  fail "the level's HUD frames"

# ---- The fades ----
scene fades
run fades 400 --capture "$work/fades/frames" --capture-every 1
finished fades
no_exception fades
expect_rows <<'ROWS'
FadeIn (1) after it: alpha, enabled=0, False|a FadeIn (1) after it ends disabled
FadeOut (0): alpha at once, any NaN, alpha at the end=1, False, 1|a fade over 0 s takes its end value at once, never NaN
the fader's object=Camera Fader|the fader's object has its name
FadeOut (1): alpha half-way below the linear 0.5, at the end below 0.05=True, True|FadeOut falls faster than linearly
FadeOut (1): the materials' own colours=(0.9, 0.1, 0.1) (0.1, 0.2, 0.9)|each material keeps its own red, green and blue
FadeOutWithShader: every material on the fade shader, its name=True, Game/Fade|FadeOutWithShader switches to the fade shader
FadeOutWithMaterial: the replacement's shader, the main texture kept=Game/Fade, True|FadeOutWithMaterial keeps the main texture
a renderer destroyed mid-fade: frames from the destroy to the fade's end=2|a renderer destroyed mid-fade: the fade stops at the next frame
ROWS
# A little after 1 real second (the frame before the fade and the one after it), whatever the time scale.
within "FadeOut (1) at time scale 1: real seconds, alpha, enabled" "1.04,/1,/True 1.06,/1,/True"
within "FadeOut (1) at time scale 0: real seconds, alpha, enabled" "1.04,/1,/True 1.06,/1,/True"
# The left camera tinted magenta, the right one (its mask holds the excluded layer) not.
pixels "$work/fades/frames" "$(value "magenta fade in frame")" "$(value "cleared fade in frame")" <<'PY' || fail "the fade's viewports"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

def at(frame, x, y):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], int(frame)))
    return tuple(rows[y][4 * x:4 * x + 3])

tinted, cleared = sys.argv[3:5]
magenta = lambda c: c[0] > 240 and c[1] < 15 and c[2] > 240
sky = lambda c: c[2] > c[0] + 60 and c[2] > 180
points = [(60, 60), (240, 320), (400, 600)]
left = all(magenta(at(tinted, x, y)) for x, y in points)
right = all(not magenta(at(tinted, x + 480, y)) for x, y in points) and sky(at(tinted, 520, 60))
after = sky(at(cleared, 60, 60))
if not (left and right and after):
    print("left tinted %s, right untinted %s, clear afterwards %s" % (left, right, after))
    sys.exit(1)
PY

# The fades on the OpenGL ES 1.1 device: no shader unsupported, the probe's
# lines as on the programs' device (but the real-time ones, which may land
# a frame apart), and its frames within the two lightings' difference of
# the programs' (a fade missing or drawn in the stand-in's colour is far off).
es2_probes=$(grep -a "^probe " <<<"$output" | grep -v "real seconds")
run fades 400 --gfx gles1 --capture "$work/fades/frames-es1" --capture-every 1
finished fades-es1
grep -a "^Unsupported:" <<<"$output" && fail "ES 1.1: a fade's shader is unsupported"
[ "$(grep -a "^probe " <<<"$output" | grep -v "real seconds")" = "$es2_probes" ] ||
  fail "ES 1.1: the fades' probe lines differ from the programs' device's"
pixels "$work/fades/frames-es1" "$work/fades/frames" "$(value "magenta fade in frame")" \
  "$(value "cases done in frame")" <<'PY' || fail "the fades' frames on ES 1.1"
import operator
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

es1, es2, tinted, done = sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
bad = []
for frame in sorted({tinted, tinted + 1} | set(range(2, done, 30))):
    one = read_rgba("%s/frame-%05d.png" % (es1, frame))[2]
    two = read_rgba("%s/frame-%05d.png" % (es2, frame))[2]
    worst = max(max(map(abs, map(operator.sub, one[y], two[y]))) for y in range(0, len(one), 2))
    if worst > 32:
        bad.append("frame %d: off by %d" % (frame, worst))
if bad:
    print("; ".join(bad))
    sys.exit(1)
PY

scene fades-bad-shader
run fades-bad-shader 60
finished fades-bad-shader
no_exception fades-bad-shader
expect "probe broken fade shaders: camera alpha, fading, a renderer material's alpha=1, False, True" \
  "shader texts the parser refuses: both fades still run to their ends"
expect "Unsupported: Broken" "a refused fade shader text is logged"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "the HUD and the fades hold"
