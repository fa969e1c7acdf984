#!/usr/bin/env bash
# The segment markers, the point spawner, the shake trigger and the minor
# GUI utilities in the player, in the builder's test scenes, read from their
# probe and case lines and from a captured frame: which end of a marker lies
# ahead and its arrows through the gizmo-line seam; clones at the spawner's
# points; the trigger's shake of the camera; the cropped texture drawer's
# windows and the skin it prepares; the toggle source's number; the
# triggers without their targets; and the playable level's bell tower,
# whose swings shake the camera and puff dust.
# Usage: player-game-markers.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|^case \|Exception\|rror\|arning'
. "$here/game-scene-kit.sh"

# ---- Segment markers, the point spawner and the shake trigger ----
scene markers --test-scene segment-markers
run markers --frames 70 --frame-time 0.005
[ "$status" -eq 0 ] || fail "segment-markers: exit $status"
expect_rows <<'ROWS'
case IsForward A z 5, B z 2=True|end A ahead of end B
case IsForward A z 2, B z 5=False|swapped ends
case IsForward A and B at z 3=True|equal z counts as forward
case IsForward turned 180, A z 5, B z 2=False|a reference turned about y inverts the answer
case IsForward turned 180, A z 2, B z 5=True|a reference turned about y inverts the answer
case IsForward A z not a number=True|a coordinate that is not a number answers true
case IsForward B z not a number=True|a coordinate that is not a number answers true
probe GetEndA of (3, 7, 4), reference at height 1=(3, 1, 4)|an end at the reference's height
probe GetEndB of (-5, -2, 8), reference at height 1=(-5, 1, 8)|the other end at the reference's height
probe OnDrawGizmos lines=8|two arrows of four edges
probe OnDrawGizmos end A colour=(1, 1, 1, 0.6)|end A behind: the plain colour, alpha 0.6
probe OnDrawGizmos end B colour=(0.5, 0.5, 1, 0.6)|end B ahead: the highlight colour, alpha 0.6
probe OnDrawGizmos end A starts at=(2, 1, 1)|end A's arrow starts at GetEndA
probe OnDrawGizmos end A points along=(0, 0, 1)|along end A's up, tipped to +z
probe OnDrawGizmos end A size=2|size 2
probe OnDrawGizmos end B starts at=(-3, 1, 6)|end B's arrow starts at GetEndB
probe OnDrawGizmos end B points along=(1, 0, 0)|along end B's flattened up
probe OnDrawGizmos end B size=2|size 2
probe OnDrawGizmosSelected lines=8|the selected-object message draws the same arrows
probe OnDrawGizmosSelected end A colour=(1, 1, 1, 1)|alpha 1 when selected
probe OnDrawGizmosSelected end B colour=(0.5, 0.5, 1, 1)|alpha 1 when selected
probe OnDrawGizmosSelected end B starts at=(-3, 1, 6)|the same arrow when selected
probe SpawnFirst clone at=(1, 2, 3) turned 90|a clone at the first point's position and rotation
probe SpawnSecond clone at=(-4, 0, 6) turned 330|a clone at the second point's position and rotation
probe clones after two SpawnFirst and one SpawnSecond=2 1|clones are not kept: two calls, two clones
probe shake trigger defaults=0.4 0.1 5|strength 0.4, duration 0.1 s, count 5
probe shake trigger took the camera's effect=True|at start it takes the tagged camera's shake effect
probe shake within 0.7 x 0.4 falling to 0=True|strength 0.4
probe shake largest over 0.2=True|strength 0.4, not the effect's own default
probe shake sign changes at least 8=True|five periods
probe shake frames after, displaced among them=True 0|back at rest after 0.1 s
ROWS
grep -aqE "^probe shake frames during, at rest among them=(19|20|21) 0$" <<<"$output" ||
  fail "the camera is not displaced through the shake's 0.1 s: $(grep -a 'shake frames during' <<<"$output")"
no_exception "segment-markers"

