#!/usr/bin/env bash
# The giant's rage in the player, in the builder's test scenes (level 0
# replaced, GameProbes.dll beside the game's image), read from the probe
# lines, the captured frames and the captured sound: the rage meter's gains
# and events, a filled meter's second of game time and five seconds of real
# time of rage (the announcement, the glow, the roar, the clip speeds, half
# full half-way), gains while a rage waits and runs (one rage), a full meter
# and a running rage at time scale 0; a relay whose level has no world-label
# spawner; the rage aura's fades, before and after its giant is spawned;
# the material flash (its middle, one effect over another, the glow's
# guard, the live material count over 50 flashes) and the glow's period;
# and the playable level, where four grabbed child peasants fill the meter:
# the glow, the aura and the announcement on its captured frames.
# Usage: player-game-rage.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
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
# run <name> <frames> <frame time> <player options...>
run() {
  local name=$1 frames=$2 frameTime=$3
  shift 3
  run_player "$name" --frames "$frames" --frame-time "$frameTime" "$@"
}
# Every "probe ROW|WHY" line of standard input is expected.
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }
pixels() { python3 - "$here/../Classes" "$@"; }

# ---- The rage meter, with its sound ----
scene rage-meter
run rage-meter 900 0.02 --audio-capture "$work/rage-meter/audio.wav"
finished rage-meter
no_exception rage-meter
expect_rows <<'ROWS'
rage entries=StrikeRightSide StrikeRightFront StrikeLeftSide StrikeLeftFront WeaponStrikeRightSide WeaponStrikeRightFront WeaponStrikeLeftSide WeaponStrikeLeftFront|the library's entries named in rageClipNames, in library order
torso shows its own material at start=True|the torso starts with its own material
a gain of 0: events A B C, level=1 0 0, 0|a gain of 0 raises EventA
a gain pulses FlashGain: the torso shows=GameGiantGlow (Instance)|every gain pulses FlashGain: the torso shows a copy of the glow material
a gain of a type without an entry=System.Collections.Generic.KeyNotFoundException|a unit type without an entry: the missing-key error
after the missing type: events A B C, level, the same gain flash=1 0 0, 0, True|the missing key changes nothing: no event, no level, no new flash
the own material back after the gain flash=True|the gain flash ends on the own material
two gains of 10: events A B C, level, fraction=3 0 0, 20, 0.2|gains below the maximum raise EventA
90 + 10: events A B C, level, pending, active=3 1 0, 100, True, False|90 + 10 of 100 starts rage and raises EventB, not EventA
a gain while the rage waits: events A B C, level=4 1 0, 125|a gain while the rage waits adds and raises EventA, not a second EventB
game seconds from the filling gain to rage=1.02|rage mode a second of game time (and a frame) after the filling gain
the meter stayed full and rage off through the wait=True|the meter stays full and rageActive false for that second
announcements in the frame rage began=1|one announcement when rage begins
announcement: text, colour, rise speed, font scale=RAGE!, RGBA(1.000, 0.000, 0.000, 1.000), -100, 1|the announcement: red, rising at -100, font scale 1
announcement: the localised text=True|the announcement is the localised rage text
announcement at the giant + (0, 7, 0)=True|the announcement stands over the giant + (0, 7, 0)
rage: glowing, the torso shows=True, GameGiantGlow (Instance)|rage starts the glow
rage: the roar plays=True|rage plays the roar
rage: clip speeds=1.3 1.3 1.3 1.3 1.3 1.3 1.3 1.3 / GrabFront 1|rage scales the named clips by 1.3 and no other
a gain during rage: events A B C, the level's rise=5 1 0, 25|a gain during rage adds to the meter and raises EventA, not EventB
the next frame's level is on the drain again=True|the next frame's drain overwrites the gain
after rage: level, events A B C=0, 5 1 1|rage ends with level 0 and one EventC
after rage: glowing, the own material back=False, True|the glow stops and the own material is back
after rage: the roar plays=False|the roar stops
after rage: clip speeds=1 1 1 1 1 1 1 1 / GrabFront 1|the clip speeds are back to 1
fraction half-way through rage=0.5|the meter is half full half-way
real seconds of rage=5|rage lasts five seconds of real time
a second after the rage: events A B C, announcements=5 1 1, 1|one rage routine: one EventB, one EventC, one announcement
at time scale 0, 2 s after a filling gain: active, pending, level=False, True, 100|at time scale 0 a full meter does not enter rage
game seconds from the time scale's return to rage=1.02|the wait goes on when the time scale returns
real seconds of a rage at time scale 0=5|a rage at time scale 0 ends on time
after the second rage: events A B C, level=5 2 2, 0|the second rage ends as the first
ROWS
# The roar (110 Hz, looped) heard through each rage and not around them.
began=$(sed -n 's/^probe rage began at real time=//p' <<<"$output" | tr '\n' ' ')
ended=$(sed -n 's/^probe rage ended at real time=//p' <<<"$output" | tr '\n' ' ')
python3 - "$here/game_audio.py" "$work/rage-meter/audio.wav" "$began" "$ended" <<'PY' || fail "the roar is not heard exactly through each rage"
import subprocess, sys
script, wav, began, ended = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4].split()
def level(a, b):
    return float(subprocess.check_output([sys.executable, script, wav, "level", "110", str(a), str(b)]))
