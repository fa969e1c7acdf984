#!/usr/bin/env bash
# The road of a hit in the player, in the builder's test scenes, at
# --frame-time 0.02, read from the probe lines, the log and the captured
# sound: a unit struck by the giant's sweep through its trigger forwarder;
# contacts handed to units by the probe from an untagged stick, the second
# hitter's stick, the giant's weapon during and after its swing, the first
# hitter's stick, and grabs, each case with its order of reaction, event and
# counters; the replacing receivers (the replacement's hit message, contacts
# after the replacement ignored, no prefab), the model swaps' sound players
# and surviving anchor, the fence's shake, a grab without the rage meter; a
# unit without a descriptor; the score keeper's multipliers through its own
# lookups, the score listener's cases with the bell's sound, across a
# reload; the statistics' count at start and the results under the result
# key, at time scale 0 and at the path's end; and the playable level under
# taps on its first houses, to its result.
# Usage: player-game-hits.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror\|HitReceiver\|ResultsBehaviour\|Level result'
. "$here/game-scene-kit.sh"
use_named_scenes_at_fixed_frames
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }

# ---- The hit receivers ----
# Each case: the notes in order, joined by " > " (the reaction with the counters it saw, the
# event with the counters it saw and whether the unit was still found, the
# replacement's message, sound plays), then the type's counters "c1 c2 c3 c4 c5".
scene hit-receivers
run hit-receivers 600
finished hit-receivers
no_exception hit-receivers
expect_rows <<'ROWS'
swept unit=replacement heard 14 credited True grabbed False byWeapon False at (0, 1, 26) after spawns 0 > event 14 credited True grabbed False byWeapon False counts 1 0 0 0 0 unit found True; after 1 0 1 0 1|the giant's hit box reaches a unit's receiver through its forwarder: credited, replaced, counted
swept unit after its strike=gone|the struck unit goes at the end of its frame
untagged contact=none; after 1 0 0 0 0|an untagged contact is no hit: no reaction, no event, no count
untagged contact leaves weaponHit and lastHit=True 0 credited False grabbed False byWeapon False|not even weaponHit changes
second hitter without a swing=strike reaction 1 0 0 0 0 > event 4 credited False grabbed False byWeapon False counts 1 0 0 0 0 unit found True; after 1 0 0 0 1|the second hitter without a swing: uncredited, not by weapon, reaction, one event, then only count5
the swinging weapon=strike reaction 1 0 0 0 1 > event 4 credited True grabbed False byWeapon True counts 1 0 0 0 1 unit found True; after 1 0 1 0 2|the swinging weapon: credited by weapon, count3 and count5
the weapon after its swing=strike reaction 1 0 1 0 2 > event 4 credited False grabbed False byWeapon False counts 1 0 1 0 2 unit found True; after 1 0 1 0 3|the weapon once its swing is over is a plain second hitter
first hitter=strike reaction 1 0 1 0 3 > event 4 credited True grabbed False byWeapon False counts 1 0 1 0 3 unit found True; after 1 0 2 0 4|the first hitter is always credited, not by weapon
a grab=grab reaction 1 0 2 0 4 > event 4 credited False grabbed True byWeapon False counts 1 0 2 0 4 unit found True; after 1 0 2 1 5|a grab: grabbed, uncredited, reaction, event, then count4 and count5
a grab's position=(-40, 0, 0)|the grab's hit carries the unit's position
a grab after a weapon hit=grab reaction 1 0 3 1 6 > event 4 credited False grabbed True byWeapon True counts 1 0 3 1 6 unit found True; after 1 0 3 2 7|a grab copies the last strike's weapon flag
replaced unit=replacement heard 0 credited True grabbed False byWeapon False at (-40, 0, 4) after spawns 0 > event 0 credited True grabbed False byWeapon False counts 2 0 0 0 0 unit found True; after 2 0 1 0 1|the replacement stands in the unit's place and hears the hit before the event
replaced unit the next frame=gone|the replaced unit goes
three contacts in one frame=replacement heard 1 credited True grabbed False byWeapon False at (-40, 0, 8) after spawns 0 > event 1 credited True grabbed False byWeapon False counts 1 0 0 0 0 unit found True; after 1 0 1 0 1|contacts after the replacement, in the same frame, are ignored: one event, one count (mended)
no replacement prefab=event 2 credited True grabbed False byWeapon False counts 1 0 0 0 0 unit found True; after 1 0 1 0 1|without a prefab the hit is still raised and counted
unprefabbed unit the next frame=still there|without a prefab the unit stays
no replacement prefab, struck again=event 2 credited True grabbed False byWeapon False counts 1 0 1 0 1 unit found True; after 1 0 2 0 2|and every contact counts
cart struck by the first hitter=replacement heard 5 credited True grabbed False byWeapon False at (-40, 0.5, 16) after spawns 0 > targeted play on Cart First Sounds > plain play on Cart First Sounds > event 5 credited True grabbed False byWeapon False counts 3 0 0 0 0 unit found True; after 3 0 1 0 1|a credited first-hitter hit plays the targeted player and the plain one
swapped cart struck again in its frame=none; after 3 0 1 0 1|a contact after the swap, in its frame, is ignored (mended)
the anchor's parent is the replacement's holder=True|the anchor goes under the replacement's holder
cart the next frame=gone|the swapped cart goes
the anchor the next frame=under Broken Cart Template(Clone)|the anchor survives it under the holder
the replacement stands where the anchor stood=True|the replacement takes the anchor's place
cart struck by the swinging weapon=replacement heard 5 credited True grabbed False byWeapon True at (-40, 0.5, 20) after spawns 0 > plain play on Cart Weapon Sounds > event 5 credited True grabbed False byWeapon True counts 3 0 1 0 1 unit found True; after 3 0 2 0 2|a weapon hit plays the plain player only
cart struck uncredited=replacement heard 5 credited False grabbed False byWeapon False at (-40, 0.5, 24) after spawns 0 > plain play on Cart Uncredited Sounds > event 5 credited False grabbed False byWeapon False counts 3 0 2 0 2 unit found True; after 3 0 2 0 3|an uncredited hit plays the plain player only
fence struck=event 6 credited True grabbed False byWeapon False counts 1 0 0 0 0 unit found True; after 1 0 1 0 1|a fence's hit
fence 0.15 s after the hit=a shake at weight 1|one of its shakes is blended in over 0.1 s
fence struck again=event 6 credited True grabbed False byWeapon False counts 1 0 1 0 1 unit found True; after 1 0 2 0 2|a fence stays and counts every hit
fence after two hits=still there|the fence stays
a grab without the rage meter throws=NullReferenceException|the rage meter is looked up before the reaction
a grab without the rage meter=none; after 1 0 3 2 7|and without it nothing reacts, raises or counts
a grab without the rage meter wrote its hit=4 credited False grabbed True byWeapon True|the grab's hit was written first
ROWS
missing=$(grep -acxF "ReplacingHitReceiver: no replacement prefab is set, the unit stays: Unprefabbed Unit" <<<"$output")
[ "$missing" = 2 ] || fail "no replacement prefab: $missing error lines naming the unit, not one a hit"

