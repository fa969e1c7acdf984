#!/usr/bin/env bash
# The artillery through the player, at --frame-time 0.02: the director's
# volleys on a seeded generator (the silent launcher and the others' sides),
# a lone launcher's volley, the barrage's single shots and volleys over two
# rounds and its stop, a target lost while the barrage runs and a director
# whose spawner never spawns (each failure logged, the game going on, exit
# 0); the bombardment on the path-completed event, its shots and salvo
# sounds (in the captured sound) 0.2 to 0.3 s apart, deaf once destroyed;
# the explosion push; a shell's trail let go when it strikes; the tossed
# units' hops, landings and runs; and the playable level's artillery, its
# barrage started by the level's flow once the intro is skipped.
# Usage: player-game-artillery.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game-scene-kit.sh"
within() { python3 -c 'import sys; v, lo, hi = map(float, sys.argv[1:]); sys.exit(0 if lo <= v <= hi else 1)' "$@" 2>/dev/null; }
sound() { python3 "$here/game_audio.py" "$@"; }

# ---- The director ----
scene director --test-scene artillery-director
run director --frames 1400 --frame-time 0.02
[ "$status" -eq 0 ] || fail "artillery-director: exit $status"
expect_rows <<'ROWS'
probe director target=Director Target(Clone)|the director aims at what its spawner spawned
probe volley excluded indices=1 2 3|200 volleys: the silent launcher is 1, 2 or 3, each seen
probe volleys as planned=200|every other launcher j fires at 13.75 j - 27.5
probe volley sides without index 2=-27.5 -13.75 13.75 27.5|the volley's sides around the gap
probe lone volley sides=0|a single launcher's volley fires at side 0 (mended: no division by 0)
probe lone volley fired=True|the single launcher fires
probe barrage single shots=True|single shots between the volleys
probe barrage sides within 40=True|single shots at sides in [-40, 40]
probe barrage gaps 0.5 to 0.9 s=True|single shots 0.5 to 0.9 s apart
probe barrage singles for 4 to 5 s=True|single shots for 4 to 5 s, then the last gap and 0.5 s before the volley
probe barrage volleys of four=True|each volley: four launchers at once
probe barrage round again 1 s after its volley=True|the next round starts 1 s after the volley
probe shots after StopFiring=0|StopFiring stops the barrage
probe after the target's loss: shell in flight=True|the shell in flight flies on without its target
probe after the target's loss: frames go on=3|the game goes on after the barrage's failure
probe never spawned: StartFiring=returned|the failure of a director whose spawner never spawned stays in its coroutine
probe never spawned: shots=0|it fires nothing
probe artillery director=done|the director's cases ran to their end
ROWS
# Both failures logged where the barrage aims: the lost target and the target never set.
[ "$(grep -ac "^NullReferenceException" <<<"$output")" = 2 ] || fail "the barrages' failures: not two null-reference failures logged"
[ "$(grep -ac "^  at ArtilleryDirector.Fire (" <<<"$output")" = 2 ] || fail "the failures logged do not name the director's Fire"

# ---- The bombardment, the explosion push and a shell's trail ----
scene salvo --test-scene artillery-salvo
run_player salvo --frames 600 --frame-time 0.02 --audio-capture "$work/salvo/audio.wav" \
  --capture "$work/salvo/frames" --capture-every 1
[ "$status" -eq 0 ] || fail "artillery-salvo: exit $status"
no_exception artillery-salvo
expect_rows <<'ROWS'
probe salvo shots=3|the path-completed event: three shots
probe salvo first shot at once=True|the first shot with the event
probe salvo shots 0.2 to 0.3 s apart=True|each 0.2 to 0.3 s after the last
probe salvo aims are targets=True|each at one of the targets
probe destroyed bombardment shots=0|destroyed, the bombardment no longer answers the event
probe push bodies found=3|the push finds the bodies below it
probe pushed Push Body 1=away|each body below it is pushed away from the centre
probe pushed Push Body 2=away|each body below it is pushed away from the centre
probe pushed Push Body 3=away|each body below it is pushed away from the centre
probe pushed Push Outsider=still|a body beside it is not pushed
probe trail before the hit: under the shell=True|the trail flies with its shell
probe trail shell gone=True|the struck shell is gone
probe trail target hurt=1|the target is hurt once
probe trail kept=True|the trail outlives its shell
probe trail parent=none|the trail is let go
probe bare target: exploded after=4|a target-tagged box without a damage receiver: an ordinary collider, exploded 4 s later
probe bare target: counts=0 1|counter 5 only
probe artillery salvo=done|the salvo's cases ran to their end
ROWS
# The frames: two after the hit, the trail's puffs and the impact around the
# trail's point; 1.8 s later (the puffs live at most 1.2 s, the impact
# 1.5 s) nothing but the background anywhere: the trail no longer emits.
gone=$(sed -n 's/^probe trail shell gone in frame=//p' <<<"$output")
spot=$(sed -n 's/^probe trail on screen=(\([0-9.]*\), \([0-9.]*\),.*/\1 \2/p' <<<"$output")
python3 - "$here/../Classes" "$work/salvo/frames" "${gone:-0}" ${spot:-0 0} <<'PY' || fail "the trail's frames: it does not stop emitting"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
folder, gone, x, y = sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])

