#!/usr/bin/env bash
# The spawners, triggers, small scene behaviours, debug keys and the
# frame-rate counter in the player, in the builder's test scenes, read from
# their probe and case lines and from captured frames: the prefab spawner's
# shared no-op handler, two spawns with a handler subscribed twice, the copy
# on its start segment, a prefab that is no game object, the relay trigger
# taking the spawned relay, the speed triggers, two steering blends a second
# apart and the camera offset follower; the playable level's giant spawned
# by its spawner's start clip; the guard at and inside its engage
# radius and out again, message groups, anchors, variant choosers, sinkers,
# a lifetime, a riser, destroyers, the prefab placer, the decorations and a
# hidden renderer in the frame; the debug keys and a level load in
# benchmark mode; the counter's start, label and frames of no game time;
# the benchmark loop's four runs and its report boxes in the frame; and
# triggers with no giant, failing for their messages while the game goes on.
# Usage: player-game-scene-behaviours.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|^case \|Exception\|rror\|arning'
. "$here/game-scene-kit.sh"

# ---- The prefab spawner and the triggers ----
scene spawner --test-scene prefab-spawner
run spawner --frames 250 --frame-time 0.02
[ "$status" -eq 0 ] || fail "prefab-spawner: exit $status"
expect_rows <<'ROWS'
probe handlers before the probe subscribes=IgnoreSpawned TakeSpawned|the spawned event starts with the no-op; the relay trigger subscribed when it woke
probe both spawners start with one shared static handler=True|one no-op handler shared by every spawner
probe a spawner nothing subscribed to=IgnoreSpawned|a spawner without subscribers holds only the no-op
probe spawn with only the no-op handler=Quiet Prefab(Clone)|Spawn with no subscribers raises through the no-op
probe handlers after subscribing one twice=IgnoreSpawned TakeSpawned OnSpawned OnSpawned|a handler subscribed twice is listed twice
probe Instance is the second spawn=True|Instance is the last spawned object
probe handler calls over two spawns=4|a handler subscribed twice runs twice a spawn
probe spawned mover's segment=Start Segment|the spawned mover walks from the start segment, not the template's
probe spawned at=(3, 0, 50) turned 90|the copy stands at the spawn point's position and rotation
probe copy active, parentless=True True|the copy comes out active and parentless
probe the copy's body is its own transform=True|the copy's references into itself are its own
probe template active under an inactive holder=True False|the template is active under an inactive holder
probe the template's mover never started=True|the template runs nothing
probe the copy started on the level's grid=Spawn Grid 1 path|the copy is still linked to the level's objects
probe the copy's speed is its own blender's=True|the copy finds its own blender by the giant's tag
probe a material prefab: Instance kept=True|a prefab that is no game object keeps the instance
probe a material prefab: handlers called=0|a prefab that is no game object raises no event
probe the relay trigger's relay is the spawned copy's=True|the periodic relay trigger takes the spawned object's relay
probe speed before the triggers=12.5|the copy's blender has run to run speed
probe speed 1.5 s after the walk trigger=10.25 moving True|mode 0 blends to walk over 3 s
probe mode 2 leaves the walk blend running=True|mode 2 does nothing
probe speed 3.2 s after the walk trigger=8|the walk blend ends on 8
probe speed 1.5 s after the run trigger=10.25|mode 1 blends to run over 3 s
probe steering start of the first Apply=10|the first Apply starts from the mover's default limit
probe steering limit 1 s after the first Apply=7|target 4 over 2 s: halfway after 1 s
probe the second Apply starts from the value reached=7|the second Apply starts from the value reached
probe steering limit when the second blend has ended=4|4 at the end
probe the follower kept its offset while the camera moved=True|the camera offset follower keeps its offset
ROWS
grep -a "^PrefabSpawner 'Material Spawner': the prefab Material 'GameGround' is not a game object; nothing is spawned" \
  <<<"$output" >/dev/null || fail "the material prefab is not logged"
