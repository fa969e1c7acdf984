#!/usr/bin/env bash
# The game's behaviours in the player, in the builder's test scenes (level 0
# replaced, GameProbes.dll beside the game's image), read from their probe
# and case lines: the random helpers on the engine's generator; behaviours
# that no scene holds added by AddComponent; an empty scene reference failing
# its message with the null-reference error while the game goes on; the
# coroutine runner's first step in the call, across a level load and made
# anew after its object is destroyed; the scrolling material animator at game
# time 20 and its texture matrices drawn by a probe shader; the spawn grid's
# lookups and the points tables as the builder stored them, the builder's
# refusal of broken grids, and the playable level's grid against its path
# with its points table; the text table of the device's language
# (LANGUAGE), the default one's for a language without a table, none without
# a language, failing tables loaded over a good one and a key-value
# document; the playable level's waypoint path as stored and built,
# following its object; the event hub's listeners across a level load;
# --camera-script on the game's title camera;
# the giant's speed blending, its mover along a chain of segments, touch
# steering, jumps to a point, aiming and target picking, the playable
# level walked with a touch held, the giant without grid or camera, and the
# builder's refusal of segments on a path too short or in a loop.
# Also: timers on both clocks and their waits, the time-scale requests read
# back from the game step, the utilities that reach the engine, the gizmo
# shapes that turn, and the position tracker.
# And the camera rig: its start frame, layer order and weight budget, cross-
# blends, weight fades and queued transitions on both clocks, the shake, the
# timed, look-at, dolly and anchored shots, and shots destroyed mid-blend;
# the path-follow shot on a spawned giant, its settings blend and applier,
# a shaking actor's shakes, and the shot without a spawner; the playable
# level's giant kept in view to the end of its path.
# And the interface's elements and manager while playing, a duplicate id,
# the screen turned and back, edit mode under scripted touches, and the mute
# button of level 0's interface heard and drawn.
# And the peasants: the eight behaviours' link choices on scripted draws,
# the mover's walk, snap, turn and link reservation with its failures, and
# the small play behaviours (ground snap, pose lock, keyboard walker,
# steering view, the HUD switch); the peasant wakers against a spawned
# giant's row; the playable level's villagers woken by
# the giant within 3 rows and running cell to cell, in its captured frames.
# Usage: player-game-scenes.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll> <AppShellScripts.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
camera_probe=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game-scene-kit.sh"

# ---- Cases of the foundation, behaviours added, an empty reference ----
scene cases --test-scene game-cases
printf '3 key-down 32\n3 key-down 308\n5 key-up 32\n6 key-up 308\n' >"$work/keys.input"
run cases --frames 10 --frame-time 0.02 --input "$work/keys.input"
[ "$status" -eq 0 ] || fail "game-cases: exit $status"
expect "case RangeExcluding(6,0,2) in 6000 draws=0 1 3 4 5" "RangeExcluding never draws 2 and draws every other value"
expect "case RangeExcluding(5,6,5)=5" "RangeExcluding on a range too small"
expect "case layer of Layers.Ground=8" "the constants' layer is the first user layer"
expect "case object tagged Tags.Camera=Main Camera" "the constants' camera tag is on the main camera"
expect "probe added UnusedProbe=True" "AddComponent of a probe class no scene uses (its Awake ran)"
expect "probe added ModelLink=True" "AddComponent of a game class no scene uses"
expect "probe added DebugTimeKeys by name=True" "AddComponent by class name"
expect "probe DebugTimeKeys.benchmarkMode=False" "benchmark mode starts off"
expect "probe empty reference start=reached" "the empty reference's message"
grep -aq "^NullReferenceException: Object reference not set to an instance of an object" <<<"$output" ||
  fail "the empty reference: no null-reference failure"
grep -aq "at EmptyReferenceProbe.Start ()" <<<"$output" || fail "the null-reference failure does not name the message"
line "probe empty reference after=reached" && fail "the empty reference: the message went on past the failure"
expect "probe empty reference frame 5=reached" "the game goes on after the failure"
# The field rows the builder stored.
for row in "field count=5" "field speed=2.5" "field loud=True" "field title=Field rows" "field offset=(1, 2, 3)" \
           "field steps=3 1 4" "field words=red green blue" "field prefab=Prefab Template active True" \
           "field view=Main Camera" "field asset=GameGround" "field anchors=Anchor A | Anchor B" \
           "field holders=Prefab Holder | Cases"; do
  expect "probe $row" "the builder's field rows"
done
# Key steps: down and up in their frames, held between.
frame_of() { sed -n "s/^probe $1 in frame=//p" <<<"$output" | tr '\n' ' '; }
space_down=$(frame_of "Space down" | xargs)
[ -n "$space_down" ] && [ "$(wc -w <<<"$space_down")" = 1 ] || fail "key-down 32: Space went down in frames '$space_down'"
[ "$(frame_of "Space up")" = "$((space_down + 2)) " ] || fail "key-up 32 two frames later: '$(frame_of "Space up")'"
[ "$(frame_of "Space held")" = "$space_down $((space_down + 1)) " ] || fail "Space held: '$(frame_of "Space held")'"
[ "$(frame_of "LeftAlt down")" = "$space_down " ] || fail "key-down 308 with the space bar: '$(frame_of "LeftAlt down")'"
[ "$(frame_of "LeftAlt up")" = "$((space_down + 3)) " ] || fail "key-up 308: '$(frame_of "LeftAlt up")'"

# ---- The projectiles: launch velocities, a prefab without a Projectile, hits ----
# The cases scene again, long enough for a missed shot's 4 s.
run cases --frames 400 --frame-time 0.02
[ "$status" -eq 0 ] || fail "artillery cases: exit $status"
expect_rows <<'ROWS'
probe launch still target=(0, 30, 200)|speed 200 at 200 under gravity 60: 1 s of flight, lifted by 30
probe launch moving target=(0, 30, 210)|a target moving at 10 along z is led by 10
probe launch at the launcher=(0, 0, 0)|a target at the launcher launches with no velocity (mended: no division by 0)
probe prefab without Projectile=ProjectileLauncher: the spawned prefab has no Projectile: Artillery Launcher|the launcher's error
probe prefab without Projectile copy stays=True|the spawned copy stays
probe TakeDamage Artillery Target=100 19 True counts 0 0|the target takes the damage (100, kind 19, restart) before any count
probe target hit: shell gone, counts=1 1|counter 3 then counter 5 of the shooter's type; the shell is gone the next frame
probe target hit: impact spawned=True|the impact is spawned
probe miss: exploded after=4|an untagged collider: the shell explodes 4 s later
probe miss: counts=0 1|only counter 5, once: the box behind is not hit again (mended: a shell hits once)
probe all counts=3|the shot without a shooter changes no statistics
probe artillery cases=done|the cases ran to their end
ROWS
grep -aq "^probe TakeDamage Artillery Lone Target=100 19 True" <<<"$output" ||
  fail "the shot without a shooter still hurts its target"

# ---- The coroutine runner ----
scene runner --test-scene coroutine-runner
run runner --frames 30 --frame-time 0.02
[ "$status" -eq 0 ] || fail "coroutine-runner: exit $status"
expect "probe runners before=0" "no runner before the first use"
expect "probe first step in the call=True" "the first step runs in the call"
expect "probe runners after two runs=1" "two runs share one runner"
expect "probe routine after the load, level=1" "the routine goes on after Application.LoadLevel (1)"
expect "probe runner after the load=Coroutine Runner" "the runner survives the load"
expect "probe new runner=True" "a run after the runner's object is destroyed makes a new runner"
expect "probe runners after the destroy=1" "never two runners"

