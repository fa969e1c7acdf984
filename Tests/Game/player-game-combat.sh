#!/usr/bin/env bash
# The giant's strikes, grabs and weapon in the player, in the builder's test
# scenes (a giant stopped a fifth along a straight path, its probe driving
# the actions), read from the probe lines, the captured frames and the
# captured sound, at --frame-time 0.02: the swing clips' blend by the
# target's angle, an early-stopped front clip and the fade after it, a busy
# giant's ignored actions; weapon wear over eleven strikes with its sounds
# and the weapon drawn exactly while armed; the attack arc's reach, ranges
# and aimed side; the sweep's box, its length of time, two sweeps a frame
# apart and the units 8 and 12 ahead that unarmed and armed strikes reach; a
# grab carried into the hand and a weapon taken into the slot; two
# pick-ups in a row, each taking its weapon through the clip; a carried
# target destroyed early; a strike seen from the side; and a strike on a
# path heading +x, which sweeps about its target; and the attack input under
# scripted taps with the torso aim, the weapon swing and its target zones.
# Usage: player-game-combat.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror'
. "$here/game-scene-kit.sh"
use_named_scenes_at_fixed_frames
# Every "probe ROW|WHY" line of standard input is expected.
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }

# ---- Blends ----
scene giant-blends
run giant-blends 300
finished giant-blends
no_exception giant-blends
expect_rows <<'ROWS'
giant stands at=(0, 0, 19.9993) facing (0, 0, 1)|the probe stops the giant a fifth along its path, facing along it
ahead side=1|a target straight ahead is on side 1 (left)
ahead angle weight=0|a target straight ahead weighs 0
busy in the Attack call=True|Attack's coroutine sets the busy flag in the call
ahead clips with weight=StrikeLeftFront:1|straight ahead only the unarmed left-front clip plays
busy during the strike=True|the giant is busy while it strikes
busy giant keeps its target=True|a busy giant ignores Attack
busy giant's Grab leaves the colliders on=True|a busy giant ignores Grab
busy giant's PickUp leaves the weapon=True|a busy giant ignores PickUp
busy giant's Attack struck once=1|the ignored Attack swept nothing
right 45 side=2|a target 45 degrees right is on side 2
right 45 angle=45|AngleTo of a target 45 degrees right
right 45 clips with weight=StrikeRightFront:0.5 StrikeRightSide:0.5|45 degrees right: right-side 0.5, right-front 0.5
front clip's normalized time at the stop below 1=True|the front clip is stopped before its end
strike over in the frame of the stop=True|a stopped front clip ends the strike that frame
side weight at the stop=0.5|the side clip weighs 0.5 when the strike ends
side weight a tenth after the stop, as a share of the start=0.67|the side clip fades linearly
seconds until the side clip weighs 0=0.3|the side clip fades to 0 over 0.3 s
ROWS
# The stopped front clip, enabled again by its fade, advances from the next frame.
front=$(value "seconds until the front clip weighs 0")
[ "$front" = 0.3 ] || [ "$front" = 0.32 ] || fail "the front clip's fade to 0 took $front s, not 0.3 s (and a frame)"

# ---- Weapon wear, with its sounds ----
scene giant-wear
status=0
output=$("$player" --data "$work/giant-wear/Data" --frames 1200 --frame-time 0.02 \
  --audio-capture "$work/giant-wear/audio.wav" 2>&1) || status=$?
