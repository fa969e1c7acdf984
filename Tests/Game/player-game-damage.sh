#!/usr/bin/env bash
# Damage to the giant in the player, in the builder's test scene (level 0
# replaced, GameProbes.dll beside the game's image), read from the probe
# lines and the captured frames: a damage's loss at "Chest" with the hurt
# sound and the flash, on a total of 10 and of 0; the additive reaction,
# restarted by reacting damages and left running by others; the chaser
# strike, a defender's strike and a damage source at the same receiver; the
# score labels; the weapon pick-up volume and the bonus labels; a house
# struck through the trigger before it; a shader override; and on the
# frames, the score label rising and "+500" over the taken weapon. Then the
# playable level: the defender's strike from its model, the level's labels,
# the club taken through the giant's volume, the trigger before House 1 and
# the fences' shader override. And the faults: a text table without the
# score captions, a score of a type without a colour.
# Usage: player-game-damage.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror'
. "$here/game-scene-kit.sh"
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }

build_scene giant-damage --test-scene giant-damage
run_player giant-damage --frames 560 --frame-time 0.02 --capture "$work/giant-damage/frames" --capture-every 1
[ "$status" -eq 0 ] || fail "giant-damage: exit $status"
grep -aq "^probe cases done in frame=" <<<"$output" || fail "giant-damage: the probe did not finish its cases"
no_exception giant-damage
expect_rows <<'ROWS'
damage point=Chest|the receiver reports at its "Chest"
total 10, a damage of 2.5=-2 Loss 4 at chest True; total 8; hurt sound True; flash shows GameGiantFlash (Instance)|2.5 is a loss of -2 at the chest: total 8, the relay's sound, the damage flash
the loss's labels=-2 (1, 0, 0) rise 100 scale 1 / Ouch! (1, 0, 0) rise 100 scale 1|a loss shows red under the tinted loss caption
after the flash the torso shows=GameGiantSkin (Instance)|the flash ends on the torso's own material
total 0, a damage of 4=-4 Loss 4 at chest True; total 0; hurt sound True; flash shows GameGiantFlash (Instance)|at total 0 the total stays 0; the relay and the flash still
reaction fade seconds=0.1|the reaction fades over its scaled length (0.2 of 0.5 s at speed 1)
a reacting damage starts the reaction at=0|a reacting damage starts the reaction at normalised time 0
0.2 s in: running, weight above 0=True, True, True|the reaction runs and weighs in
a second reacting damage restarts at=0|a second reacting damage within its length restarts it at 0
a damage without reaction leaves it running=True|a damage without reaction leaves it running
the reaction faded out: weight=0|the reaction fades out after its end
the chaser strike's damage=15|the chaser strike deals 15 by default
a chaser strike=-15 Loss 13 at chest True; total 85; reacting False|the chaser strike: 15 of type 13, no reaction
a damage source=-5 Loss 3 at chest True; total 80|a damage source reaches the receiver with its amount and type
one receiver for all=True|defenders and damage sources find the giant's receiver
a restarting damage source reacts at=0|a damage source's restart flag plays the reaction
label of 150=+150 (1, 0.91, 0.67) rise 100 scale 1 / Awesome! (1, 0.85, 0.4) rise 100 scale 1|150 points: the first title, its caption untinted
label of 49=+49 (1, 0.91, 0.67) rise -100 scale 1|49 points: the number alone, rising at -100
label of -20 of a friend=-20 (1, 0, 0) rise 100 scale 1 / Not a friend! (1, 0, 0) rise 100 scale 1|a friend's loss: the special loss caption, tinted
label of 0=none|0 points: no label
another tag in the volume: mode, busy, labels=Unarmed, False, none|a collider of another tag in the pick-up volume changes nothing
a club in the volume: busy=True|a pick-up entering the volume is taken up
the first club: mode, label, total=Armed, +500 (1, 0.91, 0.67) rise -100 scale 1 / Weapon bonus! (1, 0.85, 0.4) rise -100 scale 1, 0|the bonus label at the weapon; no score recorded
the club entering while busy is left=True|a pick-up entering while the giant is busy is left
a second pick-up event: label, total=+500 (1, 0.91, 0.67) rise -100 scale 1 / Weapon bonus! (1, 0.85, 0.4) rise -100 scale 1, 0|a second pick-up, a second label, whatever its mode
before the override: groups, kind, replacement=Damage Peasant A Damage Peasant A, House, Damage Rubble A|the house as the scene has it
hits through the trigger=8 credited True grabbed False byWeapon False (groups Damage Peasant B Damage Peasant B, kind Barn, replacement Damage Rubble B)|the trigger rewrites groups, kind and replacement, then passes the hit on; of two hitters, one hit
the house gone, rubble B, no rubble A=True, True, True|the house turns into the trigger's replacement, once
the override's shader=VertexLit|the group's override holds the vertex-lit shader
shaders after the group's override=Damage Prop A DamageSharedPaint overridden, Damage Prop B DamageSharedPaint overridden, Damage Lone Prop DamageSharedPaint overridden, Damage Other Prop DamageOtherPaint Diffuse|every user of the shared material shows the new shader; another material keeps its own
a replacing receiver's strike, in order=peasant made, peasant spawned, damage -5, replacement made, replacement hit message, credited True|the streamed spawner's release, then the damage source, then the replacement with the hit message
ROWS
# Both hitters entered the trigger in one frame: the second rewrote the house again and its hit changed nothing.
entries=$(grep -a "^probe trigger Damage Override entered by Damage Hitter [12] in frame " <<<"$output" | sed 's/.* in frame //' | sort -u)
[ "$(wc -l <<<"$entries")" = 1 ] && [ "$(grep -ac "^probe trigger Damage Override entered by" <<<"$output")" = 2 ] ||
  fail "the two hitters did not both enter the trigger in one frame"