def marked(n, box):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (folder, n))
    background = rows[0][0:3]
    count = 0
    for row in range(height):
        for column in range(width):
            near = abs(column - x) < 60 and abs((height - 1 - row) - y) < 120
            if (near or not box) and rows[row][4 * column:4 * column + 3] != background:
                count += 1
    return count

after, later = marked(gone + 2, True), marked(gone + 90, False)
print("trail frames: %d marked pixels near the trail after the hit, %d in the whole frame 1.8 s later" % (after, later))
sys.exit(0 if after > 0 and later == 0 else 1)
PY
# Each wait ends in the first frame past it, up to 0.02 s late.
mapfile -t onsets < <(sound "$work/salvo/audio.wav" onsets 0.05 0.05)
[ "${#onsets[@]}" -eq 3 ] || fail "three salvo sounds, none after the bombardment is destroyed: ${#onsets[@]} onsets (${onsets[*]:-})"
for i in 1 2; do
  [ -n "${onsets[$i]:-}" ] || break
  within "$(python3 -c "print((${onsets[$i]} - ${onsets[$((i - 1))]}) / 44100)")" 0.19 0.33 ||
    fail "salvo sounds $i and $((i + 1)) are not 0.2 to 0.3 s apart: ${onsets[*]}"
done

# ---- The tossed units ----
scene tossed --test-scene tossed-units
run tossed --frames 1700 --frame-time 0.02
[ "$status" -eq 0 ] || fail "tossed-units: exit $status"
no_exception tossed-units
expect_rows <<'ROWS'
probe full toss sideways=True|10 in front of the giant along +z: no sideways hop
probe full toss along +z 20 to 30=True|it lands 25 x scale (0.8 to 1.2) further along +z
probe full toss landing height=0.2|0.2 above the ground the ray found
probe full toss peak 3 to 6=True|3 to 6 above its line at half time
probe full toss forward on landing=(0, 1, 0)|its landing axis (forward) follows the ground's normal
probe full toss gone after landing=5|it lies 5 s, then goes
probe weak toss distance ratio=0.16|a weak hit in its first frame: 0.4 x 0.4 of the distance
probe weak toss height ratio=0.4|and 0.4 of the height
probe landing on floor 29 under=-28.8 forward (0, 1, 0)|the ground ray, 10 above the landing point and 40 long, reaches 29 under it
probe landing on floor 31 under=0 forward (0, 1, 0)|no ground within the ray: the unadjusted point, normal up
probe landing on ledge on layer 22=1.2 forward (0, 1, 0)|layer 22 counts as ground
probe landing on roof 10.75 over=0.2 forward (0, 1, 0)|the ray starts 10 above the landing point, under a roof at 10.75
probe run from x=0|the runner lands at x = 0
probe run 1.5 s after landing toward=-x|from x = 0 it runs toward -x
probe tossed units=done|the toss cases ran to their end
ROWS
gone=$(sed -n 's/^probe run gone after landing=//p' <<<"$output")
within "${gone:-0}" 5.1 5.4 || fail "the runner goes after its run (0.2 s and 5 s): after ${gone:-nothing}"

# ---- The playable level's artillery ----
# The level's intro is skipped once it runs (Space in frame 12).
scene level --test-scene artillery-level
printf '12 key-down 32\n13 key-up 32\n' >"$work/level/skip.input"
run level --frames 1100 --frame-time 0.02 --input "$work/level/skip.input"
[ "$status" -eq 0 ] || fail "artillery-level: exit $status"
no_exception artillery-level
expect_rows <<'ROWS'
probe level director target=Giant(Clone)|the level's director aims at the spawned giant
probe level director launchers=5|five towers' launchers
probe level bombardment=5 launchers 3 targets sound ArtillerySalvo|the bombardment at the path's end
probe level giant shell box=True|the giant's shell box: a trigger with the target tag
probe level spawned peasants leave=Tossed Peasant|struck peasants sent in ahead of the giant are knocked away
probe level villagers leave=Peasant Remains|struck villagers leave their remains
probe level barrage node's director=True|the flow's barrage node holds the level's director
probe level barrage fires with the flow's barrage node active=True|the flow starts the barrage after the intro
probe level shells launched=True|the barrage's shells fly
probe level shells ended=True|and end
probe level shell at the giant: hits=1|a shell at the giant strikes its shell box: the towers' type counts a hit
probe artillery level=done|the level's cases ran to their end
ROWS

[ "$failures" -eq 0 ] || exit 1
echo "ok   the artillery, the tossed units and the playable level's artillery"
