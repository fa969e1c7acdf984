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
# grab carried into the hand and a weapon taken into the slot; a carried
# target destroyed early; a strike seen from the side; and a strike on a
# path heading +x, which sweeps about its target.
# Usage: player-game-combat.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror'
. "$here/game-scene-kit.sh"
# scene <name>: the test scene of that name.
scene() { build_scene "$1" --test-scene "$1"; }
# run <name> <frames> <player options...>: at 0.02 s a frame.
run() {
  local name=$1 frames=$2
  shift 2
  run_player "$name" --frames "$frames" --frame-time 0.02 "$@"
}
value() { sed -n "s/^probe $1=//p" <<<"$output" | head -1; }
# Every "probe ROW|WHY" line of standard input is expected.
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }
finished() {
  [ "$status" -eq 0 ] || fail "$1: exit $status"
  grep -aq "^probe cases done in frame=" <<<"$output" || fail "$1: the probe did not finish its cases"
}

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
pick-up distance to the slot 0.1 s into the take=away|the pick-up moves toward the weapon slot
pick-up first in the slot, seconds into the take=0.16|in the slot once 0.15 s have passed (the first frame after)
WeaponPickedUp raised=1 with Armed|one WeaponPickedUp with mode 1
weapon mode after the pick-up=Armed|the pick-up arms the giant
pick-up after the take=gone|the pick-up is destroyed
WeaponPickedUp raised after the pick-up's end=1|no second event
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
[ "$(grep -ac "^NullReferenceException" <<<"$output")" = 1 ] || fail "a lost carry: not one failure"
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

[ "$failures" -eq 0 ] || exit 1
echo "ok   the giant's strikes, grabs and weapon"