line "probe the follower left its offset in frame" && fail "the follower left its offset"
# Both blends write every frame: read between the two coroutines' steps the
# first's value (from the second start, 7, on its own timer), read after the
# frame the second's; the first ends 2 s after it began.
sed -n 's/^probe steering between the blends=//p' <<<"$output" >"$work/between.rows"
sed -n 's/^probe steering after the frame=//p' <<<"$output" >"$work/after.rows"
python3 - "$work/between.rows" "$work/after.rows" <<'PY' || fail "the two steering blends"
import sys
def rows(path):
    return {int(f): float(v) for f, v in (line.split() for line in open(path))}
between, after = rows(sys.argv[1]), rows(sys.argv[2])
bad = []
# The first Apply in frame 10, the second in frame 60 (1 s later, from 7):
# frame n is (n - 10) x 0.02 s after the first and (n - 60) x 0.02 s after the second.
lerp = lambda t: 7 + (4 - 7) * min(max(t, 0), 1)
for n in range(62, 110):
    if abs(between.get(n, -1) - lerp((n - 10) * 0.02 / 2)) > 2e-3:
        bad.append("frame %d between the blends: %s, not the first's %.4f" % (n, between.get(n), lerp((n - 10) * 0.02 / 2)))
    if abs(after.get(n, -1) - lerp((n - 60) * 0.02 / 2)) > 2e-3:
        bad.append("frame %d after the frame: %s, not the second's %.4f" % (n, after.get(n), lerp((n - 60) * 0.02 / 2)))
# Once the first has ended only the second writes: between the blends
# stands what the second wrote the frame before.
for n in range(112, 160):
    if abs(between.get(n, -1) - after.get(n - 1, -2)) > 1e-6:
        bad.append("frame %d: %s between, %s after the frame before, though the first has ended" %
                   (n, between.get(n), after.get(n - 1)))
for why in bad[:8]:
    print(why)
sys.exit(1 if bad or len(between) < 90 else 0)
PY
no_exception "prefab-spawner"

# ---- The playable level's giant spawner ----
scene levelspawner --test-scene level-spawner
run levelspawner --frames 30 --frame-time 0.02
[ "$status" -eq 0 ] || fail "level-spawner: exit $status"
expect_rows <<'ROWS'
probe level spawner=Giant Spawner, prefab Giant under Giant Prefab|the level's giant is the prefab of "Giant Spawner"
probe level template active, in an active hierarchy=True False|an active template under an inactive holder
probe level giant before the spawn=none|the template runs nothing and no giant stands in the level before the spawn
probe level giant active, parentless=True True|the copy comes out active and parentless
probe level giant at=(0, 0, 0)|at the spawn point, a fifth of the way along the first path where the mover starts it
probe level giant's segment=Segment 1|on the start segment
probe level giant is the tagged one=True|the copy is the level's giant
probe level giant walks the level's chain=Spawn Grid, 3 paths|still linked to the level's grid and segments
probe level camera follows the spawner's giant=True|the level's camera shot follows the copy
probe level defender tracks the giant=True|the level's defender follows the spawned giant
probe level counter enabled=False|the level's counter waits for the debug keys
ROWS
after=$(sed -n 's/^probe level giant spawned after (s)=//p' <<<"$output")
python3 -c "import sys; sys.exit(0 if 0.08 <= float('$after') <= 0.14 else 1)" 2>/dev/null ||
  fail "the start clip spawns the giant after '$after' s, not 0.1 s into the level"
no_exception "level-spawner"

