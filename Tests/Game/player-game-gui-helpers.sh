#!/usr/bin/env bash
# The interface's helpers in the player, in the builder's test scenes (level
# 0 replaced, GameProbes.dll beside the game's image), frames of 0.02 s on
# both clocks: the texture helpers (the shared white texture, a clamped
# texture sampled at a rectangle's corners, a material's colour, a filled
# rectangle captured); the scaled, shadowed labels at three screen widths;
# the screen fader's timings at time scales 1 and 0 and over a level load,
# and its overlay over a GUI just under it (captured); the rectangle
# animator, across a reload of its level; and the world labels (captured),
# with the playable level's spawner.
# Usage: player-game-gui-helpers.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror'
. "$here/game-scene-kit.sh"
# scene <name> <test scene>: a game folder of that test scene.
scene() { build_scene "$1" --test-scene "$2"; }
# run <name> <player options...>: at 0.02 s a frame on both clocks.
run() {
  local name=$1
  shift
  run_player "$name" --frame-time 0.02 "$@"
}
# Every "probe ROW|WHY" line of standard input is expected.
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }

# ---- The texture helpers ----
scene textures texture-helpers
run textures --frames 5 --capture "$work/textures/frames" --capture-every 5
[ "$status" -eq 0 ] || fail "texture-helpers: exit $status"
expect_rows <<'ROWS'
white twice is one texture=True|two reads of the white texture give one texture
white size=1x1|the white texture is 1 x 1
white texel=(1, 1, 1, 1)|its texel is white
clear texel=(0, 0, 0, 0)|the clear texture's texel is transparent
white after its destruction is new=True|after its destruction the next read makes a new texture
the new white texel=(1, 1, 1, 1)|the new one is white
sample at the top-left corner=(0, 0, 1, 1)|the rectangle's top-left corner samples (0, 1): the top-left texel of a clamped 2 x 2
sample at the bottom-right corner=(0, 1, 0, 1)|the bottom-right corner samples (1, 0): the bottom-right texel
colour of neither=(0, 0, 0, 0)|a material with neither colour property gives (0, 0, 0, 0)
colour of the first=(0.25, 0.5, 0.75, 1)|the first colour property comes first
colour of the second=(0.5, 0.25, 1, 0.5)|the second colour property when the first is missing
set on neither=(0, 0, 0, 0)|setting on neither changes nothing
set on the first, its second=(0.1, 0.2, 0.3, 0.4) (1, 0, 0, 1)|setting writes the first property only
set on the second=(0.1, 0.2, 0.3, 0.4)|setting writes the second when the first is missing
GUI colour after DrawRect in frame 5=(0.2, 0.4, 0.6, 0.8)|DrawRect leaves the GUI colour as it was
ROWS
no_exception texture-helpers
# The rectangle filled in red over the grey background, whatever the GUI colour was.
python3 - "$here/../Classes" "$work/textures/frames/frame-00005.png" <<'PY' || fail "the rectangle DrawRect fills"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def at(x, y):
    return tuple(rows[y][x * 4:x * 4 + 3])
cases = [((100, 100), (255, 0, 0)), ((299, 199), (255, 0, 0)), ((200, 150), (255, 0, 0)),
         ((99, 150), (51, 51, 51)), ((300, 150), (51, 51, 51)), ((200, 99), (51, 51, 51)), ((200, 200), (51, 51, 51))]
bad = [(p, at(*p), want) for p, want in cases if at(*p) != want]
for p, got, want in bad:
    print(p, got, "expected", want)
sys.exit(0 if not bad else 1)
PY