finished giant-wear
no_exception giant-wear
expect_rows <<'ROWS'
Weapon Pickup A gone=True|the pick-up is destroyed once taken
sound after Weapon Pickup A=WeaponTakenSound|taking a weapon plays the first weapon sound
after the first pick-up=uses 0 Armed|taking a weapon arms the giant
after 3 strikes=uses 3 Armed|armed strikes count
after a pick-up while armed=uses 0 Armed|a pick-up while armed resets the count
armed frames=True|the giant was armed for long
frames the weapon was drawn, less the armed frames=0|the weapon is drawn in every armed frame
frames the weapon was drawn while not armed=0|the weapon is drawn only while armed
in the 11th strike's call=uses 0 Unarmed sound WeaponLostSound|the 11th strike drops the weapon and plays the second weapon sound
the 11th strike's clips with weight=StrikeLeftFront:1 WeaponHold:1|the 11th strike swings with the unarmed clips
ROWS
for strike in 1 2 3 4 5 6 7 8 9 10; do
  expect "probe after strike $strike=uses $strike Armed" "strike $strike keeps the weapon"
done
grep -aq "^probe a busy giant's Attack wore the weapon" <<<"$output" && fail "an Attack ignored while busy wore the weapon"
# The sounds heard: taking (1800 Hz after its first 0.15 s) twice, losing (300 Hz) once, at the end.
taken=$(python3 "$here/game_audio.py" "$work/giant-wear/audio.wav" bursts 1800 0.1 0.5 | wc -l)
lost=$(python3 "$here/game_audio.py" "$work/giant-wear/audio.wav" bursts 300 0.1 0.5)
[ "$taken" = 2 ] || fail "the weapon-taken sound is heard $taken times, not twice"
[ "$(wc -l <<<"$lost")" = 1 ] && [ -n "$lost" ] || fail "the weapon-lost sound is not heard once: '$lost'"
done_at=$(value "cases done in frame")
python3 -c 'import sys; t, end = float(sys.argv[1]), int(sys.argv[2]) * 0.02; sys.exit(0 if end - 2.5 < t < end else 1)' \
  "${lost:-0}" "${done_at:-0}" || fail "the weapon-lost sound at ${lost:-?} s is not the 11th strike's (cases done at frame $done_at)"

# ---- Attack arcs ----
scene giant-arcs
run giant-arcs 40
finished giant-arcs
no_exception giant-arcs
expect_rows <<'ROWS'
reach in mode 0=9.5|reach 9.5 unarmed
reach in mode 1=15|reach 15 armed
reach in mode 2=15|reach 15 in any other mode
range reach in mode 0=9.5|a range's reach is the mode's
range reach in mode 2=15|a range's reach is the mode's
GetRange(0)=14.85 -> -14.85|the centre sweeps +14.85 to -14.85 degrees
GetRange(1)=-14.85 -> -45|the left third sweeps -14.85 to -45 degrees
GetRange(2)=45 -> 14.85|the right third sweeps +45 to +14.85 degrees
GetRange(7)=-14.85 -> 14.85|any other side sweeps -14.85 to +14.85 degrees
GetCurrentRange is the current side's=True|GetCurrentRange
side straight ahead with aim side 2=0|an aim straight ahead is the centre
side 10 degrees right with aim side 2=0|an aim inside the centre third is the centre
side 30 degrees right with aim side 2=2|an aim right of the centre third takes the aim's side
side 30 degrees left with aim side 1=1|an aim left of the centre third takes the aim's side
side on the inner boundary with aim side 2=2|exactly on the inner boundary is not the centre (right)
side on the inner boundary with aim side 1=1|exactly on the inner boundary is not the centre (left)
ROWS

# ---- Sweeps ----
scene giant-sweep
run giant-sweep 250
finished giant-sweep
no_exception giant-sweep
expect_rows <<'ROWS'
box before any sweep=(2, 3, 1) centre (0, 0, 0.5) on False|the hit box is off at start, as the scene has it
box in the sweep's call=(2, 3, 9.5) centre (0, 0, 4.75) on True|a sweep sets the box's length to the reach and its centre to half of it
frames of 0.02 s the box was on=10|the box is on for 0.2 s
box after the sweep=False|then off
box reach of the second sweep=15|the second sweep's reach
frames of 0.02 s the box was on after the second sweep=10|the second sweep runs 0.2 s from its own start
frames the pivot faced outside the second range=0 of 10|one routine, for the second range
units entered by an unarmed strike=Near Unit|an unarmed strike reaches the unit 8 ahead, not the one 12 ahead
units entered by an armed strike=Far Unit Near Unit|an armed strike reaches the unit 12 ahead
ROWS
# The hit box's trigger flag read back through BoxCollider.isTrigger and Collider.isTrigger.
expect "probe box is a trigger=True True" "the scene's hit box reads as a trigger"