# ---- The small scene behaviours ----
scene behaviours --test-scene scene-behaviours
run behaviours --frames 60 --frame-time 0.02 --capture "$work/behaviours/frames"
[ "$status" -eq 0 ] || fail "scene-behaviours: exit $status"
expect_rows <<'ROWS'
probe guard tracks the spawned intruder=True|the guard takes the spawner's spawned object
probe at exactly 3.0=engaged False, flag True, playing False, weight 0|at exactly the engage radius the guard is not engaged
probe at 2.9=engaged True, flag False, playing True, weight 0|inside the radius: the run flag cleared, the attack clip cross-faded in
probe at 2.9 after the cross-fade=engaged True, flag False, playing True, weight 1|the cross-fade reaches weight 1
probe guard faces the intruder after 0.34 s=(1, 0, 0)|the guard turns to the intruder at a turn a second
probe out again=engaged False, flag True, playing True, weight 0.9|out again: the flag set, the attack clip fading out
probe 0.1 s out=engaged False, flag True, playing True, weight 0.5|the attack clip fades over 0.2 s
probe 0.2 s out=engaged False, flag True, playing True, weight 0|the weight is 0 after 0.2 s
probe 0.22 s out=engaged False, flag True, playing False, weight 0|and the attack clip is stopped
probe a guard starting after the spawn tracks it at once=True|a guard starting after the spawn takes the last spawned object
probe Register Gongs (A, B), a new name=True|Register with a new name answers true
probe the registered list is a copy=True|the group copies the given members
probe Register Gongs (A, B) again=False 2 members|Register again with the same members answers false and changes nothing
probe Register Gongs (B, C)=True 3 members|Register adds only the members the list lacks
probe groups=4|a new name joins the groups; a known one does not
probe Find hand=Hand Bone|Find is case-insensitive: Hand is found by hand
probe Find HIP=Hip Bone|Find lower-cases the name asked
probe Find tail=null|an unknown name finds nothing
probe sword on the hand=Hand Bone at (1, 2, 3), z turn 30|the attacher snaps the position, keeps the rotation, parents to the anchor
probe one variant: kept and chosen=True True|a chooser of one variant keeps it and destroys nothing
probe three variants: living after the choice=1|a chooser of three keeps one
probe placed on Place A=True (0, 0, 0) True|the placer's copy on its point, its ModelLink to the placer, its clip at a random time
probe placed on Place B=True (0, 0, 0) True|the placer's second copy
probe random scale=True|RandomScale: the same scale on all axes in [0.8, 1.2]
probe random spinner speeds in range=True|RandomSpinner: each axis's speed in its range
probe destroyers: self and target gone=True True|the destroyers' messages
probe wreck height when its pieces went=0|Sinker of duration 0 does not move the object
probe lifted 1 s after Rise=14|the riser raises its target 14 a second
ROWS
# Broadcast: each member of the group of the name hears the message of that name; the second "Bells" is left out.
[ "$(sed -n '/^probe broadcast=Bells$/,/^probe broadcast=done$/p' <<<"$output" | grep -a 'heard=' | tr '\n' '|')" = \
  "probe Member A heard=Bells in frame 1|probe Member B heard=Bells in frame 1|probe Member C heard=Lamps in frame 1|probe Member A heard=Gongs in frame 1|probe Member B heard=Gongs in frame 1|probe Member C heard=Gongs in frame 1|" ] ||
  fail "the broadcasts do not reach each member of their group once"
[ "$(count "MessageGroups 'Groups': two authored groups are named 'Bells'; the first is kept")" = 1 ] ||
  fail "two authored groups of one name: not one warning"
[ "$(count "AnchorRegistry 'Model': two anchors are named 'HAND' (case aside); the first is kept")" = 1 ] ||
  fail "two anchors of one name: not one warning"
frames=$(sed -n 's/^probe wreck pieces gone frames after Sink=//p' <<<"$output")
[ -n "$frames" ] && [ "$frames" -ge 5 ] && [ "$frames" -le 7 ] ||
  fail "Sinker of duration 0: its pieces are gone $frames frames after Sink, not right after the 0.1 s delay"
lowered=$(sed -n 's/^probe sinking wreck 0.1 s after Sink, lowered by=//p' <<<"$output")
python3 -c "import sys; sys.exit(0 if 1 <= float('$lowered') <= 3 else 1)" 2>/dev/null ||
  fail "Sinker of 0.2 s: lowered by '$lowered' after 0.1 s, not on its way to 5"
lived=$(sed -n 's/^probe short lived seen gone after (s)=//p' <<<"$output")
python3 -c "import sys; sys.exit(0 if 1.0 <= float('$lived') <= 1.04 else 1)" 2>/dev/null ||
  fail "Lifetime 1: gone after '$lived' s, not within a frame of 1 s"
