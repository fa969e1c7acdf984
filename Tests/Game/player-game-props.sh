#!/usr/bin/env bash
# The playable level's props through the player, at --frame-time 0.02: its
# houses, carts and fences (collider, layer, attack target, unit type), its
# flags' random phases and its rolling cart's speed bands; the spawned
# giant's attack parts; and scripted taps on House 1, ahead of the giant
# where the probe stops it, which start one sequence: logged once from its
# start to its release, with the frames showing the torso turned toward the
# house and the strike. Then the animation state overlay over a black
# screen, in its captured frames: the bars' fills in time mode, the rows'
# order, the colours kept, trimmed and appended.
# Usage: player-game-props.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game-scene-kit.sh"

# ---- The level's props and its giant's attack parts ----
scene props --test-scene level-props
# The level's intro is skipped once it runs (a player's Space in frame 12):
# its camera shots would otherwise stand between the taps and the houses.
printf '12 key-down 32\n13 key-up 32\n' >"$work/props/skip.input"
run props --frames 620 --frame-time 0.02 --input "$work/props/skip.input"
[ "$status" -eq 0 ] || fail "level-props: exit $status"
no_exception level-props
expect_rows <<'ROWS'
probe prop House 1=Houses Units box kind 1 on itself House|a house: its box in the units' layer, struck, a House
probe prop House 2=Houses Units box kind 1 on itself House|a house
probe prop House 3=Houses Units box kind 1 on itself House|a house
probe prop Cart 1=Carts Units box kind 1 on itself Cart|a cart
probe prop Cart 2=Carts Units box kind 1 on itself Cart|a cart
probe prop Cart 3=Carts Units box kind 1 on itself Cart|the rolling cart
probe prop Fence 1=Fences Units box kind 1 on itself Fence|a fence
probe prop Fence 2=Fences Units box kind 1 on itself Fence|a fence
probe prop Fence 3=Fences Units box kind 1 on itself Fence|a fence
probe props a ray from above meets in the units' layer=9 of 9|the aim's rays meet every prop's collider
probe flags with a phase of their own=4 of 4 in [0, 1]|each flag waves from a random phase
probe giant's marker measures the giant=True|the spawned giant's swing marker is its own, measuring against it
probe giant's marker ends=Swing End Ahead, Swing End Behind|its ends are the level's points
probe giant's zones and weapons are its own=True|the zones and weapon colliders are the clone's
probe giant's parts=True True True True|the attack input knows the clone's torso, swing and combat
probe torso clips: state layer and mixing=TorsoAimCentre:1:own torso TorsoAimLeft:1:own torso TorsoAimRight:1:own torso TorsoRestCentre:1:own torso TorsoRestLeft:1:own torso TorsoRestRight:1:own torso|the library puts the six torso clips on layer 1, limited to the giant's own torso
probe swing clips' layer=0 0|the swings stay on layer 0
probe cart 3 at 1 s into its lane=band 1 CartWheelsStill|at rest: band 1, the still wheels
probe cart 3 at 3 s into its lane=band 2 CartWheelsRoll|at 1.5 u/s: band 2, the rolling wheels
probe cart 3 at 5.5 s into its lane=band 3 CartWheelsRush|at 4 u/s: band 3, the rushing wheels
probe cart 3 at 8 s into its lane=band 1 CartWheelsStill|at rest again: band 1
probe cart 3 at 10.5 s into its lane=band 3 CartWheelsRush|back at 5 u/s: band 3
ROWS
stopped=$(value "giant stopped in frame")
[ -n "$stopped" ] || fail "the giant never came within reach of House 1"
grep -aq "^probe giant stopped at=.*House 1 -[0-9]* degrees" <<<"$output" || fail "House 1 is not ahead to the left: $(value "giant stopped at")"

