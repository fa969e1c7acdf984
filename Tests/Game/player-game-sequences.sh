#!/usr/bin/env bash
# The sequence commands, the level flow triggers, the randomised props, the
# ambient sound loop and the layout quad in the player, in the builder's
# test scenes, read from their probe lines, captured frames and captured
# sound: every command's line written before it acts (snapshots taken by a log
# callback), the time scale with and without another requester, the HUD switch
# hiding the world labels and the hints, a new text table, the next level
# added at once and the way back to the menu fading the music over a second;
# the next level loaded by a message, past the last level the engine's message
# and the game going on; the path-end delay's two-second waits and a destroyed
# one deaf; the props' draws, failures and spawn group; the ambient loop every
# frame, with its shakes, at time scale 0 and without sounds; the layout quad
# placed and scaled over its rectangle, re-placed when the screen turns, and
# drawn lit though flattened; and the playable level itself: its timeline's
# lines, its houses and villagers in their drawn materials and its emblem over
# its rectangle in a captured frame, its barn heard and shaking the camera,
# through a probe and through the game's own run of its levels.
# Usage: player-game-sequences.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game-scene-kit.sh"
sound() { python3 "$here/game_audio.py" "$@"; }
# only_exceptions <pattern> <what>: every exception line the run logged is of the pattern.
only_exceptions() {
  grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -avE "$1" | grep -aq . &&
    fail "$2 throws: $(grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -avE "$1" | head -1)"
}

# ---- The sequence commands ----
scene commands --test-scene sequence-commands
run commands --frames 270 --frame-time 0.02
[ "$status" -eq 0 ] || fail "sequence-commands: exit $status"
no_exception "sequence-commands"
expect_rows <<'ROWS'
probe scale after TimeStop=0|TimeStop stops game time
probe scale after TimeResume=1|TimeResume gives it back
probe scale after TimeStop beside 0.5=0|TimeStop beside another requester's 0.5
probe scale after TimeResume beside 0.5=0.5|TimeResume lifts only its own request: the other's 0.5 holds
probe scale after TimeStop, TimeNormal beside 0.5=0.5|TimeNormal as TimeResume
probe scale after the 0.5 is withdrawn=1|the other request withdrawn
probe label draws in 5 frames while off=0|SwitchOff hides the world labels
probe label draws in 5 frames while on=True|SwitchOn shows them
probe hint draws in 5 frames before SwitchOff=True|the hint queue draws its hint's panel while the HUD shows
probe hint draws in 5 frames while off=0|SwitchOff hides the hints
probe hint still current while off=True|the queue goes on behind the switch
probe hint draws in 5 frames while on=True|SwitchOn shows the hints again
probe text before LoadTextTable=Start|the device's table
probe text after LoadTextTable=Walk on, giant|LoadTextTable installs the asset's table
probe level 1 in before LoadNextLevelAdditive=False|level 1 is not in before the command
probe frames until level 1 is in=1|LoadNextLevelAdditive adds level 1 at once (in the next frame)
probe level 0 still in=True|an addition: level 0 stays
probe track renamed in the call=Music: LevelMusic (fading out)|ReturnToMenu: PlayMusic with no asset fades every track out
probe loaded level after ReturnToMenu=0|ReturnToMenu loads level 0
probe level 1 in after ReturnToMenu=False|a full load: level 1 is gone
probe level 0 anew=True|level 0 is loaded anew
probe track volume after 0.5 s, of the start=0.5|the second timing, 1 s: half way after half a second
probe track gone after (s)=1.02|the fade-out over 1 s of real time ends the track the frame after
ROWS
# Each line is written before its command acts: the snapshots at the lines.
expect_rows <<'ROWS'
probe at LogNote=hud True, text Start, level 1 in False, fading False|LogNote logs and does nothing
probe at SwitchOff=hud True, text Start, level 1 in False, fading False|SwitchOff logs while the HUD still shows
probe at SwitchOn=hud False, text Start, level 1 in False, fading False|SwitchOn logs while the HUD is still hidden
probe at LoadTextTable=hud True, text Start, level 1 in False, fading False|LoadTextTable logs before the new table
probe at LoadNextLevelAdditive=hud True, text Walk on, giant, level 1 in False, fading False|LoadNextLevelAdditive logs before the addition
probe at ReturnToMenu=hud True, text Walk on, giant, level 1 in True, fading False|ReturnToMenu logs before the music fades and the level goes
ROWS
for command in TimeStop TimeResume TimeNormal; do
  line "probe at $command=hud True, text Start, level 1 in False, fading False" ||
    fail "$command: no snapshot at its line"