# ---- The scaled, shadowed labels at three widths ----
scene scaled scaled-gui
for size in 950x640:1:20:15:25 1900x1280:2:40:30:50 475x320:0.5:10:8:12; do
  IFS=: read -r screen scale twenty fifteen twentyfive <<<"$size"
  run scaled --frames 3 --screen "$screen"
  [ "$status" -eq 0 ] || fail "scaled-gui at $screen: exit $status"
  expect "probe screen width=${screen%x*}" "the screen at $screen"
  for pair in 20:$twenty 15:$fifteen 25:$twentyfive; do
    six="${pair#*:} ${pair#*:} ${pair#*:} ${pair#*:} ${pair#*:} ${pair#*:}"
    expect "probe size ${pair%:*} draws at=$six" "at $screen a size of ${pair%:*} draws its six copies at ${pair#*:}"
    expect "probe size ${pair%:*} after=${pair%:*}" "at $screen the size ${pair%:*} is restored"
  done
  expect "probe GUI colour after=(1, 1, 1, 0.6)" "at $screen the GUI colour is restored"
  expect "probe style size after=20" "at $screen the shadowed style's size is restored"
  no_exception "scaled-gui at $screen"
  [ "$screen" = 950x640 ] || continue
  # At scaled size 20 under the GUI colour (1, 1, 1, 0.6): five copies, then the text.
  expect_rows <<'ROWS'
draw 0=(1, 1.4) (0, 0, 0, 0.3) 20 True|the first copy: (1, 1.4) in black at half the alpha
draw 1=(0, 1.4) (0, 0, 0, 0.3) 20 True|the second copy: (0, 1.4)
draw 2=(0.6, 0.6) (0, 0, 0, 0.3) 20 True|the third copy: (0.6, 0.6)
draw 3=(1, 1) (0, 0, 0, 0.3) 20 True|the fourth copy: (1, 1)
draw 4=(1, 1.4) (0, 0, 0, 0.3) 20 True|the fifth copy: (1, 1.4) again
draw 5=(0, 0) (1, 1, 1, 0.6) 20 True|the text last, unmoved, in the GUI colour
ROWS
  grep -aq "^probe draw 6=" <<<"$output" && fail "more than six draws"
done

# ---- The screen fader: timings, its one object, a fade over a level load ----
scene fader screen-fader
run fader --frames 400
[ "$status" -eq 0 ] || fail "screen-fader: exit $status"
expect_rows <<'ROWS'
faders before the first call=0|no fader before the first call
after SetBlack alpha and enabled=1 True|SetBlack makes it opaque and enabled in the call
faded in, enabled=False|faded in, it is disabled
after Fade(0.5, 0) alpha and enabled=0.5 True|Fade(0.5, 0) leaves it half black and enabled
half black draws the overlay=True|half black, the overlay is drawn
after SetClear alpha and enabled=0 False|SetClear disables it in the call
overlay draws in 5 frames after SetClear=0|the clear fader draws nothing
faders after the calls=1|every call reuses one fader
faders after the load=1|still one fader after LoadLevel
the fader after the load is the one before=True|the fader survives the load
the fader's object=Screen Fader|the fader's object name
done=True|the fader's steps ran to the end
ROWS
no_exception screen-fader
sed -n 's/^probe fade //p' <<<"$output" >"$work/fader.rows"
sed -n 's/^probe fade over the load //p' <<<"$output" >"$work/fader-load.rows"
python3 - "$work/fader.rows" "$work/fader-load.rows" <<'PY' || fail "the fader's curves"
import sys
curves = {}
for line in open(sys.argv[1]):
    if line.startswith("over the load"):
        continue
    name, rest = line.split(" ", 1)
    t, alpha = rest.strip().split("=")
    curves.setdefault(name, []).append((float(t), float(alpha)))
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
# SetBlack then FadeIn () in one frame: 1 to 0 over 0.3 s of real time, linearly.
fade_in = curves["in"]
check(fade_in[0] == (0.0, 1.0), "the fade in starts at 1 in the call: %s" % (fade_in[0],))
check(all(abs(a - max(0.0, 1 - t / 0.3)) < 0.002 for t, a in fade_in), "the fade in is 1 - t / 0.3")
check(abs(fade_in[-1][0] - 0.3) < 1e-3 and fade_in[-1][1] == 0, "the fade in reaches 0 at 0.3 s: %s" % (fade_in[-1],))
# FadeOut (2) cut at 1 s by FadeIn (1), at time scales 1 and 0.
for scale in ("1", "0"):
    out, back = curves["cut" + scale], curves["cut" + scale + "-in"]
    check(all(abs(a - t / 2) < 0.002 for t, a in out), "scale %s: the fade out rises t / 2" % scale)
    check(abs(back[0][0] - 1) < 1e-3 and abs(back[0][1] - 0.5) <= 0.02, "scale %s: the fade in starts at 0.5: %s" % (scale, back[0]))
    check(all(b[1] <= a[1] for a, b in zip(back, back[1:])), "scale %s: the first fade sets nothing more" % scale)
    check(abs(back[-1][0] - 2) < 1e-3 and back[-1][1] == 0, "scale %s: at 0 one second after the cut: %s" % (scale, back[-1]))