# ---- Taps on House 1 ----
# A tap of 24 frames (0.48 s) on House 1's middle, from 10 frames after the
# giant stopped and the camera settled (the barrage's 2 s blend); the frames
# before the tap are those of the run above.
settled=$(value "camera settled in frame")
[ -n "$settled" ] || fail "the barrage's camera blend never settled"
down=$(( (${stopped:-0} > ${settled:-0} ? ${stopped:-0} : ${settled:-0}) + 10 ))
up=$((down + 24))
point=$(value "House 1 on screen in frame $down")
[ -n "$point" ] || fail "no screen point of House 1 in frame $down"
{ cat "$work/props/skip.input"; printf '%s touch began 0 %s\n%s touch ended 0 %s\n' "$down" "$point" "$up" "$point"; } >"$work/props/taps.input"
run props --frames $((up + 80)) --frame-time 0.02 --input "$work/props/taps.input" \
  --capture "$work/props/frames" --capture-every 1
[ "$status" -eq 0 ] || fail "level-props with taps: exit $status"
no_exception "level-props with taps"
[ "$(value "press up in frame")" = "$up" ] || fail "the tap's release is not seen in frame $up"
[ "$(grep -ac "^probe sequence start=" <<<"$output")" = 1 ] && [ "$(grep -ac "^probe sequence end=" <<<"$output")" = 1 ] ||
  fail "the tap did not log one sequence, start and end"
expect "probe sequence start=frame $up target House 1" "the tap starts a sequence at House 1 in its release frame"
torso=$(value "torso 15 frames into the sequence")
[[ "$torso" =~ ^angle\ -([0-9]+)\ weight\ 1.00\ yaw\ -([0-9]+)$ ]] || fail "the torso 15 frames in: '$torso'"
angle=${BASH_REMATCH[1]:-0}
yaw=${BASH_REMATCH[2]:-0}
# The aim clip turns the torso 55 degrees at 90: the yaw is that share of the angle.
python3 -c 'import sys; a, y = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if 15 <= a <= 60 and abs(y - 55 * a / 90) <= 2 else 1)' \
  "$angle" "$yaw" || fail "the torso turned $yaw degrees at an angle of $angle"
expect "probe action 15 frames into the sequence=strike at House 1" "the sequence strikes at the house"
end=$(value "sequence end" | sed 's/^frame //')
[ "${end:-0}" -gt "$up" ] || fail "the sequence did not end after it started"
# The frames: the giant still through the press (its clay red where it was);
# 15 frames into the sequence its torso is turned (changed pixels inside
# its rest box) and its arm reaches out toward the house, left of and above
# its rest box, where clay red was none.
rest=$(value "giant on screen in frame $((down - 1))")
[ "$rest" = "$(value "giant on screen in frame $((up - 1))")" ] || fail "the press moved the stopped giant"
torso_box=$(value "torso on screen in frame $((down - 1))")
python3 - "$here/../Classes" "$work/props/frames" "$((down - 1))" "$((up - 1))" "$((up + 15))" $rest $torso_box <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
folder = sys.argv[2]
before, pressed, struck = (int(f) for f in sys.argv[3:6])
left, top, right, bottom = (int(v) for v in sys.argv[6:10])
tl, tt, tr, tb = (int(v) for v in sys.argv[10:14])

def frame(n):
    return read_rgba("%s/frame-%05d.png" % (folder, n))[2]

def clay(p):
    return p[0] > 90 and p[1] < 0.6 * p[0] and p[2] < 0.5 * p[0]

def pixel(rows, x, y):
    return tuple(rows[y][4 * x:4 * x + 3])

a, b, c = frame(before), frame(pressed), frame(struck)
# Walking villagers may pass in front of the giant: its clay red may hide, not move.
box = [(x, y) for y in range(top, bottom) for x in range(left, right)]
clay_before = set(p for p in box if clay(pixel(a, *p)))
clay_pressed = set(p for p in box if clay(pixel(b, *p)))
still = len(clay_pressed - clay_before)
turned = sum(1 for y in range(tt, tb) for x in range(tl, tr)
             if max(abs(i - j) for i, j in zip(pixel(b, x, y), pixel(c, x, y))) > 24)