# ---- A unit without a descriptor ----
scene hit-without-descriptor
run hit-without-descriptor 300
finished hit-without-descriptor
nulls=$(grep -ac "^NullReferenceException" <<<"$output")
forwarded=$(grep -ac "at HitForwarder.OnTriggerEnter" <<<"$output")
[ "$nulls" -ge 1 ] && [ "$nulls" = "$forwarded" ] ||
  fail "without a descriptor: $nulls null references, $forwarded of them the forwarder's contacts"
expect "HitReceiver: the unit 'Nameless Unit' has no UnitDescriptor; its hit is raised as it was built" \
  "RaiseScored's warning names the object"
expect_rows <<'ROWS'
events after the strike=0|a contact without a descriptor raises nothing
counted after the strike=0|and counts nothing
ProcessHit without a descriptor=strike reaction 1 0 0 0 0 > event 0 credited False grabbed False byWeapon False; counts 0 0 1 0 1|ProcessHit goes on: the reaction, the event with the hit as last built, the counters of the hit handed in
a strike after the failed contacts starts=True|the giant goes on
ROWS

# ---- The score keeper and listener ----
scene score-keeper
run score-keeper 200 --audio-capture "$work/score-keeper/audio.wav"
finished score-keeper
no_exception score-keeper
expect_rows <<'ROWS'
total 10, a loss of -25=-25 Loss 4 rage False bell ringing False; total 0|a loss below 0 clamps the total, the event keeps -25
rage, 30=60 CreditedGain 4 rage True bell ringing False; total 60|rage doubles
rage, -5=0 Loss 4 rage True bell ringing False; total 50|a negative score in rage records 0
armed, a credited 40=120 CreditedGain 4 rage False bell ringing False; total 120|the weapon triples gains
armed, a loss of -10=-10 Loss 4 rage False bell ringing False; total 10|but not losses
rage and armed, 10=60 CreditedGain 4 rage True bell ringing False; total 60|rage then weapon
2.5=2 CreditedGain 4 rage False bell ringing False; total 2|a half rounds to even
3.5=4 CreditedGain 4 rage False bell ringing False; total 4|a half rounds to even
a grabbed peasant=none; total 0; bell ringing False|grabs score nothing
an uncredited peasant=none; total 0; bell ringing False|uncredited strikes score nothing
a credited peasant=10 CreditedGain 0 rage False bell ringing False; total 10; bell ringing False|a credited strike scores its entry
a type the table lacks=none; total 0; bell ringing False|a type without an entry scores nothing
a credited house worth 0=0 CreditedGain 4 rage False bell ringing False; total 0; bell ringing False|0 points: an event of 0
a credited friend worth -40=-40 Loss 18 rage False bell ringing False; total 0; bell ringing False|negative points: a loss
a credited bell=100 CreditedGain 17 rage False bell ringing False; total 100; bell ringing True|a credited bell rings the first sound, after its score is recorded
a credited bell worth -20=-20 Loss 17 rage False bell ringing False; total 0; bell ringing False|not when its entry is negative
an uncredited bell=none; total 0; bell ringing False|nor when uncredited
a credited peasant on the alternative event=10 CreditedGain 0 rage False bell ringing False; total 10|the alternative event scores too
after the reload one hit=10 CreditedGain 0 rage False bell ringing False; total 10|after a reload one hit scores once
ROWS
rings=$(python3 "$here/game_audio.py" "$work/score-keeper/audio.wav" bursts 1320 0.05 0.3)
[ "$rings" = 0.040 ] || fail "the bell's sound: bursts at '$rings' s, not one at 0.04 s"