# A fade begun before a load of level 0 anew goes on in the new level to its
# end (the playable level's flow covers the screen at its start itself).
load = [line.strip().split("=") for line in open(sys.argv[2])]
rows = [(float(t), float(v.split()[0]), v.split()[2]) for t, v in load]
check(rows and rows[-1][1] == 1 and abs(rows[-1][0] - 0.5) < 1e-3, "the fade over the load ends at 1 after 0.5 s")
check(all(abs(a - t / 0.5) < 0.002 and level == "0" for t, a, level in rows), "the fade over the load rises t / 0.5 in the new level")
for why in bad:
    print(why)
sys.exit(1 if bad else 0)
PY
expect "probe cut1 reached 0 after the cut=1" "the cut fade reaches 0 a second after the cut"
expect "probe cut0 reached 0 after the cut=1" "at time scale 0 the same"

# The overlay over a green GUI at depth -999: half black in frame 10, black
# in frame 20 to every edge, clear in frame 30.
scene overlay screen-fader-overlay
run overlay --frames 30 --capture "$work/overlay/frames" --capture-every 10
[ "$status" -eq 0 ] || fail "screen-fader-overlay: exit $status"
expect "probe overlay rect in frame 10=(-10, -10, 980, 660)" "the overlay covers (-10, -10, W + 20, H + 20)"
expect "probe the fader=Placed Fader" "a fader placed in the scene is the singleton"
expect "probe faders=1" "no second fader beside the placed one"
no_exception screen-fader-overlay
python3 - "$here/../Classes" "$work/overlay/frames" <<'PY' || fail "the fader's overlay in the frames"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
bad = []
for frame, want in ((10, (0, 128, 0)), (20, (0, 0, 0)), (30, (0, 255, 0))):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1), (width // 2, height // 2)):
        got = tuple(rows[y][x * 4:x * 4 + 3])
        if any(abs(g - w) > 1 for g, w in zip(got, want)):
            bad.append("frame %d at (%d, %d): %s, expected %s" % (frame, x, y, got, want))
for why in bad:
    print(why)
sys.exit(1 if bad else 0)
PY

# ---- The rectangle animator on a 480 x 320 screen ----
scene moves rect-animation
run moves --frames 300 --screen 480x320
[ "$status" -eq 0 ] || fail "rect-animation: exit $status"
expect_rows <<'ROWS'
screen=480x320|the screen is 480 x 320
animator=Placed Animator|the animator placed in the scene is the singleton
animator twice is one=True|two reads give one animator
linear at scale 1 in the call=(0, 100, 200, 80)|a linear move starts where the element stands
linear at scale 1 after 0.5=(50, 100, 200, 80)|x is 50 half a second into a 1 s move from 0 to 100
linear at scale 1 ended after 1=(100, 100, 200, 80)|x is exactly 100 after 1 s, the size kept
linear at scale 0 after 0.5=(50, 100, 200, 80)|at time scale 0 the same half way
linear at scale 0 ended after 1=(100, 100, 200, 80)|at time scale 0 the move ends in 1 s of real time
two moves, the longer second=(20, 200, 60, 40)|two moves begun in one frame: the later-ending target wins
two moves, the longer first=(20, 200, 60, 40)|the later-ending target wins in either order
PlaceAtHeight(drop, 0.5)=(40, 160, 100, 30)|PlaceAtHeight (id, 0.5) at height 320 sets y 160
duration 0 in the call=(7, 9, 100, 30) handle False|duration 0 jumps to the target inside Animate
duration -1 in the call=(11, 13, 100, 30)|a negative duration jumps too
unknown id handle=False|a move of an unknown id ends at its first step
unknown id moved nothing=True|a move of an unknown id moves nothing
after the reload, panel=(250, 30, 200, 80)|a move goes on over the reload on the new scene's element
after the reload, runtime registered=False|the element made at run time is gone after the reload
after the reload, the animator is the one before=True|the animator survives the reload
done=True|the animator's steps ran to the end
ROWS
[ "$(grep -acxF "InterfaceException: InterfaceManager: no element has the id 'nobody'" <<<"$output")" = 1 ] ||
  fail "the unknown id's lookup error is not logged once"
[ "$(grep -acxF "InterfaceException: InterfaceManager: no element has the id 'runtime'" <<<"$output")" = 1 ] ||
  fail "the move whose id is missing after the reload does not log the lookup error once"
grep -a "^[A-Za-z.]*Exception" <<<"$output" | grep -avF "InterfaceException: InterfaceManager: no element has the id '" |
  grep -aq . && fail "rect-animation raised more than the lookup errors"

# ---- The world labels ----
scene labels world-labels
run labels --frames 560 --capture "$work/labels/frames" --capture-every 10
[ "$status" -eq 0 ] || fail "world-labels: exit $status"
expect_rows <<'ROWS'
label size element=True|level 0's interface holds the label-size element
(0, 0.5, 0) projects into the upper half=True|the point projects into the upper half of the view
rise at scale 1 in the call=0 0.8|a label starts unrisen at alpha 0.8
rise at scale 1 last seen=1.5 s rise -148 alpha 0.0107|at -100 a second a label is about 150 pixels higher near its end, alpha near 0
rise at scale 1 gone after=1.52|the label is destroyed after its 1.5 s
rise at scale 0 last seen=1.5 s rise -148 alpha 0.0107|at time scale 0 the same rise and fade
rise at scale 0 gone after=1.52|at time scale 0 the label is destroyed after 1.5 s of real time
caption below the main line by=38.4 of 640|the caption sits 0.05 x H x the font scale (1.2) lower
caption x is the main line's=True|the caption is centred under the main line
untinted caption shares its holder's style=True|an untinted caption draws in its prefab's style
untinted caption colour is its prefab's=True|an untinted caption keeps its prefab's colour
main line colour=(0.2, 0.4, 1, 1)|the main line takes the given colour
main line has a style of its own=True|a coloured label draws in a copy of the style
tinted caption colour=(0.2, 0.4, 1, 1)|a tinted caption takes the given colour
the prefabs' styles after coloured labels=True|a coloured label leaves the holder's style untouched
an uncoloured label's colour is its holder's=True|a label without colour keeps the holder's colour
labels after 1.6 s=0|the labels are gone after their 1.5 s
hidden: draws=0|with showHud off nothing is drawn
hidden: gone after=1.52|with showHud off the label still expires
labels before the spawner's end=3|three labels live
labels after the spawner's end=0|a spawner destroyed mid-life takes its labels with it
level 1 spawner=True|the playable level holds the world labels' spawner
level 1 prefab World Label Caption=True True True World Label Caption 18 False|the caption prefab: a WorldLabel with its StyleHolder, inactive
level 1 prefab World Label Text=True True True World Label Text 28 False|the text prefab: a WorldLabel with its StyleHolder, inactive
done=True|the labels' steps ran to the end
ROWS
no_exception world-labels
# The label over a point in the upper half of the view is drawn there: its
# green text and shadow lie in the upper half, around the middle column.
python3 - "$here/../Classes" "$work/labels/frames/frame-00010.png" <<'PY' || fail "the label is not drawn in the upper half"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
green = [(x, y) for y in range(height) for x in range(width)
         if rows[y][4 * x + 1] > 150 and rows[y][4 * x] < 100 and rows[y][4 * x + 2] < 100]
shadow = [(x, y) for y in range(height) for x in range(width) if max(rows[y][4 * x:4 * x + 3]) < 40]
ok = len(green) > 100 and len(shadow) > 50
ok = ok and all(y < height // 2 for _, y in green + shadow)
ok = ok and all(abs(x - width // 2) < 100 for x, _ in green)
if not ok:
    print("green", len(green), green and (min(green, key=lambda p: p[1]), max(green, key=lambda p: p[1])),
          "shadow", len(shadow))
sys.exit(0 if ok else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   game interface helpers"