ok = len(began) == 2 and len(ended) == 2
spans = []
for b, e in zip(began, ended):
    b, e = float(b), float(e)
    spans.append((level(b - 0.6, b - 0.1), level(b + 0.2, e - 0.2), level(e + 0.2, e + 0.6)))
    ok = ok and spans[-1][0] < 0.01 and spans[-1][1] > 0.15 and spans[-1][2] < 0.01
if not ok:
    print("110 Hz before, during and after each rage:", spans)
sys.exit(0 if ok else 1)
PY

# ---- The glow and the announcement on captured frames ----
run rage-meter 150 0.02 --capture "$work/rage-meter/frames" --capture-every 1
began=$(value "rage began in frame")
# The frame before rage and a sixth of the glow's period into it (its height):
# the torso golden over its clay, the red announcement above the giant.
pixels "$work/rage-meter/frames" "${began:-0}" <<'PY' || fail "the frames do not show the glow and the announcement"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

def count(frame, area, test):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    x0, y0, x1, y1 = area
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(*rows[y][4 * x:4 * x + 3]))

began = int(sys.argv[3])
torso, above = (440, 300, 520, 390), (400, 20, 560, 110)
golden = lambda r, g, b: r > 150 and g > 110 and b < 110
red = lambda r, g, b: r > 90 and g < 70 and b < 70
before = count(began - 1, torso, golden), count(began - 1, above, red)
during = count(began + 16, torso, golden), count(began + 16, above, red)
if not (before == (0, 0) and during[0] > 3000 and during[1] > 100):
    print("golden torso and red announcement pixels before rage %s, a sixth of the glow's period in %s" % (before, during))
    sys.exit(1)
PY

# ---- A relay whose level has no world-label spawner ----
scene rage-without-labels
run rage-without-labels 300 0.02
finished rage-without-labels
expect_rows <<'ROWS'
four gains of 25: level, filled=100, 1|four gains of 25 fill the meter
after the first rage failed: level, pending, active=100, False, False|the failed rage leaves the meter full, no rage running
a fifth gain: level, filled=125, 2|the next gain starts another rage
after the second rage failed: level, pending, active=125, False, False|which fails the same way; the meter goes on
ROWS
[ "$(grep -ac "^NullReferenceException" <<<"$output")" = 3 ] ||
  fail "no label spawner: not three null-reference failures (start and two rages)"
[ "$(grep -ac "^  at EventRelay.Start ()" <<<"$output")" = 1 ] || fail "no label spawner: the start's failure is not logged once"
[ "$(grep -ac "^  at EventRelay+<RageRoutine>[^ ]*.MoveNext ()" <<<"$output")" = 2 ] ||
  fail "no label spawner: each rage's failure is not logged"

# ---- The rage aura ----
scene rage-aura
run rage-aura 200 0.02
finished rage-aura
no_exception rage-aura
expect_rows <<'ROWS'
waiting aura before the spawn: relay, alphas (aura, first, second)=none, 0 1 1|before the spawn: no relay, the aura clear, the normal look as authored
waiting aura's normal look alphas taken at start=1 1|the normal look's alphas are taken at start
the waiting aura heard of the spawn=True|an aura started before the spawn hears of it
the spawned giant's aura found it through the spawner=True|a giant spawned before its aura starts is found through the spawner
before rage: the normal looks drawn=True|the normal looks are drawn before rage
after the fade in: alphas (aura, first, second), the highest aura alpha=0.5 0 0, 0.5|the aura rises to 0.5, not 1, as the normal look fades to 0
after the fade in: the carried aura's alphas=0.5 0 0|the giant's own aura likewise
after the fade in: a normal look drawn, the aura clip plays=False, True|then the normal renderers are off and the aura's clip plays
after the fade in: the giant's hair drawn, its aura clip plays=False, True|the giant's own look likewise
fading out: the normal looks drawn, the aura clip's weight=True, 0|the fade out turns the normal renderers on and the clip's weight to 0 at once
after the fade out: alphas (aura, first, second), active=0 1 1, False|the fade out returns the alphas
the short rage's fade in ended at aura alpha=0.5|a rage that ends during the fade in: the fade in still reaches 0.5
a rage ended 0.2 s into the fade in: the fade out begins frames after the fade in's end=1|then fades out the next frame
after the short rage: alphas (aura, first, second), active=0 1 1, False|and ends clear
ROWS
# The renderers' switches read back through Renderer.enabled.
expect_rows <<'ROWS'
before rage: the normal renderers enabled=True True|Renderer.enabled reads the normal renderers on before rage
after the fade in: the normal renderers enabled=False False|and off once the aura has faded in
ROWS
for fade in "fade in: seconds=0.5 0.52" "fade out: seconds=1 1.02"; do
  name=${fade%%=*}
  got=$(value "$name")
  grep -qw -- "$got" <<<"${fade#*=}" || fail "$name took $got s, not ${fade#*=}"