# ---- Grab and pick-up ----
scene giant-grab
run giant-grab 300
finished giant-grab
no_exception giant-grab
expect_rows <<'ROWS'
colliders on after the Grab call=0 of 2|a grab turns off the target's colliders, its child's too
distance to the hand 0.2 s into the carry=away|the carry moves the target toward the hand
first at the hand, seconds into the carry=0.26|at the hand once 0.25 s have passed (the first frame after)
left the hand again before FinishCarry=False|held at the hand
grabbed target after FinishCarry=destroyed|FinishCarry destroys the carried target
UnitScored raised by FinishCarry=grabbed True credited False in its frame|FinishCarry hands the grab to the target's hit receiver, which raises it once
pick-up distance to the slot 0.1 s into the take=away|the pick-up moves toward the weapon slot
pick-up first in the slot, seconds into the take=0.16|in the slot once 0.15 s have passed (the first frame after)
WeaponPickedUp raised=1 with Armed|one WeaponPickedUp with mode 1
weapon mode after the pick-up=Armed|the pick-up arms the giant
pick-up after the take=gone|the pick-up is destroyed
WeaponPickedUp raised after the pick-up's end=1|no second event
ROWS

# ---- Two pick-ups in a row, the second walked into the pick-up volume ----
scene giant-repick
run giant-repick 250
finished giant-repick
no_exception giant-repick
expect_rows <<'ROWS'
first pick-up: TakeWeapon calls, events, gone=1, 1, True|the pick-up clip's point takes the first weapon
pick-up clip between: weight, playing, past its end=0, True, True|between the pick-ups the clip rests faded out past its end
second pick-up started=True|a pick-up entering the volume of an idle giant starts the pick-up
second pick-up: TakeWeapon calls, events, gone=2, 2, True|the rewound clip's point takes the second weapon, once
weapon mode after both=Armed|the second weapon arms the giant
ROWS

# ---- A carried target destroyed before the carry ----
scene giant-lost-carry
run giant-lost-carry 250
finished giant-lost-carry
missing=$(grep -anxF "GiantCombat: the grabbed target's object is missing; there is nothing to carry" <<<"$output" | cut -d: -f1)
failure=$(grep -an "^NullReferenceException" <<<"$output" | head -1 | cut -d: -f1)
[ -n "$missing" ] || fail "a lost carry: no missing-object line"
[ -n "$failure" ] && [ "$failure" -gt "${missing:-0}" ] || fail "a lost carry: no null-reference failure after the missing-object line"
grep -aq "at GiantCombat+<CarryRoutine>" <<<"$output" || fail "a lost carry: the failure is not the carry routine's"
# FinishCarry reaches for the missing object's hit receiver: a second failure, its own.
[ "$(grep -ac "^NullReferenceException" <<<"$output")" = 2 ] || fail "a lost carry: not two failures"
grep -aq "at GiantCombat.FinishCarry" <<<"$output" || fail "a lost carry: the second failure is not FinishCarry's"
expect_rows <<'ROWS'
FinishCarry reached=True|the grab clip goes on to FinishCarry
a strike after the lost carry starts=True|the giant goes on
the strike after the lost carry swept=1|and strikes
ROWS

# ---- A strike seen from the side ----
scene giant-strike-frames
run giant-strike-frames 100 --capture "$work/frames" --capture-every 1
finished giant-strike-frames
no_exception giant-strike-frames
rest=$(value "rest frame")
middle=$(value "mid-swing frame")
back=$(value "back frame")
# The arm's clay red ahead of the torso (right of it in the picture), at shoulder height.
python3 - "$here/../Classes" "$work/frames" "$rest" "$middle" "$back" <<'PY' || fail "the frames do not show the arm at rest, mid-swing and back"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