# ---- The scrolling material animator ----
scene scroller --test-scene material-scroller
run scroller --frames 1010 --frame-time 0.02 --capture "$work/scroller/frames"
[ "$status" -eq 0 ] || fail "material-scroller: exit $status"
[ "$(count "probe time=20")" = 1 ] || fail "material-scroller: game time 20 is not one frame's"
expect "probe offset=(0, 0, 0.5, 0)" "the offset at game time 20 with speed (1, 0, 0.5, 0) and scale 1"
# The objects without a renderer or without a shared material: nothing, no log.
grep -aiE "MaterialScroller|NullReference|exception" <<<"$output" && fail "a scroller without a renderer or material logs"
# The probe shader draws the second matrix's x scale as red, its x offset
# (the offset's z, 0.5 × 20.18 ÷ 20 wrapped, in the last frame) as green
# and the first matrix's x scale as blue.
python3 - "$here/../Classes" "$work/scroller/frames/frame-01010.png" <<'PY' || fail "the matrices drawn by the probe shader"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
r, g, b, a = rows[height // 2][width // 2 * 4:width // 2 * 4 + 4]
expected = (round(0.45 * 255), round(0.5045 * 255), 255)
ok = all(abs(got - want) <= 2 for got, want in zip((r, g, b), expected))
if not ok:
    print("centre pixel", (r, g, b, a), "expected about", expected)
sys.exit(0 if ok else 1)
PY

# ---- The spawn grid and the points tables ----
scene grid --test-scene grid-and-scoring
run grid --frames 5 --frame-time 0.02
[ "$status" -eq 0 ] || fail "grid-and-scoring: exit $status"
while IFS='|' read -r row why; do
  expect "case $row" "$why"
done <<'ROWS'
stored cells=20 of 4x5|the builder stores rowCount x columnCount cells
IndexOfCell of every cell is its index=True|each cell's grid position gives its index
IndexOf(2.4,1)=7|IndexOf rounds row x columns + column
IndexOfColumnRow(3,2)=13|IndexOfColumnRow
GetCell(5,1)=(0, 2)|GetCell bounds only the flat index: column 5 of row 1 is the next row's first cell
GetCell(4,3)=(4, 3)|GetCell of the last cell
GetCellAt(-1)=null|GetCellAt below the grid
GetCellAt(20)=null|GetCellAt past the grid
GetCellAt(19)=(4, 3)|GetCellAt of the last index
GetCellAtPosition(1.6,0.4)=(4, 0)|GetCellAtPosition rounds the flat index
GetEdgeCell(0,1)=(4, 3)|side 0 at fraction 1: the last column's last row
GetEdgeCell(1,0)=(0, 0)|side 1 at fraction 0: the first cell
GetEdgeCell(7,1)=(0, 3)|any side but 0 is column 0
GetEdgeCell(0,0.5)=(4, 2)|fraction 0.5 of 3 rows: 1.5 to the even row 2
GetEdgeCell(0,1.2)=null|a fraction past 1 reaches row 4, outside
GetEdgeCell(0,-0.2)=null|a fraction below 0 reaches row -1, outside
GetEdgeCell(0,1/3)=(4, 1) blocked|a blocked cell is still returned
GetRandomEdgeCell(1/3) in 1000 draws=(0, 1) and (4, 1) blocked|random edge cells come from both edge columns, the blocked one included
links of cell 0=5 North, 6 NorthEast, 1 East|a corner cell links to its three neighbours
links of cell 6=11 North, 12 NorthEast, 7 East, 2 SouthEast, 1 South, 0 SouthWest, 5 West, 10 NorthWest|an inner cell links to all eight
links of cell 19=14 South, 13 SouthWest, 18 West|the last cell links to its three neighbours
gizmo lines at the default alpha=0 lines, 0 red|nothing is drawn at gizmoAlpha -1
GetCellAt of a stray link=null|a link out of the grid leads to no cell
gizmo lines with a stray and a disabled link=104 lines, 1 red|110 links less the blocked cell's 5 and the stray one; the disabled one red
Scoring Empty table=empty|an empty list gives an empty table
Scoring Duplicate table=Soldier:21/1/0.5 Cart:50/2/1.5|the duplicate unit type ends the table after the records before it
Scoring Duplicate keeps the list's own first record=True|the table holds the list's records
Scoring Loss table=Friend:-40/0/0|a record of -40 points keeps -40
a record added after start=Friend:-40/0/0|the table is not rebuilt when the list changes
ScoreTable replaced=True|ScoreTable sets the table
Messages.Spawned=OnSpawned|the spawn message is UnitDescriptor.OnSpawned
ROWS
[ "$(grep -ac "^ArgumentException: An item with the same key has already been added" <<<"$output")" = 1 ] ||
  fail "the duplicate unit type's error is not logged once"
grep -aq "at ScoringInfo.BuildTable ()" <<<"$output" || fail "the duplicate-key error does not name BuildTable"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -av "^ArgumentException: An item with the same key" | grep -aq . &&
  fail "the grid or scoring cases throw"

# The builder refuses a grid short of cells and one with a link out of it.
refused_scene() {
  local name=$1 message=$2 data="$work/$1/Data" status=0 text
  mkdir -p "$data/Managed"
  cp "$game"/Managed/*.dll "$probes" "$data/Managed/"
  text=$("$builder" --game --test-scene "$name" "$data" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$name: the builder exits $status, not 1"
  grep -qF -- "$message" <<<"$text" || { fail "$name: no message '$message'"; tail -3 <<<"$text"; }
  [ -f "$data/mainData" ] && fail "$name: the refused build wrote mainData"
}
refused_scene grid-short-of-cells \
  "the spawn grid 'Short Grid' is refused: it holds 19 cells, not rowCount 4 x columnCount 5 = 20"
refused_scene grid-stray-link \
  "the spawn grid 'Stray Link Grid' is refused: the link 5 of its cell 3 leads to cell 20, outside its 20 cells"

# ---- The playable level's spawn grid and points table ----
scene levelgrid --test-scene level-grid
run levelgrid --frames 10 --frame-time 0.02
[ "$status" -eq 0 ] || fail "level-grid: exit $status"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the level's grid probe throws"
for row in "holds rowCount x columnCount cells" "IndexOfCell of every cell is its index" \
           "totalLength is the chain's length" "column 3 within 0.01 of the path" "East toward the walker's right" \
           "every link's direction is the step to its target" "every cell links to each neighbour" "rows"; do
  expect "probe level grid $row=True" "the playable level's grid: $row"
done
grep -aq "^probe level grid size=[0-9]* cells, [0-9]* rows x 7 columns$" <<<"$output" || fail "the level's grid has not 7 columns"
expect "probe level scoring table=Peasant:10 House:50 Cart:25 Fence:5 Bell:100 Friend:-40 Soldier:0 Farmer:10" \
  "the level's points table: peasants, houses, carts, fences, the bell, a friendly unit at -40 and the child peasant"
# Unit type 2 is the grabbed child peasant's ("Peasant Child"): four grabs fill the rage meter.
expect "probe level rage values=Peasant:10 Soldier:25 Farmer:10" "the level's rage values: the child peasant's 25"

# ---- Localization: the device's language, the default one, none ----
scene localization --test-scene localization
loading="Localization: loading the text table of language"
missing="Localization: there is no text table for"
LANGUAGE=fr run localization --frames 5
[ "$status" -eq 0 ] || fail "localization fr: exit $status"
[ "$(grep -ac "^$loading" <<<"$output")" = 1 ] || fail "LANGUAGE=fr: not one loading line"
expect "$loading fr" "LANGUAGE=fr: the loading line names fr"
grep -aq "^$missing" <<<"$output" && fail "LANGUAGE=fr: a missing-language line although fr has a table"
for row in "text title.start=Commencer" "text loading.continue=Continuer" "text results.title=Niveau terminé" \
           "text results.objective1 (12)=Renverser 12 paysans" "text of an absent key=no.such.key" \
           "text of a null key=[no text table]"; do
  expect "probe $row" "LANGUAGE=fr: the French texts"
done
# Tables that fail, loaded over the French one: the error, and French still answers.
invalid="Text table '' is not a valid text table: [\"texts\", {}] (the root must be an object with the members 'language', 'version' and 'texts', the last an object of texts)"
expect "$invalid" "the invalid-document line with the whole text"
expect "probe load Tests/RootArrayTable=GameDataException: $invalid" "a root array raises the invalid-document error"
expect "probe load Tests/NumberTextTable=GameDataException: Text table: the text of 'title.start' is a Single, not a string or null" \
  "a text that is a number raises the type error"
expect "probe load Tests/NotText=GameDataException: Text table: the asset is not a text asset" "an asset that is no text"
for path in RootArrayTable NumberTextTable NotText; do
  expect "probe after Tests/$path=Commencer" "the good table answers after the failed load of $path"
done
# The key-value document: its number is a float.
for row in "probe count as int=-1" "probe count as float=3" "probe title=Meadow" "probe nothing=null" \
           "case a key-value file that is not there=GameDataException" \
           "case a key-value file that is no text=GameDataException"; do
  expect "$row" "the key-value document"
done

LANGUAGE=xx run localization --frames 5
[ "$status" -eq 0 ] || fail "localization xx: exit $status"
[ "$(grep -ac "^$loading\|^$missing" <<<"$output")" = 2 ] || fail "LANGUAGE=xx: not one loading and one missing-language line"
expect "$loading xx" "LANGUAGE=xx: the loading line names xx"
expect "$missing 'xx', loading 'en' instead" "LANGUAGE=xx: one line naming xx and en"
for row in "text title.start=Start" "text results.title=Level complete" "text results.objective1 (12)=Knock over 12 peasants"; do
  expect "probe $row" "LANGUAGE=xx: the English texts"
done

scene no-language --test-scene localization-without-language
LANGUAGE=fr run no-language --frames 5
[ "$status" -eq 0 ] || fail "localization-without-language: exit $status"
expect "probe the shell wrote the language=True" "the shell writes the language"
expect "case StoredLanguage=GameDataException" "StoredLanguage without the key raises"
expect "GameDataException: Localization: the player preferences hold no language under 'phoneLanguage'" \
  "the no-language error from the behaviour's wake"
grep -aq "^$loading" <<<"$output" && fail "without a language: a loading line"
for row in "added=reached" "table installed=False" "text=[no text table]" "text with an argument=[no text table]"; do
  expect "probe $row" "without a language: no table"
done

# ---- The playable level's waypoint path ----
scene paths --test-scene waypoint-paths
run paths --frames 20 --frame-time 0.02
[ "$status" -eq 0 ] || fail "waypoint-paths: exit $status"
expect "case TransformDirectionUnscaled(yaw 90, scale 3, (0, 0, 2))=(2, 0, 0)" "a direction turned by the rotation, not scaled"
expect "case TransformDirectionUnscaled(yaw 90, scale 3, (1, 2, 0))=(0, 2, -1)" "the right, up and forward axes combined"
expect "case TransformPoint(yaw 90, scale 3, (0, 0, 2))=(6, 0, 0)" "the transform's scale is 3"
expect "probe Path 1 nodes=4" "the builder stores Path 1's four nodes"
expect "probe Path 1 closed=False" "Path 1 is open"
expect "probe Path 1 node 3=(12, 0, 34) (0.7071, 0, 0.7071) -4 4" "a node's position, direction and handles as stored"
expect "probe Path 1 segments=LineCurve LineCurve BezierCurve" "the straight run becomes lines, the bend stays a Bezier curve"
[ -n "$(value "Path 1 length")" ] && [ "$(value "Path 1 length")" = "$(value "Path 1 built segment sum")" ] ||
  fail "Path 1's length '$(value "Path 1 length")' is not the sum of its segments '$(value "Path 1 built segment sum")'"
python3 -c 'import sys; a, b = map(float, sys.argv[1:]); sys.exit(0 if abs(a - b) <= 1e-4 * a else 1)' \
  "$(value "Path 1 length")" "$(value "Path 1 segment sum")" 2>/dev/null ||
  fail "Path 1's length is not within 1e-4 of its segments' lengths after straightening"
[ -n "$(value "Path 1 start")" ] && [ "$(value "Path 1 start")" = "$(value "Path 1 object plus node 0")" ] ||
  fail "Path 1's start '$(value "Path 1 start")' is not its object's position plus node 0"
expect "probe Path 1 object plus node 0=(0, 0, -8)" "Path 1's object stands at (0, 0, -8)"
expect "probe Path 1 moved start=(5, 0, -8)" "the curve follows its object a frame after it moves"

# ---- Timers, time-scale requests, the game utilities and gizmo shapes ----
# Timers on both clocks and their waits on the runner, across a level load.
scene timers --test-scene timers
run timers --frames 150 --frame-time 0.02
[ "$status" -eq 0 ] || fail "timers: exit $status"
probe_rows <<'ROWS'
scaled timer at time scale 0 elapsed=0|a scaled timer stands at time scale 0
scaled timer at time scale 0 running=True|a scaled timer of 0.1 s still runs after 10 frames at time scale 0
real-time timer at time scale 0 elapsed=0.2|a real-time timer made with it runs 10 frames of 0.02 s
real-time timer at time scale 0 running=False|the real-time timer of 0.1 s has finished
the extended original still runs=True|the original was extended by 10 s
wait on a finished timer ended in the call=True|a wait on a finished timer ends at its first step, in the call
wait on a running timer has a handle=True|a wait on a running timer goes on after the call
wait after its requester's end, level=1|the wait goes on across Application.LoadLevel (1)
wait after its requester's end, requester alive=False|the wait outlives its destroyed requester
progress on the engine clock as through the seam=True|a scaled timer's progress read from the engine's clock is bit for bit its reading through the seam
ROWS
# Within a frame of the copy's 0.1 s and the requested 1 s, not at the extended original's end.
waited() { sed -n "s/^probe $1=//p" <<<"$output"; }
python3 -c 'import sys; a, b = map(float, sys.argv[1:]); sys.exit(0 if 0.1 <= a <= 0.12 and 1 <= b <= 1.02 else 1)' \
  "$(waited "wait on a copy ended after")" "$(waited "wait after its requester's end, ended after")" 2>/dev/null ||
  fail "the waits ended after '$(waited "wait on a copy ended after")' and '$(waited "wait after its requester's end, ended after")' s, not 0.1 and 1"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the timer probe throws"

# Time-scale requests read back from the next frame's game step.
scene timescale --test-scene time-scale
run timescale --frames 60 --frame-time 0.02
[ "$status" -eq 0 ] || fail "time-scale: exit $status"
probe_rows <<'ROWS'
managers before=0|no manager before the first request
manager object=Time Scale Manager|the manager's object is named from GameConstants.Objects
managers after two requests=1|two requests share one manager
scale with 0 and 0.5=0|requests of 0 and 0.5 give 0
scale after clearing 0=0.5|clearing the 0 leaves 0.5
scale after clearing 0.5=1|clearing the 0.5 leaves 1
scale with a lone 2=1|a lone request above 1 gives 1
scale after 0.2 then 0.7 from one requester=0.7|a second request from one requester replaces its first
scale after clearing its one request=1|the replaced request was the requester's only one
scale set directly, after a non-requester's clear=0.3|a clear from a non-requester leaves a directly set scale
scale set directly, a frame later=0.3|the manager's frame leaves a directly set scale while no requester was destroyed
scale the frame after its requester's destruction=0|a destroyed requester's request holds until the manager's next frame
the destroyed requester is null=True|the requester compares equal to null once destroyed
scale a frame later=1|the manager's frame drops a destroyed requester's request and reapplies
scale with 0.6 beside a destroyed requester's 0.1=0.6|ApplyScale skips a destroyed requester's request
scale with a persistent requester's 0.25=0.25|a persistent requester's request
managers after the load=0|the level load destroys the manager
scale after the load=1|after a level load the scale is 1
persistent requester after the load=True|the requester itself survived the load
ROWS
# The engine's scale read back through Time.timeScale is the one applied.
expect_rows <<'ROWS'
probe scale read back with 0 and 0.5=0|Time.timeScale reads the scale the requests gave
probe scale read back after clearing 0=0.5|Time.timeScale reads the scale after a clear
probe scale read back set directly, a frame later=0.3|Time.timeScale reads a scale set directly
probe scale read back after the load=1|Time.timeScale reads 1 after the load
ROWS
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the time-scale probe throws"

# The utilities that reach the engine, the gizmo shapes that turn, and the tracker.
scene utilities --test-scene foundation-utilities
run utilities --frames 40 --frame-time 0.02
[ "$status" -eq 0 ] || fail "foundation-utilities: exit $status"
expect_rows <<'ROWS'
case MaskOfName(no layer)=-2147483648|a name that is no layer gives the mask 1 << 31
case LayerInMask(layer 31, no layer)=True|LayerInMask of no layer tests layer 31
case LayerInMask(layer 30, no layer)=False|and only layer 31
case LayerInMask(layer 8, Layers.Ground)=True|the ground layer by name
case MaskOfLayer(33) equals MaskOfLayer(1)=True|layers are taken modulo 32
case Screen.height=640|the scene's screen is 640 high
case FlipY(10, 0)=(10, 640)|FlipY (10, 0) on the 640-high screen
case FlipY(10, 40)=(10, 600)|FlipY measures from the screen's height
case ScaleRect((10, 10, 20, 20), 2)=(0, 0) (40, 40)|ScaleRect doubles about the centre
case AspectRatio(1024 x 768 texture) is 1.3333334f=True|the texture's width over its height
case ClampDirection at exactly maxAngle=True|a direction exactly at maxAngle is unchanged
case ClampDirection((1, 0, 0), +z, 45)=(0.7071, 0, 0.7071)|a direction beyond the limit on the right
case ClampDirection((-1, 0, 0.2), +z, 45)=(-0.7071, 0, 0.7071)|and on the left
case ClampDirection((0, 1, 0), 2 +z, 30, +x)=(0, 1, 1.7321)|about another axis, with the reference's length
case FindComponentInParents from a grandchild=Found Parent|the component two levels up
case FindComponentInParents with none up to the root=True|none up to the root is null
case FindComponentInParents of null=True|a null transform is null
case RandomArrayElement of one=only|a one-element array always gives its element
case RandomArrayElement in 400 draws of 4=1 2 3 4|every element is drawn
case DrawCircle(c, 2, 4)=(1, 2, 5)-(3, 2, 3) (3, 2, 3)-(1, 2, 1) (1, 2, 1)-(-1, 2, 3) (-1, 2, 3)-(1, 2, 5)|DrawCircle (c, 2, 4) is the square from c + (0, 0, 2) in order
case DrawCircle(c, 2) lines=60|60 segments by default
case DrawCircleAroundForward(c, 2, 4) first=(1, 4, 3)-(-1, 2, 3)|the circle across forward starts up
case DrawCircleAroundRight(c, 2, 4) first=(1, 4, 3)-(1, 2, 5)|the circle across x starts up
case DrawArc 0.5 chords=30|DrawArc 0.5 draws 30 chords
case DrawArc 0.5 ends=(-2, 0, 0) (2, 0, 0)|the half arc is centred on the direction
case DrawArc -0.5 chords=30|the fraction's sign does not matter
case DrawArc 0.01 chords=1|DrawArc 0.01 draws one chord
case DrawArc 0=1 of length 0|DrawArc 0 draws one line of length zero
case DrawWedge(0.25, (0, 5, 3))=edge 3 at -45, edge 3 at 45, 15 chords of radius 3 from -45 to 45, flat|DrawWedge (0.25, (0, 5, 3)): two edges of 3 at 45 degrees either side of +z and a quarter arc
case DrawDashedCircle lines=30|DrawDashedCircle draws 30 lines
case DrawDashedCircle first dash=96 to 102|the first gap runs from 0 to 6 degrees
case DrawRing lines=90|DrawRing draws 90 lines
case DrawShaftArrowAroundUp head start=0.6 0.75|the head starts at 0.6 of the vector, at 0.75 with a head a quarter long
case colour after DrawShaftArrow and DrawGradientLine=True|the colour is put back
case DrawGradientLine with 0 steps=1 in red True|0 steps draw one piece in the first colour
probe velocity when made=(0, 0, 0)|a new tracker reports (0, 0, 0)
probe velocity while moving=(3, 0, 0)|the tracker measures 3 per second
probe a second call in the frame gives the same=True|one sample a frame
probe velocity of the runner's own tracker=(3, 0, 0)|a tracking coroutine started on the runner samples
probe velocity at time scale 0 while moving=(3, 0, 0)|at time scale 0 the last velocity stays
probe velocity at rest=(0, 0, 0)|a target at rest reports (0, 0, 0)
probe the runner's tracking coroutine ended, frames after the destroy=1|the tracking coroutine ends at its next step once the target is destroyed
probe velocity of a destroyed target=(0, 0, 0)|a destroyed target reports (0, 0, 0)
probe velocity of the runner's own tracker after the destroy=(0, 0, 0)|and for every tracker of it
ROWS
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the utility cases throw"
# ---- The event hub across a level load ----
scene hub --test-scene event-hub
run hub --frames 20 --frame-time 0.02
[ "$status" -eq 0 ] || fail "event-hub: exit $status"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the event hub's probes throw"
# Line number of the one line; empty when it is missing or not alone.
at() { [ "$(count "$1")" = 1 ] && grep -anxF -- "$1" <<<"$output" | cut -d: -f1; }
previous=0
while IFS='|' read -r row why; do
  number=$(at "probe $row")
  if [ -z "$number" ]; then
    fail "event-hub: not one line 'probe $row' ($why)"
  elif [ "$number" -le "$previous" ]; then
    fail "event-hub: 'probe $row' comes before the line before it ($why)"
  else
    previous=$number
  fi
done <<'ROWS'
level 0 raise=start|the survivor raises in level 0
survivor called in level=0|every level-0 listener is called in level 0
level 0 raise=returned|the raise returns after its handlers
leaver unsubscribed in OnDestroy=done|the load destroys the leaver, which unsubscribes
PathCompleted handlers in level 1 besides the level's own=3|the built-in handler, the survivor and the forgetful listener the hub never drops (level 1's results behaviour and path-end delay aside)
Event Raiser raises in level=1|the level-1 behaviour raises after Application.LoadLevel (1)
survivor called in level=1|the DontDestroyOnLoad listener subscribed in level 0 is called by the level-1 raise
Event Raiser raise=returned|the level-1 raise returns
ROWS
# The other listeners, inside their raise, in whatever order they subscribed.
while IFS='|' read -r row first last; do
  number=$(at "probe $row")
  [ -n "$number" ] && [ "$number" -gt "$(at "probe $first")" ] && [ "$number" -lt "$(at "probe $last")" ] ||
    fail "event-hub: not one line 'probe $row' between '$first' and '$last'"
done <<'ROWS'
leaver called in level=0|level 0 raise=start|level 0 raise=returned
forgetful called in level=0|level 0 raise=start|level 0 raise=returned
forgetful called in level=1|Event Raiser raises in level=1|Event Raiser raise=returned
ROWS
line "probe leaver called in level=1" && fail "event-hub: the leaver, unsubscribed in OnDestroy, is called after the load"
# ---- The interface: elements and the manager while playing ----
scene interface --test-scene interface-elements
# The pointer enters the hover element in frame 10 and leaves it 0.1 s later.
printf '10 touch began 0 350 350\n15 touch moved 0 600 350\n40 touch ended 0 600 350\n' >"$work/hover.input"
run interface --frames 45 --frame-time 0.02 --input "$work/hover.input" --capture "$work/interface/frames"
[ "$status" -eq 0 ] || fail "interface-elements: exit $status"
probe_rows <<'ROWS'
SetRect(10.4, 20.5, 0.2, 30.7)=(10, 20, 1, 31)|SetRect rounds ties to even and makes the size at least 1
SetRect(-0.5, 1.5, 2.5, -3)=(0, 2, 2, 1)|SetRect through the manager
child after the parent's widening=(100, 50, 40, 20)|a child follows its parent from 100 to 200 wide
rect doubled after the first relayout=(200, 200, 200, 100)|the wake-up's relayout re-places an element from the size it stored (480 x 320)
rect unrecorded after the first relayout=(20, 500, 40, 40)|an element without a last size keeps its place, finite
Contains(nope)=False|Contains of an unknown id
object of an element renamed=Element (renamed)|a new id renames the element's object
object of an element of the default id=Interface Element|the default id gives the fixed name
Contains(late) before Register=False|an element made after the wake-up is not registered
Contains(late) after Register=True|Register adds it
Register of a taken id keeps the first=True|Register of a taken id changes nothing
the title style after an outlined text is as before=True|an outlined text leaves its style as it was
GetFittedRect(cells) of a short text=(400, 40, 400, 120)|a content smaller than the rectangle fits it unchanged
GetFittedRect(rounding) of a long text grows=True|a longer content grows the rectangle
get_LayoutRect(nope)=InterfaceException: InterfaceManager: no element has the id 'nope'|get_LayoutRect of an unknown id raises with the id
EditorInstance while playing=InterfaceException: InterfaceManager: the editor instance is for edit mode only, not while the game plays|get_EditorInstance raises while playing
GetCellSpanRect(cells, 2, 0, 3, 1)=(502, 42, 296, 116)|a block of cells, corners in either order
GetCellSpanRect(cells, 0, 2, 1, 3)=(502, 42, 296, 116)|a block of cells, corners in order
GetCellRect(cells, 7, 0)=(652, 42, 146, 36)|column 7 clamps to the last, on the stored column lines
GetCellRect(cells, 0, 1, 5, -5)=(407, 77, 96, 36)|a cell moved by an offset
GetRowRect(cells, 2)=(400, 120, 400, 40)|a row
GetColumnRect(cells, 1)=(500, 40, 100, 120)|a column
columns x rows of cells=4 x 3|the grid's counts
column lines of cells=0 0.25 0.5 0.625 1|lines moved by hand survive validating
cell style (3, 0)=(1, 0, 0.5, 1) offset 2,1 size 0 background Interface Grid Line|column colour (1, 0, 0, 1) over row colour (0, 0, 1, 0.5), half the row's offset, the column's background
cell style (3, 1)=(1, 0.5, 0, 1) offset 0,0 size 30 background Interface Grid Line|the second row style, its font size
cell style (3, 2)=(1, 0, 0.5, 1) offset 2,1 size 0 background Interface Grid Line|row styles alternate
GetCellStyle(cells, 4, 0)=IndexOutOfRangeException|a cell outside the style table
GetOffsetRect(cells, 1, 2)=(401, 42, 400, 120)|an offset rectangle
GetScaledRect(cells, 2, 0.5)=(200, 70, 800, 60)|a rectangle scaled about the pivot
GetStyle(kind8) is null=True|kind 8 has no style
GetStyle(kindMinus1) is null=True|kind -1 has no style
GetStyle(title)=title size 40|kind 7 takes the skin's style named as the id
GetStyle(unstyled) name=''|kind 7 with a name the skin lacks gives the error style
GetStyle(rounding) is the empty style=True|kind 0 is the shared empty style
GetStyle(kind5)=box over Game Skin box|kind 5 is the manager's skin's box
GetContent(kind5)=Box with Interface Pivot Handle|the element's content as the builder stored it
depths 3, null, 1 sorted=1, 3, null|the depth comparer puts missing elements last
second manager's object after a frame=gone|a second manager destroys its own object
the first manager's registry=True (100, 50, 40, 20)|the first manager keeps its registry
Contains(dup)=True|an id taken twice stays registered
dup objects after a frame=1|the duplicate with destroyDuplicate loses its object
the registered dup's object is alive=True|the registered one keeps its object
ROWS
[ "$(count "Stray Tagged is tagged as an interface element but has no InterfaceElement; skipped")" = 1 ] ||
  fail "a tagged object without an element is not reported in one line"
expect "Unable to find style 'unstyled' in skin 'GameGUISkin' Ignore" "the skin warns of the missing style"
grep -a "^InterfaceException\|^NullReferenceException" <<<"$output" | grep -aq . && fail "interface-elements: the manager raised"
# Hover 1.2 over 0.2 s, left after 0.1 s: about 1.1, then back to 1 in 0.2 s of real time.
sed -n 's/^probe hover scale in frame [0-9]*=//p' <<<"$output" >"$work/hover.txt"
python3 - "$work/hover.txt" <<'PY' || fail "the hover growth"
import sys
values = [float(v) for v in open(sys.argv[1]).read().split()]
peak = max(values)
last_peak = len(values) - 1 - values[::-1].index(peak)
back = next(i for i in range(last_peak, len(values)) if values[i] == 1.0)
ok = abs(peak - 1.1) <= 0.025 and back - last_peak == 10 and all(v > 1.0 for v in values[last_peak:back])
if not ok:
    print("hover scales", values, "peak", peak, "frames back to 1", back - last_peak)
sys.exit(0 if ok else 1)
PY
# Kinds 8 and -1 draw the current skin's box, as the probe's own box beside
# them; kind 5 the manager's skin's.
python3 - "$here/../Classes" "$work/interface/frames/frame-00045.png" <<'PY' || fail "the style kinds' boxes"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def block(x0):
    return [bytes(rows[y][x0 * 4:(x0 + 120) * 4]) for y in range(420, 480)]
reference, kind8, minus1, kind5 = block(360), block(40), block(200), block(520)
background = bytes(rows[10][40:44]) * 120
ok = kind8 == reference and minus1 == reference and kind5 != reference and reference[30] != background
if not ok:
    print("kind 8 as the skin's box", kind8 == reference, "kind -1", minus1 == reference, "kind 5 differs", kind5 != reference)
sys.exit(0 if ok else 1)
PY

# Two elements of one id, neither to be destroyed: the error, the first kept, no relayout.
scene duplicate --test-scene interface-duplicate-id
run duplicate --frames 5 --frame-time 0.02
[ "$status" -eq 0 ] || fail "interface-duplicate-id: exit $status"
expect "InterfaceException: InterfaceManager: the id 'twice' is taken by two elements; the first keeps it" \
  "the duplicate id's error"
for row in "Contains(twice)=True" "element objects=2" "the first listed keeps the id=True" \
           "rectangle=(10, 10, 50, 50)" "rectangle=(100, 10, 50, 50)"; do
  expect "probe $row" "a duplicate id without destroyDuplicate: the first kept, nothing destroyed or relaid out"
done

# ---- The interface: the screen turned to portrait and back ----
scene rotation --test-scene interface-rotation
printf '5 device-orientation 3\n15 device-orientation 1\n25 device-orientation 3\n' >"$work/rotation.input"
run rotation --frames 35 --frame-time 0.02 --screen 960x640 --input "$work/rotation.input"
[ "$status" -eq 0 ] || fail "interface-rotation: exit $status"
# The player starts upright: the wake-up's relayout took the element from its 960 x 640 layout.
expect "probe start=640x960 (67, 150, 67, 75) (67, 150, 34, 38)" "the first relayout in portrait"
changes=$(sed -n 's/^probe layout changed in frame [0-9]*=//p' <<<"$output")
[ "$changes" = "960x640 (100, 100, 100, 50) (100, 100, 51, 25)
640x960 (67, 150, 67, 75) (67, 150, 34, 38)
960x640 (100, 100, 100, 50) (100, 100, 51, 25)" ] ||
  fail "one relayout each way, the listener told once each: '$changes'"
grep -a "^[A-Za-z.]*Exception" <<<"$output" | grep -aq . && fail "interface-rotation: a listener without the message stopped the relayout"

# ---- The interface in edit mode, under scripted touches ----
# Presses pick, drag an edge, turn with Alt (key 308) held and re-pivot with
# two fingers (the right button); H (key 104) hides the overlay while a touch
# carries the pointer to the next press.
scene editmode --test-scene interface-edit-mode
cat >"$work/edit.input" <<'STEPS'
3 touch began 0 300 230
4 touch ended 0 300 230
6 key-down 104
7 touch began 0 300 230
8 touch moved 0 502 150
9 touch ended 0 502 150
10 key-up 104
12 touch began 0 502 150
13 touch moved 0 560 150
14 touch moved 0 700 150
15 touch ended 0 700 150
17 key-down 104
18 touch began 0 700 150
19 touch moved 0 130 420
20 touch ended 0 130 420
21 key-up 104
23 touch began 0 130 420
24 touch ended 0 130 420
26 key-down 104
27 touch began 0 130 420
28 touch moved 0 210 440
29 touch ended 0 210 440
30 key-up 104
31 key-down 308
32 touch began 0 210 440
33 touch moved 0 160 470
34 touch moved 0 160 600
35 touch ended 0 160 600
36 key-up 308
38 key-down 104
39 touch began 0 160 600
40 touch moved 0 680 450
41 touch ended 0 680 450
42 key-up 104
44 touch began 0 670 450
44 touch began 1 690 450
45 touch moved 0 745 495
45 touch moved 1 765 495
46 touch ended 0 745 495
46 touch ended 1 765 495
STEPS
run editmode --frames 55 --frame-time 0.02 --input "$work/edit.input" --capture "$work/editmode/frames"
[ "$status" -eq 0 ] || fail "interface-edit-mode: exit $status"
edit_state() { sed -n "s/^probe edit state in frame $1=//p" <<<"$output"; }
[ "$(edit_state 3)" = "selected upper, edge (500, 100, 100, 100), turning 0, pivot of pivoting 0.5,0.5" ] ||
  fail "a press on three elements picks the topmost unlocked one: '$(edit_state 3)'"
[ "$(edit_state 14)" = "selected edge, edge (584, 100, 16, 100), turning 0, pivot of pivoting 0.5,0.5" ] ||
  fail "the left edge of a 100-wide element with 8-pixel handles stops at 16: '$(edit_state 14)'"
[ "$(edit_state 33)" = "selected turning, edge (584, 100, 16, 100), turning 90, pivot of pivoting 0.5,0.5" ] ||
  fail "an Alt-drag from the anchor's right to below turns the element by 90: '$(edit_state 33)'"
[ "$(edit_state 45)" = "selected pivoting, edge (584, 100, 16, 100), turning 90, pivot of pivoting 1,1" ] ||
  fail "a right-drag near the corner snaps the pivot to (1, 1): '$(edit_state 45)'"
[ "$(grep -ac "^probe edit state" <<<"$output")" = 9 ] || fail "edit mode: a carry with the overlay hidden changed something"
grep -a "^[A-Za-z.]*Exception" <<<"$output" | grep -aq . && fail "edit mode raised"
# The selected element's outline, its anchor (green) and pivot (red) handles,
# the grid's lines tinted to 0.3 over the background and over another's outline.
python3 - "$here/../Classes" "$work/editmode/frames/frame-00055.png" <<'PY' || fail "edit mode's frame"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def at(x, y):
    return tuple(rows[y][x * 4:x * 4 + 3])
def line(under):
    return tuple(0.7 * u + 0.3 * c for u, c in zip(under, (0, 230, 255)))
cases = [
    ("selected outline", (640, 401), (255, 210, 0)),
    ("anchor handle", (682, 452), (51, 255, 51)),
    ("pivot handle", (762, 502), (255, 51, 51)),
    ("grid line", (679, 425), line((51, 51, 51))),
    ("outline under a grid line", (200, 210), line((230, 230, 230))),
    ("background", (450, 580), (51, 51, 51)),
]
bad = [(name, at(*p), want) for name, p, want in cases if any(abs(g - w) > 3 for g, w in zip(at(*p), want))]
for name, got, want in bad:
    print(name, got, "expected about", want)
sys.exit(0 if not bad else 1)
PY

# ---- The mute button of level 0's interface ----
# Two taps on its hit area while the title's music plays: silent from the
# first, heard again from the second; drawn at 95 % while held.
scene mute --test-scene mute-button
printf '75 touch began 0 916 44\n79 touch ended 0 916 44\n125 touch began 0 916 44\n129 touch ended 0 916 44\n' \
  >"$work/mute.input"
run mute --frames 170 --frame-time 0.02 --input "$work/mute.input" --capture "$work/mute/frames" --capture-every 1 \
  --audio-capture "$work/mute/audio.wav"
[ "$status" -eq 0 ] || fail "mute-button: exit $status"
mute_states=$(sed -n 's/^probe mute state in frame \([0-9]*\)=/\1 /p' <<<"$output")
[ "$mute_states" = "1 sound on True, scale 1
75 sound on False, scale 0.95
79 sound on False, scale 1
125 sound on True, scale 0.95
129 sound on True, scale 1" ] || fail "the mute button's taps: '$mute_states'"
grep -a "^[A-Za-z.]*Exception" <<<"$output" | grep -aq . && fail "mute-button raised"
python3 - "$here/../Classes" "$work/mute/audio.wav" "$work/mute/frames" <<'PY' || fail "the mute button's sound and drawing"
import sys
sys.path.insert(0, sys.argv[1])
from wav_levels import read_wav
from png_pixels import read_rgba
rate, channels, mono = read_wav(sys.argv[2])
def rms(start, end):
    part = mono[int(start * rate):int(end * rate)]
    return (sum(x * x for x in part) / max(1, len(part))) ** 0.5
# Frames of 0.02 s: the first tap in frame 75 (1.5 s), the second in frame 125 (2.5 s).
heard = [rms(1.0, 1.45), rms(2.6, 3.3)]
silent = rms(1.55, 2.45)
ok = min(heard) > 0.01 and silent == 0.0
# The icon's extent across its row and down its column: 56 pixels at rest, 95 % of them while held.
def extent(frame):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[3], frame))
    background = tuple(rows[height - 1][0:3])
    xs = [x for x in range(870, 960) if tuple(rows[44][x * 4:x * 4 + 3]) != background]
    ys = [y for y in range(0, 90) if tuple(rows[y][916 * 4:916 * 4 + 3]) != background]
    return (xs[0], xs[-1], ys[0], ys[-1])
rest, held, released, held_again = extent(70), extent(77), extent(82), extent(127)
ok = ok and rest == released == (888, 943, 16, 71) and held == held_again == (889, 942, 17, 70)
if not ok:
    print("heard", heard, "silent", silent, "extents", rest, held, released, held_again)
sys.exit(0 if ok else 1)
PY

# ---- A camera script on the game's title camera ----
mkdir -p "$work/camera/Data/Managed"
cp "$game"/Managed/*.dll "$camera_probe" "$work/camera/Data/Managed/"
"$builder" --game --camera-script "$(basename "$camera_probe")" AppShellProbe "$work/camera/Data" >"$work/camera/builder.txt" 2>&1 ||
  { fail "the builder refuses --camera-script with --game"; cat "$work/camera/builder.txt"; }
printf '3 send-message Main%%20Camera QuitNow\n' >"$work/quit.input"
run camera --frames 10 --input "$work/quit.input"
[ "$status" -eq 0 ] || fail "camera script: exit $status"
grep -aq "AppShellProbe: quitting in frame 3" <<<"$output" || fail "the camera script on the title camera did not get its message"

# ---- The giant: speed blending, the mover, steering, jumping, aiming ----
scene blending --test-scene speed-blending
run blending --frames 50 --frame-time 0.02
[ "$status" -eq 0 ] || fail "speed-blending: exit $status"
probe_rows <<'ROWS'
fresh BlendToMode1(5) speed in the call=8|a fresh blender's first blend jumps to walk in the call
fresh BlendToMode1(5) moving=True|walk sets moving
speed after its start=12.5|the blender's start runs at once
SideSpeedLimit at run=8|the side limit at run is 0.64 x 12.5
BlendToMode(3,1) speed and moving=12.5 True|an unknown mode changes nothing
BlendToMode0(0.1) in the call=12.5 False|a blend to stop clears moving when it starts
run to stop over 0.1 s falls every frame=True|run to stop falls each frame
speed 0.16 s after BlendToMode0(0.1)=0|run to stop over 0.1 s ends at exactly 0
SideSpeedLimit at walk=5.12|the side limit at walk is 0.64 x 8
BlendToMode(3,1) leaves the running blend=True|an unknown mode does not stop a running blend
walk asked halfway starts from the speed reached=True|walk asked halfway through run to stop starts from the speed reached
walk a frame later is 0.02 of the way from the speed reached=True|the new blend runs from the speed reached
ROWS

scene mover --test-scene giant-mover
run mover --frames 75 --frame-time 0.02
[ "$status" -eq 0 ] || fail "giant-mover: exit $status"
probe_rows <<'ROWS'
fraction before the first frame=0.2|a level starts at 0.2 of the first path
first frame's step is 8 / 40 x 0.02=True|the fraction grows by speed / length x dt
fraction gained in 50 frames=0.2|speed 8 on a path of 40: 0.2 a second
CurrentCell after the first frame is in column 0=True|the cell at the giant's progress, column 0
at exactly 1=1 Segment A (0, 0, 39.999)|a fraction of exactly 1 keeps the segment, at the path's end
SegmentCompleted=Segment A while current Segment A|SegmentCompleted runs before the next segment is current
past 1=Segment B previous Segment A 1 completed|past 1 the next segment is current, once
the carry is in fractions, not rescaled=True|the excess carries over in fractions
0.3 past the 100-unit end=Segment C at 0.3|0.3 past the 100-unit end goes on at 0.3 of the next
benchmark end=Segment C previous Segment C 2 completed, 0 path events, control True|benchmark mode leaves the chain's end as it is
benchmark end: runs ended=1|in benchmark mode the chain's end ends the running counter's run
end=null previous Segment C 2 completed, 1 path events, control False|the chain's end: no SegmentCompleted, the last segment previous, control off, one path event
end: CurrentCell and CurrentPathData=null null|the chain's end: no cell and no path that frame
end: the body stays where it stood=0|the chain's end frame does not add the offset again
12 frames after the end=1 path events, moved 0|after the end nothing moves and no event follows
ROWS
[ "$(count "probe SegmentCompleted=Segment A while current Segment A")" = 1 ] || fail "SegmentCompleted is not raised once for Segment A"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the mover's scene throws"

# Steering: a touch held at the lower right corner from frame 10, moved to
# the lower left in 250, lifted in 270, and one at the top middle (a ray
# above the horizon) from 300 to 330.
scene steering --test-scene giant-steering
printf '10 touch began 0 955 635\n250 touch moved 0 5 635\n270 touch ended 0 5 635\n300 touch began 0 480 5\n330 touch ended 0 480 5\n' \
  >"$work/steering.input"
run steering --frames 340 --frame-time 0.02 --input "$work/steering.input"
[ "$status" -eq 0 ] || fail "giant-steering: exit $status"
sed -n 's/^probe steer //p' <<<"$output" >"$work/steering.rows"
python3 - "$work/steering.rows" <<'PY' || fail "the giant's steering"
import sys
rows = {}
for line in open(sys.argv[1]):
    frame, touches, offset, velocity, sign, x = line.split()
    rows[int(frame)] = (int(touches), float(offset), float(velocity), float(sign), float(x))
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
# No touch: a difference of 0 steers right with a step of 0.
check(all(rows[f][1] == 0 and rows[f][3] == 1 for f in range(1, 10)), "no touch, offset 0: sign +1, step 0")
check(rows[1][2] == 0, "the first frame's sign change starts from rest")
# Held at the right: +25 x dt a frame up to 0.64 x 8, toward exactly +10.
for f in range(2, 250):
    previous, now = rows[f - 1], rows[f]
    check(abs(now[2] - min(previous[2] + 0.5, 5.12)) < 1e-5, "frame %d: sideways speed %s" % (f, now[2]))
for f in range(11, 250):
    previous, now = rows[f - 1], rows[f]
    remaining = 10 - previous[1]
    step = now[2] * 0.02 * (min(remaining, 2) / 2)
    check(abs(now[1] - previous[1] - step) < 1e-5, "frame %d: step %s, not %s" % (f, now[1] - previous[1], step))
    check(now[1] <= 10, "frame %d: past the bound" % f)
check(rows[249][1] > 9.999, "the offset reaches the bound")
check(all(abs(rows[f][4] - rows[f][1]) < 1e-4 for f in rows), "the body stands at the offset right of the path")
# The reversal: from rest.
check(rows[250][2] == 0 and rows[250][3] == -1 and rows[250][1] == rows[249][1], "the reversal resets the speed")
check(rows[251][2] == -0.5, "after the reversal -25 x dt")
# No touch, then a ray above the horizon: the offset holds.
held = rows[270][1]
check(all(abs(rows[f][1] - held) < 1e-5 for f in range(271, 300)), "no touch: the offset holds")
check(all(rows[f][0] == 1 for f in range(300, 330)), "the sky touch is held")
check(all(abs(rows[f][1] - held) < 1e-5 for f in range(300, 340)), "a ray above the horizon: the offset holds")
for why in bad[:10]:
    print(why)
sys.exit(1 if bad else 0)
PY

scene sample --test-scene sample-path
run sample --frames 8 --frame-time 0.02
[ "$status" -eq 0 ] || fail "sample-path: exit $status"
expect "probe body within 0.05 of the path point nearest the marker=True" "SamplePath lands on the nearest point at speed 0"
expect "probe the parameter as a fraction lands more than 1 from the nearest point=True" "the bent path shows the fault"
expect "probe offset after the jump=0" "SamplePath sets the offset"

# Aiming: the sky, the target straight ahead, the ground; the gate and the cooldown.
scene aiming --test-scene aiming
printf '5 touch began 0 480 5\n10 touch moved 0 480 320\n15 touch moved 0 100 600\n45 touch moved 0 860 600\n' >"$work/aiming.input"
run aiming --frames 85 --frame-time 0.02 --input "$work/aiming.input"
[ "$status" -eq 0 ] || fail "aiming: exit $status"
aim_row() { sed -n "s/^probe aim $1 //p" <<<"$output"; }
[ "$(aim_row 8 | cut -d' ' -f2-4)" = "Fallback Target (0,0,0)" ] || fail "the sky: '$(aim_row 8)', not the fallback at the origin"
[ "$(aim_row 12)" = "1 Target (0,1,5) (0,0,7.222) 2 True" ] || fail "the target straight ahead: '$(aim_row 12)'"
[ "$(aim_row 20 | cut -d' ' -f2-4)" = "Fallback Target (-7.871,0,-6.911)" ] || fail "the ground: '$(aim_row 20)'"
expect "probe fallback moved to the aim point=True" "MoveFallbackToAim puts the fallback at the ground's hit point"
line "probe fallback moved to the aim point=False" && fail "MoveFallbackToAim missed the aim point"
expect "probe aim held while the gate was shut=True" "the aim keeps its fields while the gate is shut"
line "probe the aim changed while the gate was shut in frame" && fail "the aim changed while the gate was shut"
expect "probe aim follows again once the gate opens=True" "the aim follows once the gate opens"
expect "probe collider after DisableForCooldown=False" "DisableForCooldown turns the collider off"
expect "probe frames of 0.02 s the collider stayed off after the call's frame=10" "the cooldown lasts 0.2 s"

# The playable level: its intro skipped (a player's Space in frame 12), so
# that the game-play camera looks along the path, and a touch held at the
# right edge from frame 30.
scene level --test-scene giant-level
printf '12 key-down 32\n13 key-up 32\n30 touch began 0 955 400\n' >"$work/level.input"
run level --frames 450 --frame-time 0.02 --input "$work/level.input" --capture "$work/level/frames" --capture-every 100
[ "$status" -eq 0 ] || fail "giant-level: exit $status"
expect "probe giant starts on=Segment 1" "the level's giant starts on Segment 1"
grep -aq "^probe giant spawned by=Giant Spawner in frame" <<<"$output" || fail "the level's giant is not spawned by Giant Spawner"
[ "$(sed -n 's/^probe segment now=//p' <<<"$output" | tr '\n' ' ')" = "Segment 2 Segment 3 null " ] ||
  fail "the level's segment changes: '$(sed -n 's/^probe segment now=//p' <<<"$output" | tr '\n' ' ')'"
[ "$(grep -ac "^probe segment completed=" <<<"$output")" = 2 ] || fail "not two SegmentCompleted in the level"
[ "$(grep -ac "^probe path completed in frame=" <<<"$output")" = 1 ] || fail "not one path-completed event in the level"
# The giant appears 0.1 s in (its spawner's clip, which starts the level's
# flow) and, the intro skipped, the level's camera shot looks along the
# path, so the held touch's ray meets the ground near the bound and the
# last 2 units are taken in shrinking steps: at the bound from the fourth
# row (about frame 200) on.
sed -n 's/^probe offset right of the path in frame \([0-9]*\)=//p' <<<"$output" | tail -n +4 |
  awk '$1 < 9.9 { bad = 1 } END { exit bad }' || fail "the giant is not at the right bound from about frame 200 on"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the level's giant throws"
# In the frames the giant (clay red) stands right of the path's white markers.
python3 - "$here/../Classes" "$work/level/frames" <<'PY' || fail "the frames do not show the giant right of the path"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
ok = True
for frame in (200, 300):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    red, white = [], []
    for y in range(height // 3, height):
        row = rows[y]
        for x in range(width):
            r, g, b = row[4 * x], row[4 * x + 1], row[4 * x + 2]
            # Clay as the props' test has it (red over green and blue by
            # ratio): the vertex-lit timber of a cart or fence is brown, not clay.
            if r > 120 and g < 0.6 * r and b < 0.5 * r:
                red.append(x)
            elif r > 200 and g > 200 and b > 200:
                white.append(x)
    # The level's artillery may put a stray pixel of a shell or a puff
    # anywhere: the giant's left edge and the markers' right one are read
    # past the outermost hundredth of each.
    red.sort()
    white.sort()
    if not red or not white or white[len(white) * 99 // 100] >= red[len(red) // 100]:
        print("frame", frame, "giant x", red and (min(red), max(red)), "markers x", white and (min(white), max(white)))
        ok = False
sys.exit(0 if ok else 1)
PY

# A giant without a spawn grid, and one without a camera touched in frame
# 5: the null reference in the frames that use them; the game goes on.
scene nogrid --test-scene giant-without-grid
run nogrid --frames 12 --frame-time 0.02
[ "$status" -eq 0 ] || fail "giant-without-grid: exit $status"
grep -aq "at GiantMover.Start ()" <<<"$output" || fail "without a grid: no failure in GiantMover.Start"
[ "$(grep -ac "at GiantMover.AdvanceAlongPath" <<<"$output")" = 12 ] || fail "without a grid: not a failure every frame"
expect "probe frame 10 reached, fraction=0.2" "without a grid the game goes on, the giant stands"
scene nocamera --test-scene giant-without-camera
printf '5 touch began 0 480 400\n' >"$work/nocamera.input"
run nocamera --frames 12 --frame-time 0.02 --input "$work/nocamera.input"
[ "$status" -eq 0 ] || fail "giant-without-camera: exit $status"
grep -aq "at GiantMover.Start ()" <<<"$output" || fail "without a camera: no failure in GiantMover.Start"
[ "$(grep -ac "at GiantMover.TryGetTouchGroundPoint" <<<"$output")" = 8 ] ||
  fail "without a camera: not one failure in each of the 8 touched frames"
expect "probe frame 10 reached, fraction=0.225" "without a camera the giant walks on"
refused_scene segment-short-path \
  "the level segment 'Short Segment' is refused: its path 'Short Path' is 0.000499992 long, shorter than 0.001"
refused_scene segment-chain-loop "the level segment 'Loop Segment A' is refused: its chain comes back to 'Loop Segment A'"

# ---- The peasants: link choices on scripted draws ----
scene choice --test-scene peasant-choice
run choice --frames 5 --frame-time 0.02
[ "$status" -eq 0 ] || fail "peasant-choice: exit $status"
while IFS='|' read -r row why; do
  expect "case $row" "$why"
done <<'ROWS'
only a sharp turn enabled: PickAhead among all=null|a sharp turn from the arrival is skipped under the turn limit
only a sharp turn enabled: PickAheadPreferring East among all=null|a preferred sharp turn too
only a sharp turn enabled: Wander within the turn limit=null|Wander within the turn limit finds nothing
only a sharp turn enabled: Wander with ignoreTurnLimit=East|Wander with ignoreTurnLimit takes the sharp turn
only a sharp turn enabled: PickAny among all=East|no turn limit for PickAny
only a sharp turn enabled, just placed: PickAhead among all=East|no turn limit right after placing
only one step of turn enabled: PickAhead among all=NorthWest|one 45-degree step is no sharp turn
only a U-turn enabled: PickAhead among all=null|a U-turn is a sharp turn
PickPreferring West among {North}=West, 0 draws|a preferred direction outside the allowed list is taken at once
PickAheadPreferring NorthWest among {East}=NorthWest, 0 draws|and within the turn limit
PickPreferring West among {North} with West disabled=North, 1 draws|a disabled preferred link is not taken
PickAny among {North, North, East} on draws 0, 1, 2=North North East over [0, 3)|a direction listed twice is a candidate twice
PickAny among {North, East} with North disabled=East over [0, 1)|a disabled link is no candidate
PickPreferring North among {East} with North disabled=East|a disabled preferred link is skipped
every link disabled, arriving from an unlinked cell: PickAhead among all=null, 0 draws|no enabled link: null without asking the arrival direction
the candidates are emptied at every choice=8 then 1|the candidate list is reused and emptied
TravelDirection from a cell with no link to the other=Exception: PeasantBehaviour: no link leads from the previous cell to the current one (moved past the grid?) on WanderBehaviour Case|the travel direction's error names the behaviour's object
TravelDirection over a disabled link=North|the travel direction reads disabled links too
CentreColumn of 7 columns=3|7 columns: centre 3
ColumnOffset of column 6=3|column 6 is 3 from the centre
IsEastOfCentre of column 6=True|column 6 is east of centre
IsEastOfCentre of column 3=False|the centre column is not east of it
NorthCentreBehaviour LaneOffset of column 3=-1|NorthCentreBehaviour measures from 3.5
IsInBand of columns 0 to 6 at width 2=out in in in in in out|the band is the centre and 2 columns either side
NorthBandBehaviour start asks=[2, 5), 1 draw|NorthBandBehaviour's band is 2 to 4
SouthBandBehaviour start asks=[2, 5), 1 draw|SouthBandBehaviour's band is 2 to 4
SouthApproachBehaviour start asks=[1, 4), 1 draw|SouthApproachBehaviour's band is 1 to 3
NorthOrSouthBehaviour heading South start asks=South [0, 3)|heading South below southChance, band 0 to 2
NorthOrSouthBehaviour heading North start asks=North [1, 5)|heading North, band 1 to 4
NorthOrSouthBehaviour at exactly southChance=North [1, 5)|a value equal to southChance heads North
PeasantBehaviour BandWidth when unset asks=[3, 6) gives 4, then 4 with 1 draws|an unset band is 3 to 5, chosen once
NorthCentreBehaviour LaneHalfWidth on first use asks=[1, 3) gives 2, then 2 with 0 draws|the lane is 1 or 2, chosen once
NorthCentre in its lane, arriving North=North|NorthCentre runs North in its lane
NorthCentre just placed at column 3=NorthEast|just placed: back toward the middle, from the west
NorthCentre at column 6, out of its lane=NorthWest|out of its lane east: NorthWest
NorthCentre at column 0, out of its lane=NorthEast|out of its lane west: NorthEast
NorthOrSouth heading North in its band=North|NorthOrSouth North in its band
NorthOrSouth heading North east of its band=NorthWest|heading North out of the band: the forward diagonal
NorthOrSouth heading North west of its band=NorthEast|and from the west
NorthOrSouth heading South in its band=South|heading South in its band
NorthBand in its band, arriving North=North|NorthBand runs North
NorthBand with only East and West enabled, arriving North=West over [0, 2)|NorthBand falls back to sideways whatever the turn
NorthBand east of its band, arriving North=North|out of its band it steers ahead toward the centre
SouthBand in its band, arriving South=South|SouthBand runs South
SouthBand with only East and West enabled, arriving South=East over [0, 2)|SouthBand falls back to sideways whatever the turn
SouthApproach just placed=South|SouthApproach steps South once placed
SouthApproach after its first step South=null|and stops after its first step South
SouthApproach asked again on that cell=null|for good
SouthApproach after a step SouthWest=South|another arrival goes on South
SouthApproach out of its band, arriving South=SouthEast|out of its band: toward the centre within the turn limit
Crossing from side 0 just placed, draws 0, 1, 2=SouthWest West NorthWest|side 0 crosses West
Crossing from side 1 just placed, draws 0, 1, 2=NorthEast East SouthEast|side 1 crosses East
Crossing from side 2 just placed, draws 0, 1, 2=null null null|any other side stays
Crossing from side 0 arriving West=West over [0, 3)|crossing within the turn limit
Wander arriving North, draws 0 and 2 of 3=North NorthWest over [0, 3)|Wander within the turn limit
KeepNorth just placed in its band=Wander North|a just-placed KeepNorth peasant becomes Wander at once
KeepNorth once fallen back, arriving South=Wander SouthEast|and stays Wander
KeepNorth arriving NorthEast=KeepNorth North|KeepNorth keeps running North
KeepNorth arriving East=Wander North|KeepNorth not arriving northward falls back
HeadSouth arriving South=HeadSouth South|HeadSouth
HeadNorth arriving North=HeadNorth North|HeadNorth
HeadNorth on the last row, arriving North=Wander East|HeadNorth with no way North falls back to Wander, as just placed
HeadNorth out of its band, arriving North=HeadNorth North|out of its band it steers toward the centre
Cross just placed east of centre=Cross SouthWest|Cross placed east of centre goes West
Cross just placed at the centre=Cross NorthEast|otherwise East
RoamInBand arriving North=RoamInBand North|RoamInBand within the turn limit
Wander just placed=Wander North|Wander placed: any link
Wander with every link disabled=Wander null|Wander with nothing enabled stays
a type outside the table=Wander North|an unknown type falls back to Wander
SwitchType to the type it has=null|SwitchType to its own type: null
SwitchType to Cross arriving North chooses as just placed=Cross NorthEast|SwitchType chooses as if just placed
North per East among {North, North, East} in 6000 engine draws is about 2=True|a direction listed twice is drawn twice as often
SetBandWidth(3, 5) in 300 engine draws=3 4 5|SetBandWidth includes both bounds
the random type in 1600 engine draws never KeepNorth=True|KeepNorth's weight is 0
ROWS
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the choice cases throw"

# ---- The peasant mover at 0.1 s a frame ----
scene pmover --test-scene peasant-mover
run pmover --frames 45 --frame-time 0.1
[ "$status" -eq 0 ] || fail "peasant-mover: exit $status"
probe_rows <<'ROWS'
frame time=0.1|the timed cases run at 0.1 s a frame
0.5 away at speed 8 after one frame of 0.1 s=exactly|at speed 8 a cell 0.5 away is reached and snapped in one frame
0.9 away at speed 8 after one frame: distance left=0.1|0.9 away: 0.8 walked, not snapped
the scene peasant after its first frame=placed on (3, 3) True, chose a neighbour True, stands on it exactly, speed in [6, 10] True|a peasant placed on its cell chooses in its first frame
the pair after frame 1: walking=East Peasant|of two neighbours heading for each other, the first to choose walks
the pair after frame 1: both directions of their link enabled=False False|the walked link is held both ways
the pair swapped over their link in some frame=False|two neighbours never swap over one link
the pair by frame 40=(6.0, 5.0) (0.0, 5.0)|both go their way once the link is free
a walking peasant holds its link both ways=True False False|a walking peasant disables its link and the reverse
disabled while walking, its link both ways=True True|disabling a walking peasant frees its link
disabling a freshly placed peasant changes no link=True|disabling a freshly placed one changes nothing
2000 speeds within [6, 10] reaching both ends=True|Place draws speeds in [6, 10]
Place: side and both cells=1 True True|Place sets the side and both cells
turn in degrees per frame=18 18 18 18 18 18 18 18 6 0|the turn is at most pi x dt a frame
stray peasant after 40 frames=no cell, at exactly, came from (0, 2) True|a link out of the grid leaves the peasant standing without a cell
stray peasant's cell keeps its links enabled=True|and holds no link
broken peasant after 40 frames=exactly|the peasant moved past the grid stands
ROWS
[ "$(count "Lost Peasant: the peasant has no current cell and waits")" = 2 ] ||
  fail "a mover without a cell: not one line, and one more after it had a cell"
[ "$(count "Stray Peasant: the peasant has no current cell and waits")" = 1 ] ||
  fail "the link out of the grid: the null cell not logged once"
travel="Exception: PeasantBehaviour: no link leads from the previous cell to the current one (moved past the grid?) on"
[ "$(grep -acxF "$travel Broken Peasant" <<<"$output")" -ge 40 ] || fail "the travel direction's error does not name the peasant"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -avxF "$travel Broken Peasant" | grep -aq . &&
  fail "another peasant fails beside the one moved past the grid"

# ---- The small play behaviours ----
scene smallplay --test-scene small-play-behaviours
printf '3 key-down 273\n13 key-up 273\n20 key-down 275\n30 key-up 275\n35 touch began 0 955 320\n' >"$work/smallplay.input"
run smallplay --frames 45 --frame-time 0.02 --input "$work/smallplay.input"
[ "$status" -eq 0 ] || fail "small-play-behaviours: exit $status"
probe_rows <<'ROWS'
showHud when the game starts=True|StaticSwitch.showHud starts true
ground snap over the ground=(-10, 0.5, 5)|GroundSnap moves onto the ground
ground snap over the hole=(30, 3, 5)|GroundSnap over a hole stays put
ground snap 24.5 above the ground=(-12, 25, 5)|the ray reaches 20 units below a point 10 up
walkers on the ground before walking=(-4, 0.5, -8) (4, 0.5, -8)|the walkers keep to the ground
pose lock in frame 2=(1, 2, 3) (1, 0, 0)|PoseLock holds the pose
pose lock in frame 3=(1, 2, 3) (1, 0, 0)|every frame
walked with speed factor 1=0.6|10 frames of the up arrow at 3 units a second
walked with speed factor 2=1.2|DebugWalker with speedFactor 2 walks twice as fast
walker height after walking=0.4999999 0.4999999|and keeps to the ground
walk clip speeds=1 2|and plays its clip at speed 2
walker turn without the turn keys=0 0|no turn without the axis
right arrow turns both walkers alike, clockwise=True|the axis turns, whatever the speed factor
steering view: steerOffset=(10, 0, 0)|the steering offset is held to 10
steering view: steerLocal x beyond 10=True|from a point beyond it
steering view: steerPoint on the body's plane=True|on the plane through the body
steering view: gizmo lines=120 magenta, 60 cyan from (10, 0, 3)|two magenta circles at the path point, a cyan one at the offset
ROWS
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the small play behaviours throw"

# ---- The peasant wakers ----
scene waker --test-scene peasant-waker
run waker --frames 12 --frame-time 0.02
[ "$status" -eq 0 ] || fail "peasant-waker: exit $status"
probe_rows <<'ROWS'
wakers waiting for the spawn=True True|a waker that starts before the spawn waits for it
listeners before the spawn=3|and listens to the spawner (beside its no-op)
row peasant's cell=12|the scene peasant stands on row 12
the waiting wakers took the spawned giant=True True|the spawn hands the wakers the giant's mover
giant on row 9: row-12 peasant moving=False|rowRange 3: the giant on row 9 (3 rows before) does not start it
giant on row 10: row-12 peasant moving=True|the giant on row 10 (2 rows before) does
giant on row 10: the peasant without a cell moving=False|a peasant without a cell never starts by distance
giant past every row: the peasant without a cell moving=False|wherever the giant is
after Wake: the peasant without a cell moving=True|only Wake starts it
a waker made after the spawn=waiting False, the spawned giant True, listeners 3|a giant spawned before the waker is taken from the spawner and nothing is subscribed
after a second spawn: the waiting wakers' giant is the second=True True|listening wakers follow a new spawn
after a second spawn: the late waker's giant is the first=True|the late waker never listened
listeners after a waiting waker is destroyed=2|a destroyed waiting waker stops listening
ROWS
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the wakers throw"

# ---- The playable level's villagers, woken by the giant ----
scene villagers --test-scene peasant-level
run villagers --frames 450 --frame-time 0.02 --capture "$work/villagers/frames" --capture-every 50
[ "$status" -eq 0 ] || fail "peasant-level: exit $status"
probe_rows <<'ROWS'
villagers=13|the level's three villages hold 13 villagers
villager looks: unit type/attack kind=GamePeasantDress 1/1, GamePeasantSmock 2/0, GamePeasantTunic 0/1|men and women (unit types 0 and 1) are struck, children (2) grabbed
villagers have a body in the units' layer that rays hit=True|each villager's body is a solid collider on a body in Layers.Units
villagers started=13|every villager starts to run as the giant passes its village
villagers started before the giant came within 3 rows=0|none starts before the giant is within 3 rows
villagers started later than the frame after=0|none waits past the frame after
villager steps not along a link from the cell stood on=0|they move cell to cell along the grid's links
ROWS
[ "$(sed -n 's/^probe villager steps=//p' <<<"$output")" -ge 50 ] 2>/dev/null || fail "the villagers take fewer than 50 steps"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the level's villagers throw"
# In the captured frames each villager in view shows its cloth at its body's
# middle. The villages are laid out at random (from the probe's generator of
# fixed seed), so how many stand behind the giant, a prop's roof or a flag
# (none of them in the units' layer the sightline tests) is the draw's: up
# to about one in eight.
sed -n 's/^probe villager on screen in frame //p' <<<"$output" >"$work/villagers/screen.rows"
python3 - "$here" "$work/villagers/frames" "$work/villagers/screen.rows" <<'PY' || fail "the frames do not show the villagers"
import sys
sys.path.insert(0, sys.argv[1])
from peasant_cloth import CapturedFrames
frames, seen, shown, running = CapturedFrames(sys.argv[2]), 0, 0, set()
for line in open(sys.argv[3]):
    frame, rest = line.strip().split("=", 1)
    words = rest.split()
    name, x, y, cloth = " ".join(words[:4]), int(words[4]), int(words[5]), words[6]
    if words[7] == "running":
        running.add(frame)
    seen += 1
    shown += frames.shows_cloth(frame, x, y, cloth)
ok = seen >= 40 and shown >= 0.8 * seen and len(running) >= 5
if not ok:
    print("villagers in view", seen, "shown", shown, "frames with running villagers", len(running))
sys.exit(0 if ok else 1)
PY

# ---- The camera rig and its shots ----
scene rig --test-scene camera-rig
run rig --frames 560 --frame-time 0.02
[ "$status" -eq 0 ] || fail "camera-rig: exit $status"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the camera rig's cases throw"
probe_rows <<'ROWS'
scene camera seen in update of frame 2=(0, 0, -5)|no compositing in the rig's start frame
scene rig enabled in update of frame 2=False|the rig sits out its start frame disabled
scene camera seen in update of frame 3=(7, 8, 9)|the initial shot from the second frame on
scene rig enabled in update of frame 3=True|the rig enables itself after a frame
start shot first asked in frame=2|the initial shot is first asked in the second frame
layers made as 0 3 1 sort as=3 1 0|CompareLayers: the highest id first
the same id again is the same layer=True|GetOrCreateLayer finds a layer made before
two full layers: the upper shot asked=True|the higher layer is evaluated
two full layers: the lower shot asked=0|the lower shot's GetPose is never called once 1 is claimed
two full layers: camera at=(1, 2, 3)|the camera shows the higher layer
half weight: camera at=(2.5, 0, 0)|a layer of 0.5 alone: Lerp (P0, 0.5 p, 0.5)
half weight: field of view=45|60 over 60 at weight 0.5 gives 45
zero forward: rotation kept=True|a zero forward leaves the rotation
zero forward: camera at=(0, 1, 0)|and the position is still taken
an empty full layer: camera at=(3, 4, 5)|a full layer without a shot contributes the base pose
an empty full layer: field of view=50|and the base field of view
TransitionTo(null) on an empty layer cross-blends=True|a null shot on an empty layer cross-blends
TransitionTo(null) on an empty layer leaves it=empty weight 0 blend 0 transitioning False|the layer stays empty
the queued shot is activated at once=1|a transition activates its shot before it waits
cross-blend at 0.5 s: incoming=Second Shot|the queued transition waits for the running cross-blend
after the cross-blend: old shot active, deactivations=False 1|the old shot is deactivated at the blend's end
the queued transition ends on=Third Shot weight 1 blend 0 transitioning False|the queued transition runs after
fading out: transitioning=False|a weight fade does not set the transitioning flag
faded out: layer=empty weight 0 blend 0 transitioning False|a fade to 0 empties the layer
faded out: shot deactivated=1 False|and deactivates its shot
fading in: current at once, weight=First Shot 0|a shot into an empty layer fades in from 0
faded in: layer=First Shot weight 1 blend 0 transitioning False|to weight 1
at time scale 0 the game clock moved=0|the game clock stands at time scale 0
at time scale 0 the blend ends on=Second Shot weight 1 blend 0 transitioning False|the real-time blend ends
Shake(1) at time scale 1: displacement in the call=0|a fresh shake component is at rest
Shake(1) at time scale 1: periods=5|5 periods in 0.4 s
Shake(1) at time scale 1: down in the first half of each period=True|-1 in the first half of each period
Shake(1) at time scale 1: within 0.7 x (1 - progress)=True|the amplitude decays linearly from 0.7
Shake(1) at time scale 1: largest displacement size=0.7|the peak is 0.7 x strength
Shake(1) at time scale 0: periods=5|the same at time scale 0
Shake(1) at time scale 0: down in the first half of each period=True|the same at time scale 0
Shake(1) at time scale 0: within 0.7 x (1 - progress)=True|the same at time scale 0
Shake(1) at time scale 0: largest displacement size=0.7|the same at time scale 0
a shake through the rig: camera at=(-0.7, 5, 0)|the rig adds the shake along the composed up
look-at without look point: position, forward=(1, 2, 3) (1, 0, 0)|look point (0, 0, 0) and no target: its own forward
look-at a target with world up: forward, up=(0, 0, 1) (0, 1, 0)|a target's position is looked at, world up
anchored at an identity anchor: position, forward, up=(5, 20, -10) (0, 0, 20) (0, 1, 0)|the anchored shot's offsets
dolly without end point: held its start pose=True|a dolly without end point holds its start pose
dolly without end point: active=False|and ends
dolly with moved end point: follows it=True|moved points are followed
dolly halfway: field of view between 60 and 40=True|the field of view blends with the progress
dolly after its duration: progress below 1, finished=True True|the progress keeps its last running value
timed shot activated: finished, active, messages=False True 1|activation clears finished and tells the object
the message carries the shot=True|the messages carry the shot
incoming shot destroyed mid-blend: layer=empty weight 0 blend 0 transitioning False|a destroyed incoming shot leaves the layer empty
incoming shot destroyed mid-blend: the kept shot deactivated=1|the old shot is still deactivated
current shot destroyed mid-blend: layer=Surviving Incoming Shot weight 1 blend 0 transitioning False|a destroyed current shot: the blend ends on the incoming one
current shot destroyed mid-blend: camera x after=4|the camera shows it
rig cases done=True|every case ran
ROWS
# Timed values, each in a range of a frame or two.
while IFS='|' read -r row low high why; do
  value=$(sed -n "s/^probe $row=//p" <<<"$output" | head -1)
  awk -v v="$value" -v lo="$low" -v hi="$high" 'BEGIN { exit !(v != "" && v + 0 >= lo && v + 0 <= hi) }' ||
    fail "camera-rig: '$row' is '$value', not in [$low, $high] ($why)"
done <<'ROWS'
cross-blend easing 2 at 0\.5 s: blend|0.811|0.851|easing 2 at 0.5 s gives 0.831
cross-blend at 0\.5 s: camera x|8.11|8.51|the composed camera is blended by the eased value
cross-blend of 1 s ended after|1|1.04|the cross-blend lasts its duration
the queued transition started after|1|1.06|the queued transition starts once the first has ended
fading out: weight at 0\.1 s|0.4|0.6|the weight falls linearly
at time scale 0 a real-time blend of 1 s ended after|1|1.04|at time scale 0 a real-time blend still ends after 1 s
dolly without end point: ended after|2|2.04|the dolly ends after its 2.0 s
dolly without end point: deactivation heard after|2|2.04|its deactivation message at 2.0 s
reactivated timed shot finished after|1|1.04|reactivated: it ends at the earlier deadline
ROWS
messages=$(sed -n 's/^probe reactivated timed shot: deactivation messages after=//p' <<<"$output")
awk -v m="$messages" 'BEGIN { n = split(m, t, " "); exit !(n == 2 && t[1] >= 1 && t[1] <= 1.04 && t[2] >= 1.5 && t[2] <= 1.54) }' ||
  fail "camera-rig: the reactivated timed shot's deactivation messages came after '$messages', not 1 and 1.5 s"

# ---- The game-play camera: the path-follow shot, the shaking actor, no spawner ----
scene follow --test-scene camera-path-follow
run follow --frames 450 --frame-time 0.02
[ "$status" -eq 0 ] || fail "camera-path-follow: exit $status"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the path-follow cases throw"
probe_rows <<'ROWS'
before the spawn: camera at=(0, 15, -20)|the shot leaves the camera alone until the giant is spawned
before the spawn: the shot has a giant=False|nothing is taken before the spawn
spawned: the shot took the giant's mover and speed blender=True|the spawner's Spawned event hands the shot the giant
2 into the second path, look-back 8: camera at=(0, 12, 34)|6 units before the end of the first path, 12 above
2 into the second path, look-back 8: forward=(0, -0.6247, 0.7809)|looking 15 ahead along the path
2 into the second path, look-back 8: field of view=60|the settings' field of view
2 into the second path without a previous one: camera at=(0, 12, 40)|no previous segment: the current path's start
4 into the first path, look-back 8: camera at=(0, 12, 0)|past the first path's start: its start
look-back 50 past the previous path's start: camera at=(0, 12, 0)|a previous path shorter than the rest: its start
halfway along the second path: camera at=(0, 12, 82)|a look-back that fits stays on the current path
settings blend at 1 s: linear in the timer's progress=True|BlendSettings moves linearly on game time
settings after 2.0 s: height, look-ahead, look-back, field of view=20 30 4 60|BlendSettings reaches 20, 30, 4 after 2.0 s; the field of view stays 60
settings after 2.0 s: camera at=(0, 20, 38)|the camera follows the blended settings
settings after 2.0 s: camera field of view=60|the camera's field of view stays 60
the applier's defaults blended back=12 15 8 60|PathSettingsApplier.Apply reached by name blends the shot's settings
walking: frames the camera stood 12 above the point 8 behind the giant of that frame=100 of 100|the rig composes in late update, from the giant's position of the frame
strong shake: displacement in the call=-0.28|ShakingActor's strong shake: strength 0.4
strong shake: after 0.4 s=0|over 0.3 s
light shake: displacement in the call=-0.07|ShakingActor's light shake: strength 0.1
light shake: the camera's offset=(0, -0.07, 0)|the shake moves the camera along the composed up
path follow cases done=True|every case ran
ROWS

scene nospawner --test-scene camera-without-spawner
run nospawner --frames 25 --frame-time 0.02
[ "$status" -eq 0 ] || fail "camera-without-spawner: exit $status"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "a path-follow shot without a spawner throws"
[ "$(count "PathFollowShot: no giant spawner is set, so the shot stays where it is; on Following Camera")" = 1 ] ||
  fail "a path-follow shot without a spawner is not logged once"
expect "probe without a spawner, frame 20: the camera moved=0" "without a spawner the camera stays"

# ---- The playable level through its camera: the giant in view to the end of its path ----
# Its intro is skipped in frame 10 (a player's Space): the level is
# uncovered a second later, and watched from then.
scene camlevel --test-scene camera-level
printf '10 key-down 32\n11 key-up 32\n' >"$work/camlevel.input"
run camlevel --frames 420 --frame-time 0.02 --input "$work/camlevel.input" --capture "$work/camlevel/frames" --capture-every 50
[ "$status" -eq 0 ] || fail "camera-level: exit $status"
grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "the level's camera throws"
uncovered=$(sed -n 's/^probe level uncovered in frame=//p' <<<"$output")
[ -n "$uncovered" ] && [ "$uncovered" -le 65 ] || fail "the skipped intro did not uncover the level by frame 65: '$uncovered'"
expect "probe frames the giant was watched=True" "the giant is watched from the level's uncovering to the end of its path"
expect "probe frames the giant was out of view=0" "the camera keeps the giant's feet and head on the screen"
grep -aq "^probe path completed in frame=" <<<"$output" || fail "camera-level: the giant's path did not end"
python3 - "$here/../Classes" "$work/camlevel/frames" <<'PY' || fail "the level's captured frames do not show the giant"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
missing = []
for frame in range(100, 401, 50):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    clay = sum(1 for y in range(height) for x in range(0, width, 2)
               if rows[y][4 * x] > 120 and rows[y][4 * x + 1] < 90 and rows[y][4 * x + 2] < 80)
    if clay < 200:
        missing.append(frame)
if missing:
    print("no giant in frames", missing)
sys.exit(1 if missing else 0)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   game test scenes"