done
# The nine lines, each its own text, in the order the probe sent the commands.
python3 - <<PY || fail "the commands' lines are not their own texts in the order sent"
import sys
lines = [l for l in """$output""".splitlines() if l.startswith("Sequence: ")]
expected = ["Sequence: a note from the timeline", "Sequence: game time stopped", "Sequence: game time resumed",
            "Sequence: game time stopped", "Sequence: game time resumed", "Sequence: game time stopped",
            "Sequence: game time at its normal pace", "Sequence: the HUD switch turned off",
            "Sequence: the HUD switch turned on", "Sequence: loading a text table",
            "Sequence: adding the next level to this one",
            # The added level's timeline at its start.
            "Sequence: the HUD switch turned on", "Sequence: a note from the timeline",
            "Sequence: back to the menu, the music stopped"]
if lines[:len(expected)] != expected:
    print("\n".join(lines))
    sys.exit(1)
PY

# ---- The level flow: the next level by a message, then past the last ----
scene flow --test-scene level-flow
printf '5 send-message Level%%20Loader LoadNextLevel\n20 send-message Persistent%%20Loader LoadNextLevel\n' >"$work/flow.input"
run flow --frames 50 --frame-time 0.02 --input "$work/flow.input"
[ "$status" -eq 0 ] || fail "level-flow: exit $status"
no_exception "level-flow"
expect_rows <<'ROWS'
probe level at start=0|the scene is level 0
probe level loaded=1, level 0's loader gone True|LoadNextLevel in level 0 loads level 1 in place of it
probe level in frame 50=1|past the last level the game goes on in level 1
ROWS
sed -n '/^probe level in frame 20=1$/,/^probe level in frame 30=1$/p' <<<"$output" |
  grep -aqxF "Level 2 couldn't be loaded because it has not been added to the build settings." ||
  fail "LoadNextLevel past the last level: the engine's message is not logged after frame 20"