# ---- The statistics and the results ----
scene game-stats
printf '10 key-down 104\n11 key-up 104\n60 key-down 104\n61 key-up 104\n' >"$work/result-keys.input"
run game-stats 170 --input "$work/result-keys.input"
finished game-stats
no_exception game-stats
expect_rows <<'ROWS'
peasants at start=3|Start counts the active units (a disabled descriptor too), not those under an inactive holder
houses at start=1|by type
bells, never counted=0 0 0 0 0|an uncounted type reads 0
entries=2|only counted types have entries
LevelFinished 1 real seconds after its build=0.5 at time scale 1|the first key's result is announced 0.5 s later
LevelFinished 2 real seconds after its build=0.5 at time scale 0|the second's too, at time scale 0
LevelFinished 3 real seconds after its build=0.5 at time scale 1|the path's end builds a third
LevelFinished 1 result=345 3 1 1 1|the announced result: score, the sums, the ratio of all hits over the units
announced=3|one announcement a build, none from the short results
ROWS
result="Level result: score 345, sums A 3 B 1 C 1, objectives 100 points (3 against 2) | 200 points (1 against 0.5) | 300 points (1 against 1) | 0 points (1 against 0)"
[ "$(count "$result")" = 3 ] || fail "the result line: $(count "$result") times, not 3"
short="ResultsBehaviour 'Short Results': a result needs four objectives and the three unit lists; none is built"
[ "$(count "$short")" = 3 ] || fail "three objectives: $(count "$short") errors, not one a build"

# ---- The playable level under taps ----
# A first run finds when the first two houses come within 12 of the giant;
# the second taps each there (pressed 6 frames before, on the house's point
# of that frame) and follows the hits to the result.
scene hit-level
run hit-level 450
[ "$status" -eq 0 ] || fail "hit-level: exit $status"
taps="$work/hit-level/taps.input"
: >"$taps"
for house in "House 1" "House 2"; do
  up=$(sed -n "s/^probe $house on screen in frame \([0-9]*\)=[0-9-]* [0-9-]* \([0-9]*\)$/\1 \2/p" <<<"$output" |
    awk '$2 <= 12 { print $1; exit }')
  [ -n "$up" ] || { fail "$house never comes within 12 of the giant"; continue; }
  down=$((up - 6))
  point=$(sed -n "s/^probe $house on screen in frame $down=\([0-9-]*\) \([0-9-]*\) [0-9]*$/\1 \2/p" <<<"$output")
  printf '%s touch began 0 %s\n%s touch ended 0 %s\n' "$down" "$point" "$up" "$point" >>"$taps"
done
run hit-level 450 --input "$taps"
[ "$status" -eq 0 ] || fail "hit-level with taps: exit $status"
no_exception "hit-level with taps"
houses=$(grep -ac "^probe hit in frame [0-9]*=4 credited True grabbed False byWeapon False" <<<"$output")
[ "$houses" = 2 ] || fail "the taps struck $houses houses with credit, not 2"
score=$(sed -n 's/^Level result: score \([0-9]*\), .*/\1/p' <<<"$output")
[ "$(wc -w <<<"$score")" = 1 ] && [ "$score" -gt 0 ] || fail "the level's result line: score '$score', not one above 0"
announced=$(sed -n 's/^probe level finished=//p' <<<"$output")
tallied=$(sed -n 's/^probe the hits tallied=//p' <<<"$output")
[ -n "$announced" ] && [ "$announced" = "$tallied" ] ||
  fail "the announced result '$announced' is not the hits' tally '$tallied'"
expect "probe level finished=score $score sums 0 0 2" "the two houses' credited strikes make sum C and the score"

[ "$failures" -eq 0 ] || exit 1
echo "ok   the hit receivers, the score keeper and listener, the statistics and the results"