done
# The aura over the waiting look on the frame its fade in ends, against the frame before rage.
end=$(value "the fade in's end in frame")
run rage-aura 40 0.02 --capture "$work/rage-aura/frames" --capture-every 1
pixels "$work/rage-aura/frames" "${end:-0}" <<'PY' || fail "the frames do not show the aura"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

def at(frame, x, y):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    return tuple(rows[y][4 * x:4 * x + 3])

end = int(sys.argv[3])
# Beside the waiting look, inside its shell: sky before rage, sky under half the crimson after the fade in.
sky, aura = at(5, 200, 330), at(end, 200, 330)
tinted = [round(0.5 * s + 0.5 * c) for s, c in zip(sky, (217, 13, 77))]
if not (sky[2] > sky[0] + 60 and all(abs(a - t) <= 6 for a, t in zip(aura, tinted))):
    print("beside the waiting look: before rage %s, after the fade in %s, expected about %s" % (sky, aura, tinted))
    sys.exit(1)
PY

# ---- The material flash ----
scene material-flash
run material-flash 3800 0.01
finished material-flash
no_exception material-flash
expect_rows <<'ROWS'
own materials taken at start=1 True|Start takes the renderer's own materials
damage flash: shown, live materials added=GameGiantFlash (Instance), 1|the damage flash shows a copy of the flash material
damage flash 0.15 s in=GameGiantFlash (Instance) strength 1 alpha 0.7 glowing False|0.15 s into a damage flash the float is 1 and the alpha 0.7
damage flash 0.31 s in=own strength 0 alpha 0 glowing False|after 0.3 s the own material is back
after the damage flash: live materials added=0|the restore destroys the flash's copy
gain flash=GameGiantGlow (Instance) strength 8 alpha 0 glowing False|the gain flash shows the glow materials
damage flash over a gain flash=GameGiantFlash (Instance) strength 8 alpha 0 glowing False|Flash during a gain flash shows the damage materials
damage flash over a gain flash: live materials added=1|the cut-off gain flash's copy is destroyed
after the damage flash over the gain flash=own strength 0 alpha 0 glowing False|the damage flash restores the own material
glow over a damage flash=GameGiantGlow (Instance) strength 8 alpha 0.3 glowing True|StartGlow cuts a flash and shows the glow materials
glow after the flash's end=GameGiantGlow (Instance) strength 1.6349 alpha 0.9365 glowing True|the cut flash never restores
while glowing, Flash FlashGain StartGlow: the same glow material, live materials added=True, 0|while glowing the other three do nothing
after StopGlow=own strength 0 alpha 0 glowing False|StopGlow restores the own material
after StopGlow: live materials added=0|StopGlow destroys the glow's copy
StopGlow without a glow=own strength 0 alpha 0 glowing False|StopGlow without a glow restores the own material and clears glowing
a copy dropped by a restore: live materials added=1|the engine's copy that a restore drops stays live (the fault mended)
50 flashes: live materials added a frame into each=1|every kind of flash shows one copy
50 flashes: live materials added after them=0|after 50 flashes the live material count is back
50 flashes: shown, glowing=own, False|and the own material is shown
ROWS
# The flash on the frames: the clay cube at rest, hot red at the flash's middle.
rest=$(value "rest frame")
middle=$(value "damage flash's middle frame")
run material-flash 20 0.01 --capture "$work/material-flash/frames" --capture-every 1
pixels "$work/material-flash/frames" "${rest:-0}" "${middle:-0}" <<'PY' || fail "the frames do not show the flash"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

def at(frame):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    return tuple(rows[350][4 * 430:4 * 430 + 3])