def arm_pixels(frame):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], int(frame)))
    count = 0
    for y in range(150, 420):
        row = rows[y]
        for x in range(445, 620):
            r, g, b = row[4 * x], row[4 * x + 1], row[4 * x + 2]
            if r > 50 and g < r * 0.6 and b < r * 0.5:
                count += 1
    return count

counts = [arm_pixels(f) for f in sys.argv[3:6]]
if not (counts[0] == 0 and counts[1] > 500 and counts[2] == 0):
    print("arm pixels at rest, mid-swing, back:", counts)
    sys.exit(1)
PY
# Nothing logged as an error (the audio and graphics drivers' own lines aside).
grep -av "^ALSA lib \|^GL_" <<<"$output" | grep -aiq "error" && fail "the strike's frames log an error"

# ---- A strike on a path heading +x ----
scene giant-strike-east
run giant-strike-east 120
finished giant-strike-east
no_exception giant-strike-east
expect_rows <<'ROWS'
giant stands at=(19.9993, 0, 0) facing (1, 0, 0)|the giant faces +x
units entered by a strike ahead=Near Unit|the strike sweeps about its target, not 90 degrees off it
ROWS

# ---- The attack input, the torso aim and the weapon swing ----
# Taps on finger 0: 24 frames (0.48 s) from frame 20, which starts a
# sequence at 45 degrees right; one of 17 frames going down in frame 85,
# during that sequence (which ends in frame 97), and up after it, timed from
# the first tap's press; 26 frames (0.52 s) from frame 150; 24 frames
# from frame 200 while control is off. Then the probe's own cases.
scene giant-attack
cat >"$work/giant-attack/taps.input" <<'STEPS'
20 touch began 0 480 200
44 touch ended 0 480 200
85 touch began 0 480 200
102 touch ended 0 480 200
150 touch began 0 480 200
176 touch ended 0 480 200
200 touch began 0 480 200
224 touch ended 0 480 200
STEPS
run giant-attack 1400 --input "$work/giant-attack/taps.input"
finished giant-attack
no_exception giant-attack
expect_rows <<'ROWS'
torso clips weighing before Start=6|the probe weighs all six torso clips
torso clips weighing 0.4 s after Start=0|Start fades all six to 0
press up in frame=44|the first tap's release is seen in frame 44
sequence end=frame 97|the tapped sequence ends between the second tap's press and its release
torso 15 frames into the tapped sequence=angle 45 weight 1 clips TorsoAimCentre:0.5 TorsoAimRight:0.5|45 degrees right at weight 1: right 0.5, centre 0.5
strike of the tapped sequence=True|a strike target outside the zones: Attack
kind 5: locked, combat busy, swing busy=True False False|kind 5 runs a sequence without an action
kind 5: aim weight after=0|the torso is out again
kind 5: combat target=False|kind 5 hands nothing to the combat
blend-out replaced: weight fell from 1 before the blend-in=True|the blend-out heads for 0 from the weight reached
blend-out replaced: its waiter released within a frame=True|a blend-out replaced by a newer blend releases its waiter
blend-out replaced: the aim loop goes on=weight 1 clips TorsoAimLeft:1|the newer blend keeps the aim loop: -120 degrees, left 1
blend-out replaced: the last blend-out ends the aim loop=True|a blend-out that ends its own blend ends with the weight at 0
marker forward=True|end A lies ahead of end B
current zone is the forward one=True|the forward zone while the marker says forward
forward zone entries of the two-collider target=1|two colliders of one target add it once
reverse zone holds its target=True|the reverse zone keeps its target
can swing at the forward target, at the reverse one=True False|swingable only in the current zone
reversed: current zone is the reverse one=True|the reverse zone once the marker says reverse
reversed: can swing at the forward target, at the reverse one=False True|the forward target is swingable only while forward
reversed: swing clip=SwingReverse|the reverse clip while reverse
zone strike: swing busy, combat busy=True False|a strike target in the current zone swings
zone strike: combat's target unchanged=True|and never calls Attack
zone strike: swing clip=SwingForward|the forward clip
zone strike: forward collider, reverse collider=True False|the forward collider is the swing's, the reverse one not
Swing during a swing keeps the target=True|Swing during a swing is ignored
after EndSwing: active collider kept, forward collider counts=True False|after EndSwing no collider counts, though the active one is kept
zone strike: combat never busy=True|the combat was never asked
after the swing: active collider=null|the routine clears the active collider at the clip's end
after the porch left: entries of its target=0|the first collider out removes the target
after the porch came back: entries of its target=1|and the next one in adds it again
reverse zone: entries lost a frame after the destroy, destroyed ones left=1 0|a destroyed target leaves the list in the next frame
destroyed during a sequence: angle kept=True|the angle keeps its last value
destroyed during a sequence: released=True|the sequence ends
kind 0: combat grabs=True|kind 0 grabs
kind 2: combat picks up=True|kind 2 picks up
kind 2: weapon mode after=Armed|the pick-up arms the giant
benchmark: frames from an end to the next start=1,1,1|in the benchmark run a new sequence starts in the frame after the last one ends
ROWS
# EndSwing, the clip's point at 0.9 s, clears the busy flag (seen a frame later in the coroutine pass).
cleared=$(value "swing's busy flag cleared, seconds")
[ "$cleared" = 0.9 ] || [ "$cleared" = 0.92 ] || fail "the swing's busy flag cleared after $cleared s, not 0.9 s (and a frame)"
# The torso turned toward the target 45 degrees right: half the aim clip's 55 degrees.
yaw=$(value "torso yaw 15 frames into the tapped sequence")
python3 -c 'import sys; sys.exit(0 if 20 < float(sys.argv[1]) < 35 else 1)' "${yaw:-0}" ||
  fail "the torso turned ${yaw:-?} degrees, not about 27.5 to the right"