[ "$(count "probe level loaded=1, level 0's loader gone True")" = 1 ] || fail "level 1 is loaded more than once"

# ---- The path-end delay ----
scene delay --test-scene path-end-delay
run delay --frames 520 --frame-time 0.02
[ "$status" -eq 0 ] || fail "path-end-delay: exit $status"
no_exception "path-end-delay"
expect_rows <<'ROWS'
probe delays started/running after one event=1/1 1/1|one event starts one wait in each delay
probe nothing else changed by the event=True|the event changes nothing else
probe nothing else changed a frame later=True|nor a frame later
probe delays started/running after a second event 1 s later=2/2 2/2|each event one more wait
probe frames from the first event to its wait's end=101|a wait of 2 s of game time (the frame after 100 frames of 0.02 s)
probe delays started/running then=2/1 2/1|the first wait ends, the second runs
probe frames from the second event to its wait's end=101|and the second 2 s after its event
probe nothing else changed by the waits=True|the waits end without effect
probe real seconds of a wait at scale 0.5=4|the wait is of scaled game time
probe delays started/running after the doomed one is destroyed=4/1 3/0|a destroyed delay no longer answers
probe the scene goes on=True|the scene goes on
ROWS

# ---- The randomised props ----
scene props --test-scene random-props
run props --frames 30 --frame-time 0.02
[ "$status" -eq 0 ] || fail "random-props: exit $status"
expect_rows <<'ROWS'
probe one material, one variant: copies with both renderers in it and the variant on=20 of 20|one-element arrays always give their element
probe RandomMaterial of one: copies in it=20 of 20|RandomMaterial's one-element array
probe errors of the one-element cases=none|no failure
probe two of each: copies whose renderers differ or whose variants are not one=0|one material for all the renderers, one variant on
probe two of each: both materials and both variants drawn=True|the draw spans the arrays
probe two of each: every copy drawn=60 60|every copy gets a material and a variant
probe a destroyed variant: materials applied, the other decoration still off=True True|a dead variant activates nothing
probe errors of the destroyed variant=none|a dead variant is no failure
probe no variants: materials applied before the failure=True|materials applied before a failing variant stay
probe errors of no variants=IndexOutOfRangeException x1|an empty variant array fails the draw with the index error
probe no materials: renderers as they were, the variant off=True True|an empty material array fails before anything changes
probe errors of no materials=IndexOutOfRangeException x2|RandomAppearance and RandomMaterial each fail with the index error
probe picker names as made=Ada Bertram Clara Dietmar Edda Florian Greta Hubert Ilse Jakob Kunigunde Lorenz Mechthild Nikolaus Ottilie Pankraz|the sixteen names in their order
probe pickers named one of the sixteen=40 of 40|every picked character carries one of the sixteen names
probe pickers whose one model child is named for its model=40 of 40|its model child the name of its model
probe models linked to their picker=40 of 40|the model link's owner is the picker's transform
probe models at their picker's place and turn=40 of 40|the model at the picker's position and rotation
probe both models picked=True|both models drawn
probe errors of the pickers=none|no failure
probe a model without a link: made under the picker, the picker not renamed=True Unlinked Picker|the missing link fails after the model was made
probe errors of the model without a link=NullReferenceException x1|with the null-reference error
probe errors of a model that is no game object=InvalidCastException x1|a model that is no game object: the cast error
probe a null third entry: clones (placed, unparented) of each prefab=Test Fruit Stall 1/1, Test Cloth Stall 1/1, Test Crate Stack 0/0|a null entry: the prefabs before it exist, the one after it not
probe errors of the null entry=ArgumentException x1|with the engine's argument error
probe one prefab: its clones=1/1|a one-element group
probe errors of one prefab=none|no failure
probe the scene goes on=True|the scene goes on
ROWS
only_exceptions "^(IndexOutOfRangeException|NullReferenceException|InvalidCastException|ArgumentException):" "random-props"

# ---- The ambient sound loop ----
scene ambient --test-scene ambient-loop
run_player ambient --frames 900 --frame-time 0.005 --audio-capture "$work/ambient/audio.wav"
[ "$status" -eq 0 ] || fail "ambient-loop: exit $status"
no_exception "ambient-loop"
expect_rows <<'ROWS'
probe every-frame loop: frames from its first sound to its 100th=99|minDelay = maxDelay = 0: a sound every frame
probe every-frame loop: frames skipped or doubled between its sounds=0|one sound a frame, no frame without
probe every-frame loop: sounds heard=AmbientTestHigh AmbientTestLow|both sounds over 100 plays
probe every-frame loop: each sound at least 20 of 100 times=True|drawn evenly
probe every-frame loop: sounds in 20 frames after it is switched off=0|a deactivated loop plays no more
probe paused loop: sounds in 1 s of real time at time scale 0=0|at time scale 0 the loop stops after the current sound
probe paused loop: frames from the resumed time to its next sound=19|and goes on with time: the rest of its 0.1 s wait (a frame of it had passed)
probe the scene goes on=True|the scene goes on
ROWS
# Shake (0.6, 6, 0.3) with each sound: up to 0.7 x 0.6, 12 half periods, 0.3 s of real time, then still.
shakes=$(grep -acE "^probe shake with sound [1-4]=displaced (59|60) of 60 frames, largest 0\.4(1[0-9]*|2), sign changes 11, after 0$" <<<"$output")
[ "$shakes" = 4 ] || fail "the shaking loop: $shakes of 4 sounds came with Shake (0.6, 6, 0.3): $(grep -a '^probe shake' <<<"$output")"
# Heard too: of the frames of 5 ms the every-frame loop plays through, at
# least 10 sound mostly of each tone.
from=$(sed -n 's/^probe every-frame loop starts at real time=//p' <<<"$output")
to=$(sed -n 's/^probe every-frame loop ends at real time=//p' <<<"$output")
python3 - "$here/../Classes" "$work/ambient/audio.wav" "${from:-0}" "${to:-0}" <<'PY' || fail "the every-frame loop's two sounds are not both heard"
import sys
sys.path.insert(0, sys.argv[1])
from wav_levels import level, read_wav
rate, channels, mono = read_wav(sys.argv[2])
start, end = float(sys.argv[3]), float(sys.argv[4])
low = high = 0
t = start
while t + 0.005 <= end:
    a, b = level(mono, rate, 600, t, t + 0.005), level(mono, rate, 990, t, t + 0.005)
    if max(a, b) > 0.05:
        low, high = (low + 1, high) if a > b else (low, high + 1)
    t += 0.005
if low < 10 or high < 10:
    print("frames of 600 Hz: %d, of 990 Hz: %d, between %s and %s s" % (low, high, sys.argv[3], sys.argv[4]))
    sys.exit(1)
PY

# ---- An ambient loop without sounds ----
scene silent --test-scene ambient-without-sounds
run silent --frames 160 --frame-time 0.02
[ "$status" -eq 0 ] || fail "ambient-without-sounds: exit $status"
expect_rows <<'ROWS'
probe index errors in 150 frames=1|the empty list fails the first draw, once: the loop ends
probe the other loop played on=True|another loop goes on
probe the scene goes on=True|the level goes on
ROWS
[ "$(grep -ac "^IndexOutOfRangeException: Index was outside the bounds of the array." <<<"$output")" = 1 ] ||
  fail "the index error is not logged once"
grep -aq "AmbientSoundLoop+<Loop>" <<<"$output" || fail "the index error does not name the loop"
only_exceptions "^IndexOutOfRangeException:" "ambient-without-sounds"

# ---- The layout quad ----
scene quad --test-scene layout-quad
printf '5 device-orientation 3\n20 device-orientation 1\n' >"$work/quad.input"
run quad --frames 30 --frame-time 0.02 --screen 960x640 --input "$work/quad.input" --capture "$work/quad/frames" --capture-every 15
[ "$status" -eq 0 ] || fail "layout-quad: exit $status"
no_exception "layout-quad"
expect_rows <<'ROWS'
probe screen=960x640|turned to landscape: 960 x 640
probe full quad relative to the camera=(-7.5, 5, 0.4)|a full-screen rectangle: the origin at (-7.5, 5) off the camera axis, 0.1 beyond the near plane of 0.3
probe full quad scale=(7.5, 20, 0)|scale (15 / 2, 10 / 0.5, 0) for a mesh 2 x 0.5
probe full quad spans=(15, 10) from (-7.5, 5)|orthographic size 5 on 960 x 640: a world area of 15 x 10
probe emblem rectangle=24 24 96 96|the emblem's rectangle
probe emblem scale=(1.5, 1.5, 0)|the emblem's quad stretched to 1.5 x 1.5 world units
probe full quad placed for 640x960, frames after the size changed=0|a new screen size moves it in the frame it comes (so by the next)
probe full quad relative to the camera then=(-3.3333, 5, 0.4)|upright: a world area of 6.67 x 10
ROWS
# In frame 15 (960 x 640) the emblem covers its rectangle to the pixel, lit
# as the same quad unflattened beside it (a scale z of 0 must neither cull
# it nor take its light).
python3 - "$here/../Classes" "$work/quad/frames/frame-00015.png" <<'PY' || fail "the layout quad's frame"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def px(x, y):
    return tuple(rows[y][4 * x:4 * x + 3])
def magenta(c):
    return c[0] > 100 and c[2] > 80 and c[1] < 0.4 * c[0]
bad = []
if (width, height) != (960, 640):
    bad.append("frame %dx%d" % (width, height))
else:
    for name, x0 in (("emblem", 24), ("reference", 200)):
        x1, y0, y1 = x0 + 95, 24, 119
        for t in range(y0 + 3, y1 - 2, 6):
            for x, inside in ((x0 + 1, True), (x0 - 2, False), (x1 - 1, True), (x1 + 2, False)):
                if magenta(px(x, t)) != inside:
                    bad.append("%s: (%d, %d) %s" % (name, x, t, px(x, t)))
        for t in range(x0 + 3, x1 - 2, 6):
            for y, inside in ((y0 + 1, True), (y0 - 2, False), (y1 - 1, True), (y1 + 2, False)):
                if magenta(px(t, y)) != inside:
                    bad.append("%s: (%d, %d) %s" % (name, t, y, px(t, y)))
    for dx, dy in ((4, 4), (20, 20), (48, 10), (60, 80)):
        a, b = px(24 + dx, 24 + dy), px(200 + dx, 24 + dy)
        if any(abs(p - q) > 2 for p, q in zip(a, b)):
            bad.append("the flattened emblem %s is not lit as the reference %s at (%d, %d)" % (a, b, dx, dy))
for why in bad[:12]:
    print(why)
sys.exit(1 if bad else 0)
PY

# ---- The playable level: its market, emblem, timeline and barn ----
scene market --test-scene market-level
# The level's intro is skipped (a player's Space in frame 10): it uncovers
# the level a second later.
printf '10 key-down 32\n11 key-up 32\n' >"$work/market.input"
run_player market --frames 450 --frame-time 0.02 --capture "$work/market/frames" --capture-every 10 \
  --audio-capture "$work/market/audio.wav" --input "$work/market.input"
[ "$status" -eq 0 ] || fail "market-level: exit $status"
no_exception "market-level"
expect "Sequence: a note from the timeline" "the level's timeline calls LogNote at its start"
expect "Sequence: the HUD switch turned on" "and SwitchOn"
expect "probe stall clones=True" "the stall group's prefabs are made at its start"
expect "probe emblem rectangle=24 24 96 96 on 960x640" "the level's emblem rectangle"
names="Ada Bertram Clara Dietmar Edda Florian Greta Hubert Ilse Jakob Kunigunde Lorenz Mechthild Nikolaus Ottilie Pankraz"
villagers=$(grep -acE "^probe villager=($(tr ' ' '|' <<<"$names")) (Slender Body GameBodySlender|Sturdy Body GameBodySturdy)$" <<<"$output")
[ "$villagers" = 4 ] || fail "the market's villagers: $villagers of 4 named and dressed: $(grep -a '^probe villager=' <<<"$output")"
houses=$(grep -acE "^probe house House [123]=GameWall(Lime|Ochre|Rose) GameRoof(Shingle|Slate|Thatch) (Sign|Flag|Chimney)$" <<<"$output")
[ "$houses" = 3 ] || fail "the market's houses: $houses of 3 drew a wall, a roof and one decoration: $(grep -a '^probe house' <<<"$output")"
# Frame 70, the first of the uncovered level (the probe holds the giant, so
# the camera still looks over the market): the emblem over its rectangle to
# the pixel; each house wall and villager body the camera sees (the first
# two houses and the four villagers at least) shows the material its prop drew.
uncovered=$(sed -n 's/^probe level uncovered in frame=//p' <<<"$output")
[ -n "$uncovered" ] && [ "$uncovered" -le 70 ] || fail "the skipped intro did not uncover the level by frame 70: '$uncovered'"
sed -n 's/^probe market on screen in frame 70=//p' <<<"$output" >"$work/market/screen.rows"
python3 - "$here/../Classes" "$work/market/frames/frame-00070.png" "$work/market/screen.rows" <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def px(x, y):
    return tuple(rows[y][4 * x:4 * x + 3])
def magenta(c):
    return c[0] > 100 and c[2] > 80 and c[1] < 0.4 * c[0]
# The materials' colours, told apart by their proportions, which light and shade keep.
colours = {"GameWallLime": (0.92, 0.9, 0.82), "GameWallOchre": (0.85, 0.62, 0.25), "GameWallRose": (0.85, 0.45, 0.55),
           "GameBodySlender": (0.1, 0.62, 0.55), "GameBodySturdy": (0.85, 0.45, 0.08)}
def proportions(c):
    total = float(sum(c)) or 1.0
    return [v / total for v in c]
def nearest(c):
    p = proportions(c)
    return min(colours, key=lambda name: sum((a - b) ** 2 for a, b in zip(p, proportions(colours[name]))))
bad, seen = [], {"wall": 0, "body": 0}
for t in range(27, 117, 6):
    for x, y, inside in ((25, t, True), (22, t, False), (118, t, True), (121, t, False),
                         (t, 25, True), (t, 22, False), (t, 118, True), (t, 121, False)):
        if magenta(px(x, y)) != inside:
            bad.append("emblem edge (%d, %d): %s" % (x, y, px(x, y)))
for line in open(sys.argv[3]):
    kind, name, x, y, material = line.split()
    c = px(int(x), int(y))
    if max(c) < 30 or nearest(c) != material:
        bad.append("%s %s at (%s, %s): %s, not %s" % (kind, name, x, y, c, material))
    seen[kind] += 1
if seen["wall"] < 2 or seen["body"] < 4:
    bad.append("in view: %s, not two walls or more and the four bodies" % seen)
for why in bad[:12]:
    print(why)
sys.exit(1 if bad else 0)
PY
  fail "the level's captured frame does not show its emblem, houses and villagers"
# The barn: a sound every 2 to 5 s (plus the last one's length), the camera
# shaken with each, each heard at its own tone.
python3 - "$here" "$work/market/audio.wav" <<PY || fail "the barn's sounds"
import re, sys
sys.path.insert(0, sys.argv[1] + "/../Classes")
from wav_levels import level, read_wav
rate, channels, mono = read_wav(sys.argv[2])
sounds = re.findall(r"^probe barn sound at \(s\)=([0-9.]+) (BarnCreak\w+), camera shaken (\w+)$", """$output""", re.M)
bad = []
if len(sounds) < 2:
    bad.append("%d barn sounds in 9 s" % len(sounds))
times = [float(t) for t, _, _ in sounds]
for a, b in zip(times, times[1:]):
    if not 2.0 - 0.03 <= b - a <= 5.0 + 0.03:
        bad.append("sounds %.2f s apart" % (b - a))
for t, asset, shaken in sounds:
    t = float(t)
    low, high = level(mono, rate, 350, t + 0.03, t + 0.28), level(mono, rate, 520, t + 0.03, t + 0.28)
    heard = "BarnCreakLow" if low > high else "BarnCreakHigh"
    if heard != asset or max(low, high) < 0.03:
        bad.append("%s at %.2f s heard as %s (350 Hz %.3f, 520 Hz %.3f)" % (asset, t, heard, low, high))
    if shaken != "True":
        bad.append("the camera is not shaken with the sound at %.2f s" % t)
for why in bad:
    print(why)
sys.exit(1 if bad else 0)
PY

# ---- The game's own run of its levels: level 1's timeline and emblem ----
mkdir -p "$work/run"
status=0
output=$("$player" --data "$game" --frames 150 --load-levels --frame-time 0.033 --capture "$work/run/frames" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the game's run: exit $status"
sed -n '/^Loaded level 1 /,$p' <<<"$output" | grep -aqxF "Sequence: a note from the timeline" ||
  fail "the game's run: no timeline note after level 1 is loaded"
sed -n '/^Loaded level 1 /,$p' <<<"$output" | grep -aqxF "Sequence: the HUD switch turned on" ||
  fail "the game's run: the timeline does not turn the HUD switch on"
last=$(ls "$work/run/frames" | tail -1)
python3 - "$here/../Classes" "$work/run/frames/$last" <<'PY' || fail "the game's last frame does not show the emblem over its rectangle"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def magenta(x, y):
    c = rows[y][4 * x:4 * x + 3]
    return c[0] > 100 and c[2] > 80 and c[1] < 0.4 * c[0]
ok = all(magenta(x, y) for x, y in ((25, 25), (118, 25), (25, 118), (118, 118))) and \
     not any(magenta(x, y) for x, y in ((21, 70), (122, 70), (70, 21), (70, 122)))
sys.exit(0 if ok else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   sequence commands, level flow, randomised props, ambient loop and layout quad"