no_exception "scene-behaviours"
# The hidden marker shows the background where it stands; its twin beside it does not.
hidden=$(sed -n 's/^probe Hidden Marker on screen=//p' <<<"$output")
shown=$(sed -n 's/^probe Shown Marker on screen=//p' <<<"$output")
python3 - "$here/../Classes" "$work/behaviours/frames/frame-00060.png" $hidden $shown <<'PY' || fail "the hidden renderer in the frame"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
hx, hy, sx, sy = map(int, sys.argv[3:7])
pixel = lambda x, y: tuple(rows[y][4 * x:4 * x + 3])
sky = (115, 166, 230)
near = lambda a, b: all(abs(p - q) <= 3 for p, q in zip(a, b))
ok = near(pixel(hx, hy), sky) and not near(pixel(sx, sy), sky)
if not ok:
    print("hidden marker pixel", pixel(hx, hy), "shown marker pixel", pixel(sx, sy))
sys.exit(0 if ok else 1)
PY

# ---- The debug keys ----
scene keys --test-scene debug-time-keys
printf '3 key-down 57\n4 key-up 57\n6 key-down 57\n7 key-up 57\n9 key-down 56\n10 key-up 56\n12 key-down 56\n13 key-up 56\n15 key-down 55\n16 key-up 55\n' \
  >"$work/keys.input"
run keys --frames 32 --frame-time 0.02 --input "$work/keys.input"
[ "$status" -eq 0 ] || fail "debug-time-keys: exit $status"
# A scale set in one frame shows as the next frame's game step.
expect_rows <<'ROWS'
probe benchmark mode at start=False|benchmark mode starts off
probe keys in frame 1=scale 1, fast False, linked False (False), benchmark False|nothing pressed
probe keys in frame 3=scale 1, fast True, linked False (False), benchmark False|9: fast time
probe keys in frame 4=scale 10, fast True, linked False (False), benchmark False|fast time runs the game clock at 10
probe keys in frame 6=scale 10, fast False, linked False (False), benchmark False|9 again: fast time off
probe keys in frame 7=scale 1, fast False, linked False (False), benchmark False|the time scale back to 1
probe keys in frame 9=scale 1, fast False, linked True (True), benchmark False|8: the linked behaviour on
probe keys in frame 12=scale 1, fast False, linked False (False), benchmark False|8 again: off
probe keys in frame 15=scale 1, fast False, linked True (True), benchmark True|7: benchmark mode, and the linked behaviour on
probe level 1 loaded: its counter enabled=False|the playable level's counter is off as stored
probe level 1: its counter enabled by its keys at start=True|after Application.LoadLevel the new keys turn their linked behaviour on at start
probe level 1: the running counter is its=True|the level's counter is the running one
ROWS
[ "$(grep -ac '^probe keys in frame' <<<"$output")" = 8 ] || fail "the debug keys changed in other frames too"
no_exception "debug-time-keys"

# ---- The frame-rate counter ----
scene counter --test-scene fps-counter
run counter --frames 45 --frame-time 0.02 --capture "$work/counter/frames"
[ "$status" -eq 0 ] || fail "fps-counter: exit $status"
expect_rows <<'ROWS'
case AddSample(30) x 3, label=9.0|three samples of 30 over a ring of 10: 9, with one decimal 0
case FormatFixed(12.34,1)=12.3|FormatFixed cuts 12.34 to 12.3
case FormatFixed(0.5,1)=0.5|FormatFixed gives 0.5 its leading zero
case FormatFixed(0.04,1)=0.0|FormatFixed pads 0.04 to 0.0
case FormatFixed(-7.99,1)=-7.9|FormatFixed cuts -7.99 toward zero
case FormatFixed(Infinity,1)=Infinity|FormatFixed of infinity answers the class library's text
case FormatFixed(NaN,1)=NaN|FormatFixed of a non-number answers the class library's text
probe targetFrameRate after the counter's start=10000|the counter uncaps the frame rate
probe the running counter is the scene's=True|the counter that started is the instance
probe label after 15 frames of 0.02 s=50.0|the label shows the ring's average
probe samples added in 5 frames at time scale 0=0|a frame of no game time adds no sample
probe the label holds at time scale 0=50.0|the label holds while the clock stands
probe frame 40 reached, samples=34|the run goes on at 10000 frames a second asked
ROWS
no_exception "fps-counter"
# The average label at (screen width - 210, 30): dark text pixels there and nowhere left of it.
python3 - "$here/../Classes" "$work/counter/frames/frame-00045.png" <<'PY' || fail "the counter's label in the frame"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
dark = lambda x, y: sum(rows[y][4 * x:4 * x + 3]) < 200
label = sum(dark(x, y) for y in range(30, 55) for x in range(width - 210, width - 110))
elsewhere = sum(dark(x, y) for y in range(0, height, 2) for x in range(0, width - 210, 2))
if label < 20 or elsewhere:
    print("dark pixels in the label's box:", label, "elsewhere:", elsewhere)