rest, middle = at(int(sys.argv[3])), at(int(sys.argv[4]))
if not (rest[0] < 120 and middle[0] > rest[0] + 50 and abs(middle[1] - rest[1]) < 15):
    print("the cube's front at rest %s, at the flash's middle %s" % (rest, middle))
    sys.exit(1)
PY

# ---- The glow, 40 frames a period ----
scene material-glow
run material-glow 140 0.0314159265
finished material-glow
no_exception material-glow
expect_rows <<'ROWS'
Flash FlashGain StartGlow while glowing keep the glow material=True|while glowing the other three do nothing
glow values 40 frames (1.2566 s) apart agree over three periods=True|the glow repeats every 2π/5 s
a quarter period in: strength, alpha=1, 1|at a quarter period the glow is at its height
the glow's first frame: strength, alpha=8, 0.3|the glow starts at rest
ROWS
for period in 1 2 3; do
  resting=$(value "period $period: frames resting at 8 and 0.3")
  [ "$resting" = "20-39" ] || [ "$resting" = "21-39" ] ||
    fail "period $period rests at 8 and 0.3 in frames '$resting', not through its negative half (20 or 21 to 39)"
done

# ---- The playable level: four grabs fill the meter ----
# Level 1 added to level 0's interface; its villagers wander by chance, so
# the frames are read where the probe logged the parts in each frame.
scene rage-level
run rage-level 900 0.02 --capture "$work/rage-level/frames" --capture-every 5
finished rage-level
expect_rows <<'ROWS'
after grab 1: rage level=25|a grabbed child peasant adds 25 through its hit receiver
after grab 2: rage level=50|the second grab
after grab 3: rage level=75|the third grab
after grab 4: rage level=100|the fourth grab fills the meter
after four grabs: grabs scored, filled=4, 1|four grabs raised, one EventB
half a second into rage: glowing, aura alpha, aura active=True, 0.5, True|the glow and the aura half a second into rage
ROWS
grep -av "^ALSA lib \|^GL_" <<<"$output" | grep -aiE "error|exception" && fail "the playable level's rage logs an error"
began=$(value "rage began in frame")
sed -n 's/^probe frame \([0-9]*\)=torso (\(.*\), \(.*\)) side (\(.*\), \(.*\)) announcement (\(.*\), \(.*\))$/\1 \2 \3 \4 \5 \6 \7/p' \
  <<<"$output" >"$work/rage-level/parts.rows"
# Before rage the torso is clay and the ground beside the legs green; at the
# glow's height (a tenth of a period, 0.31 s, in) the torso is golden; after
# the aura's fade in the ground beside the legs is under its crimson and the
# red announcement stands where the probe logged it.
pixels "$work/rage-level/frames" "${began:-0}" "$work/rage-level/parts.rows" <<'PY' || fail "level 1's frames do not show the glow, the aura and the announcement"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba

folder, began = sys.argv[2], int(sys.argv[3])
parts = {}
for line in open(sys.argv[4]):
    f, *numbers = line.split()
    parts[int(f)] = [float(n) for n in numbers]

def frame(f):
    return read_rgba("%s/frame-%05d.png" % (folder, f))[2]

def at(rows, x, y):
    return tuple(rows[int(y)][4 * int(x):4 * int(x) + 3])

def captured(first, last):
    return [f for f in range(first, last + 1) if f % 5 == 0 and f in parts]

torso_x, torso_y, side_x, side_y = parts[began][:4]
before = frame(max(f for f in range(began - 10, began) if f % 5 == 0))
rest_torso, rest_side = at(before, torso_x, torso_y), at(before, side_x, side_y)
glowing = [at(frame(f), *parts[f][:2]) for f in captured(began + 12, began + 20)]
late = captured(began + 26, began + 60)[0]
rows = frame(late)
tx, ty, sx, sy, ax, ay = parts[late]
aura_side = at(rows, sx, sy)
red = sum(1 for y in range(int(ay) - 15, int(ay) + 15) for x in range(int(ax) - 50, int(ax) + 50)
          if rows[y][4 * x] > 70 and rows[y][4 * x] > 2.5 * rows[y][4 * x + 1] and rows[y][4 * x + 2] < 40)
ok = (rest_torso[1] < 80 and rest_side[0] < rest_side[1] and glowing and
      all(g[0] > 170 and g[1] > 110 for g in glowing) and aura_side[0] > aura_side[1] + 40 and red > 30)
if not ok:
    print("before rage: torso %s, beside the legs %s; at the glow's height: torso %s; frame %d: beside the legs %s, "
          "red announcement pixels %d" % (rest_torso, rest_side, glowing, late, aura_side, red))
sys.exit(0 if ok else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   the giant's rage, its aura and the material flash"