# ---- The cropped texture drawer and the toggle source ----
scene cropped --test-scene cropped-texture
run cropped --frames 3 --frame-time 0.02 --capture "$work/cropped/frames"
[ "$status" -eq 0 ] || fail "cropped-texture: exit $status"
expect_rows <<'ROWS'
probe the prepared skin is the current skin itself=True|the drawer prepares the current skin, not a copy
probe vertical scrollbar styles are the empty style=True|afterwards the skin's vertical scrollbar styles are the empty style
probe custom styles=Cropped Window, Cropped Picture, Cropped Frame|three custom styles of the game's names
probe a custom style is no shared empty style=True|the custom styles are copies
probe toggle Value when on=1|Value is 1 while IsOn is true
probe toggle Value when off=0|Value is 0 while IsOn is false
ROWS
no_exception "cropped-texture"
python3 - "$here/../Classes" "$work/cropped/frames/frame-00003.png" <<'PY' || fail "the cropped texture drawer's frame"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def px(x, y):
    r = rows[y]
    return tuple(r[4 * x:4 * x + 3])
def near(c, e):
    return all(abs(a - b) <= 40 for a, b in zip(c, e))
R, G, B, Y, K = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 0, 0)
stripes = [R, G, B, Y]
bad = []
def expect(what, x, y, colour):
    c = px(x, y)
    if not near(c, colour):
        bad.append("%s at (%d, %d): %s, not %s" % (what, x, y, c, colour))
# Right 0.25 over (0, 0, 100, 20): the window (75, 0, 25, 20) holds the right quarter.
for x in (5, 30, 55, 70):
    expect("Right 0.25, left of the window", x, 10, K)
expect("Right 0.25, the window", 87, 10, Y)
expect("Right 0.25, the window's top row", 87, 1, Y)
expect("Right 0.25, the window's bottom row", 87, 18, Y)
expect("Right 0.25, below the window", 87, 25, K)
# 0 shows nothing, 1 the whole texture.
for x in (12, 37, 62, 87):
    expect("Right 0", x, 50, K)
for i, x in enumerate((12, 37, 62, 87)):
    expect("Right 1", x, 90, stripes[i])
# Left 0.5 over (150, 0, 100, 20): the left half.
expect("Left 0.5", 162, 10, R)
expect("Left 0.5", 187, 10, G)
expect("Left 0.5", 212, 10, K)
expect("Left 0.5", 237, 10, K)
# Bottom 0.5 over (150, 40, 100, 40): the bottom half, all stripes; Top 0.5 over (150, 100, 100, 40): the top half.
for i, x in enumerate((162, 187, 212, 237)):
    expect("Bottom 0.5, upper half", x, 50, K)
    expect("Bottom 0.5, lower half", x, 70, stripes[i])
    expect("Top 0.5, upper half", x, 110, stripes[i])
    expect("Top 0.5, lower half", x, 130, K)
for why in bad[:12]:
    print(why)
sys.exit(1 if bad else 0)
PY

# ---- Triggers without their targets ----
scene lonely --test-scene scene-triggers-without-targets
run lonely --frames 10 --frame-time 0.02
[ "$status" -eq 0 ] || fail "scene-triggers-without-targets: exit $status"
nre=$(grep -ac "^NullReferenceException" <<<"$output")
[ "$nre" -eq 2 ] || fail "a shake trigger without a tagged camera: $nre null-reference failures, not 2 (start, Shake)"
sed -n '/^probe shaking without a camera/,$p' <<<"$output" | grep -aq "^NullReferenceException" ||
  fail "Shake without an effect does not log the null-reference failure"
args=$(sed -n '/^probe spawning without prefabs/,$p' <<<"$output" | grep -ac "^ArgumentException: The prefab you want to instantiate is null")
[ "$args" -eq 2 ] || fail "a point spawner without prefabs: $args argument errors, not 2"
expect "probe new objects after the empty spawns=0" "a spawner without prefabs makes no object"
expect "probe the scene goes on after the failures=True" "the scene goes on"

# ---- The playable level's bell tower ----
scene bell --test-scene bell-tower
run bell --frames 440 --frame-time 0.02
[ "$status" -eq 0 ] || fail "bell-tower: exit $status"
no_exception "bell-tower"
for swing in 1 2 3; do
  grep -aqE "^probe bell swing $swing=puffs 1, shaken within 0.1 s True, after 0, at \(s\) " <<<"$output" ||
    fail "bell swing $swing: $(grep -a "^probe bell swing $swing=" <<<"$output")"
done
python3 - <<PY || fail "the bell's swings are not two seconds apart"
import re, sys
times = [float(t) for t in re.findall(r"^probe bell swing \d=.*at \(s\) ([0-9.]+)$", """$output""", re.M)]
sys.exit(0 if len(times) == 3 and all(abs(b - a - 2.0) < 0.05 for a, b in zip(times, times[1:])) else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   segment markers, triggers and minor GUI utilities"
