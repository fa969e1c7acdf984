#!/usr/bin/env bash
# Damage to the giant in the player, in the builder's test scene (level 0
# replaced, GameProbes.dll beside the game's image), read from the probe
# lines and the captured frames: a damage's loss at "Chest" with the hurt
# sound and the flash, on a total of 10 and of 0; the additive reaction,
# restarted by reacting damages and left running by others; the chaser
# strike, a defender's strike and a damage source at the same receiver; the
# score labels; the weapon pick-up volume and the bonus labels; and on the
# frames, the score label rising and "+500" over the taken weapon.
# Usage: player-game-damage.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror'
. "$here/game-scene-kit.sh"
value() { sed -n "s/^probe $1=//p" <<<"$output" | head -1; }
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
ROWS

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

[ "$failures" -eq 0 ] || exit 1
echo "giant damage: all cases hold"