sys.exit(0 if label >= 20 and not elsewhere else 1)
PY

# ---- The benchmark loop ----
scene bench --test-scene benchmark-loop
printf '2 key-down 55\n3 key-up 55\n' >"$work/bench.input"
run bench --frames 260 --frame-time 0.02 --input "$work/bench.input" --capture "$work/bench/frames"
[ "$status" -eq 0 ] || fail "benchmark-loop: exit $status"
expect_rows <<'ROWS'
probe load 1=run 1, runs recorded 0, benchmark False|the first load
probe load 2=run 2, runs recorded 1, benchmark True|the first run's end reloads level 0
probe load 3=run 3, runs recorded 2, benchmark True|the second's reloads it
probe load 4=run 4, runs recorded 3, benchmark True|the third's reloads it
probe frozen in load 4=game step 0, run 4|the fourth run's end sets the time scale to 0 instead
probe run 1=50.0 50.0 50.0|each run's summary at 50 frames a second
probe run 4=50.0 50.0 50.0|the fourth run's summary
ROWS
grep -aq '^probe load 5' <<<"$output" && fail "the fourth run reloaded level 0"
no_exception "benchmark-loop"
# The report: one box per run at (5, 5 + 105 i, 500, 100), nothing below the fourth.
python3 - "$here/../Classes" "$work/bench/frames/frame-00260.png" <<'PY' || fail "the report boxes in the frame"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
pixel = lambda x, y: tuple(rows[y][4 * x:4 * x + 3])
sky = pixel(700, 600)
boxed = lambda x, y: sum(abs(p - q) for p, q in zip(pixel(x, y), sky)) > 60
# Runs of boxed rows down a column without text, and across a row inside the first box.
def runs(values):
    found, start = [], None
    for i, v in enumerate(values + [False]):
        if v and start is None:
            start = i
        elif not v and start is not None:
            found.append((start, i))
            start = None
    return found
down = runs([boxed(350, y) for y in range(height)])
across = runs([boxed(x, 50) for x in range(width)])
want_down = [(5 + 105 * i, 105 + 105 * i) for i in range(4)]
ok = len(down) == 4 and all(abs(a - c) <= 1 and abs(b - d) <= 1 for (a, b), (c, d) in zip(down, want_down))
ok = ok and len(across) >= 1 and abs(across[0][0] - 5) <= 1 and abs(across[0][1] - 505) <= 1
if not ok:
    print("boxed rows at x 350:", down, "boxed columns at y 50:", across)
sys.exit(0 if ok else 1)
PY

# ---- Triggers with no giant and no spawner ----
scene nogiant --test-scene triggers-without-giant
printf '3 send-message Speed%%20Trigger Apply\n4 send-message Steering%%20Trigger Apply\n5 send-message Idle%%20Trigger Apply\n' \
  >"$work/nogiant.input"
run nogiant --frames 12 --frame-time 0.02 --input "$work/nogiant.input"
[ "$status" -eq 0 ] || fail "triggers-without-giant: exit $status"
for where in "SpeedModeTrigger.Apply ()" "SteeringLimitBlender.Apply ()" "TagFollower.Start ()" "PeriodicRelayTrigger.Awake ()"; do
  grep -aq "^  at $where" <<<"$output" || fail "without a giant: no null reference in $where"
done
[ "$(grep -ac "^NullReferenceException" <<<"$output")" = 4 ] ||
  fail "without a giant: not one null reference for each failing message (mode 2 looks nothing up)"
expect "probe frame 10=reached" "the game goes on without a giant"

[ "$failures" -eq 0 ] || exit 1
echo "ok   game scene behaviours"