# Left of the rest box and above its middle, toward the house.
outside = [(x, y) for y in range(max(0, top - 60), (top + bottom) // 2) for x in range(max(0, left - 120), left - 4)]
reach_before = sum(1 for x, y in outside if clay(pixel(b, x, y)))
reach = sum(1 for x, y in outside if clay(pixel(c, x, y)))
ok = still == 0 and turned > 1500 and reach_before == 0 and reach > 300
if not ok:
    print("clay red pixels new after the press", still, "torso pixels turned", turned, "arm pixels out left before", reach_before, "after", reach)
sys.exit(0 if ok else 1)
PY
  fail "the frames do not show the giant still, then its torso turned toward House 1 and its strike"

# ---- The animation state overlay in its frames ----
scene overlay --test-scene animation-overlay
run overlay --frames 50 --frame-time 0.02 --capture "$work/overlay/frames" --capture-every 1
[ "$status" -eq 0 ] || fail "animation-overlay: exit $status"
no_exception animation-overlay
expect_rows <<'ROWS'
probe stage 1 rows=OverlayA:0 OverlayC:0 OverlayB:0 OverlayD:1|stage 1: group 0 sorted by layer, then name; group 1
probe stage 1 colours=2 first orange True second 0 204 255|stage 1: orange and cyan
probe stage 2 rows=OverlayA:0 OverlayC:0 OverlayD:0 OverlayB:0|stage 2: Rebuild makes one group of every state
probe stage 2 colours=1 first orange True|stage 2: the colours trimmed to one, orange kept
ROWS
grep -aq "^probe stage 3 colours=2 first orange True second [0-9]* [0-9]* [0-9]*$" <<<"$output" ||
  fail "stage 3: no second colour appended after orange: $(value "stage 3 colours")"
second=$(value "stage 3 colours" | sed 's/.* second //')
# Each stage's frame: one bar a row (20 px high, 1 px apart, from (5, 5),
# 950 wide), its colour's 0.3 over black and its fill's a further 0.6 (0.72
# of the colour) for the share of the normalised time past its last whole
# pass; the labels' black text leaves part of every column.
python3 - "$here/../Classes" "$work/overlay/frames" "$(value "stage 1 frame")" "$(value "stage 2 frame")" \
  "$(value "stage 3 frame")" $second <<'PY' || fail "the overlay's frames do not show its bars"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
folder = sys.argv[2]
stages = [int(f) for f in sys.argv[3:6]]
appended = tuple(int(v) for v in sys.argv[6:9])
orange, cyan = (255, 127.5, 0), (0, 204, 255)
fills = {"A": 0.25, "B": 0.5, "C": 0.75, "D": 0.9}

def near(p, colour, share):
    return all(abs(p[i] - colour[i] * share) <= 3 for i in range(3))

def row_fill(rows, index, colour):
    """The filled width of a bar, or None when its colour is not there."""
    top = 5 + 21 * index
    columns = []
    for x in range(5, 955):
        cells = [tuple(rows[y][4 * x:4 * x + 3]) for y in range(top, top + 20)]
        if any(near(p, colour, 0.72) for p in cells):
            columns.append("fill")
        elif any(near(p, colour, 0.3) for p in cells):
            columns.append("bar")
        else:
            columns.append("other")
    if "other" in columns:
        return None
    filled = columns.count("fill")
    return filled if columns[:filled] == ["fill"] * filled else None

expected = [
    [("A", orange), ("C", orange), ("B", orange), ("D", cyan)],
    [("A", orange), ("C", orange), ("D", orange), ("B", orange)],
    [("A", orange), ("C", orange), ("D", orange), ("B", orange), ("B", appended)],
]
ok = True
for frame, rows_wanted in zip(stages, expected):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (folder, frame))
    for index, (state, colour) in enumerate(rows_wanted):
        filled = row_fill(rows, index, colour)
        want = 950 * fills[state]
        if filled is None or abs(filled - want) > 1:
            print("frame", frame, "row", index, state, "filled", filled, "wanted", want)
            ok = False
    # Nothing below the last bar.
    below = 5 + 21 * len(rows_wanted)
    if any(rows[below + 2][4 * x] or rows[below + 2][4 * x + 1] or rows[below + 2][4 * x + 2] for x in range(width)):
        print("frame", frame, "draws below its", len(rows_wanted), "bars")
        ok = False
sys.exit(0 if ok else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   the playable level's props and the animation state overlay"