# The scripted taps start one sequence, in the first tap's release frame.
starts=$(sed -n 's/^probe sequence start=frame \([0-9]*\) .*/\1/p' <<<"$output" | awk '$1 < 240' | tr '\n' ' ')
[ "$starts" = "44 " ] || fail "the taps started sequences in frames '$starts', not only in 44"
[ "$(grep -ac "^probe sequence start=frame 44 target Right Target$" <<<"$output")" = 1 ] ||
  fail "the tapped sequence is not logged once with its target"
[ "$(grep -ac "^probe sequence start=" <<<"$output")" = "$(grep -ac "^probe sequence end=" <<<"$output")" ] ||
  fail "not every sequence that started ended"
# The frames of the tapped sequence: the giant at rest before the release
# (frames 30 and 40 alike), then 20 frames in its torso turned toward the
# target and its arm raised in the strike.
run giant-attack 75 --input "$work/giant-attack/taps.input" --capture "$work/giant-attack/frames" --capture-every 1
python3 - "$here/../Classes" "$work/giant-attack/frames" <<'PY' || fail "the frames do not show the giant at rest, then turned and striking"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

def giant_pixels(frame):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    return [tuple(rows[y][4 * x:4 * x + 3]) for y in range(260, 430) for x in range(400, 580)]

def changed(a, b):
    return sum(1 for p, q in zip(a, b) if max(abs(p[i] - q[i]) for i in range(3)) > 24)

rest, before, turned = giant_pixels(30), giant_pixels(40), giant_pixels(64)
still, moved = changed(rest, before), changed(before, turned)
if not (still == 0 and moved > 1500):
    print("changed pixels at rest %d, from rest to the strike %d" % (still, moved))
    sys.exit(1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   the giant's strikes, grabs and weapon"