# The 150 label under the giant moving 2 pixels a frame (its rise speed of
# 100 at 0.02 s a frame, downward on the screen) over its first 15 frames;
# the bonus label of the second pick-up event in the top band, where the
# first one has faded out three frames before.
scored=$(value "the 150 label in frame")
bonus=$(value "the bonus label in frame")
python3 - "$here/../Classes" "$work/giant-damage/frames" "${scored:-0}" "${bonus:-0}" <<'PY' || fail "the frames do not show the score label moving and the bonus"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

gain = lambda r, g, b: r > 180 and 160 < g < 245 and 90 < b < 200

def rows_with(frame, area):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    x0, y0, x1, y1 = area
    return [y for y in range(y0, y1) if any(gain(*rows[y][4 * x:4 * x + 3]) for x in range(x0, x1))]

scored, bonus = int(sys.argv[3]), int(sys.argv[4])
middle, top = (300, 150, 660, 640), (300, 0, 660, 150)
early, late = rows_with(scored + 2, middle), rows_with(scored + 17, middle)
before, after = rows_with(bonus - 3, top), rows_with(bonus + 2, top)
moved = min(late) - min(early) if early and late else 0
if not (20 <= moved <= 40 and not before and len(after) > 20):
    print("score label moved %d rows; bonus rows before %d, after %d" % (moved, len(before), len(after)))
    sys.exit(1)
PY

# ---- Faults ----
# A text table without the score captions, then a score of ScoreType 3.
build_scene score-label-faults --test-scene score-label-faults
run_player score-label-faults --frames 30 --frame-time 0.02
[ "$status" -eq 0 ] || fail "score-label-faults: exit $status"
grep -aq "^probe score fault cases done in frame=" <<<"$output" || fail "score-label-faults: the probe did not finish its cases"
expect_rows <<'ROWS'
150 points without their caption in the table=+150 / score.title1|a caption missing from the table shows its key
a loss without its caption in the table=-20 / score.loss|the loss caption missing from the table shows its key
a score of type 3: labels, the raiser still there=none, True|a score type without a colour shows no label
ROWS
[ "$(grep -ac "^KeyNotFoundException: The given key .3. was not present" <<<"$output")" = 1 ] ||
  fail "the score of type 3 did not log the colour lookup's missing-key error once"
[ "$(grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -avc "^KeyNotFoundException: The given key .3. was not present")" = 0 ] ||
  fail "score-label-faults logs another exception"

# ---- The playable level ----
# The giant passes the defender, whose model strikes it; the probe moves the
# club into the giant's pick-up volume and a first hitter into the trigger
# before House 1. The level's intro is skipped once it runs (a player's
# Space in frame 12).
build_scene damage-level --test-scene damage-level
printf '12 key-down 32\n13 key-up 32\n' >"$work/damage-level/skip.input"
run_player damage-level --frames 1500 --frame-time 0.02 --input "$work/damage-level/skip.input"
[ "$status" -eq 0 ] || fail "damage-level: exit $status"
grep -aq "^probe level cases done in frame=" <<<"$output" || fail "damage-level: the probe did not finish its cases"
no_exception damage-level
expect_rows <<'ROWS'
the defender's model two levels down: strike, animation=True, True|the defender's strike sits on its model two levels down, beside its animation
the defender's strike=-15 Loss 13|the defender's swing calls its model's strike: 15 of type 13 at the giant
the defender's strike label=-15 (1, 0, 0) rise 100|the level's score labels show the loss in red
the total after the strike, at least 0=True|the level's total never goes below 0
the club in the giant's volume: mode, label=Armed, +500 (1, 0.91, 0.67) rise -100 / [no text table] (1, 0.85, 0.4) rise -100|the playable giant's volume takes up the club; the level's bonus label shows (no text table in this test's level 0)
House 1's override: replacement, peasants, kind, target=House Rubble, Peasant Woman, House, House 1|the trigger before House 1 and what it rewrites
House 1 struck through its override: gone, hits=True, 4 credited True grabbed False byWeapon False (groups Peasant Woman Peasant Woman, kind House)|a first hitter in the trigger strikes House 1, which releases its women only
the fences' shader=VertexLit|the fences' shader override
timber users outside the fences, all overridden=True, True|every user of the fences' material shows the vertex-lit shader, the carts' too
ROWS

[ "$failures" -eq 0 ] || exit 1
echo "giant damage: all cases hold"
