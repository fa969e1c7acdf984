#!/usr/bin/env bash
# The camera sequences and the sequence nodes in the player, in the
# builder's test scenes at --frame-time 0.02, read from the probes' rows
# (the fader's opacity and the rig's layers every frame): cuts with fade in,
# holds with fade out, blend back off and on, a blend step on real time,
# Stop with no steps; the nodes' activation, completion and start-up orders,
# the path-end node on the event and after its destruction, the skippable
# node's Finish, the delayed enabler, a level start without its spawner;
# the playable level's flow after two reloads, its level start's order; and
# an intro node skipped while active and keyed while inactive.
# Usage: player-game-sequence-nodes.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror\|SequenceNode'
. "$here/game-scene-kit.sh"
use_named_scenes_at_fixed_frames

# ---- Camera sequences ----
scene camera-sequences
run camera-sequences 700
[ "$status" -eq 0 ] || fail "camera-sequences: exit $status"
no_exception camera-sequences
# Times are those of the probe's first frame that sees the value: within a
# frame or two of the step's own times (0.6, 1.4, 1.9, 0.5, 0.7).
probe_rows <<'ROWS'
sequence cut fade-in black until 0.1=True|a cut with fade in: black at once and until 0.1 s
sequence cut fade-in clear at=0.64|clear by 0.6 s (seen two frames on)
sequence cut fade-in shot on layer 4 throughout=True|the shot is on its layer throughout the fade
sequence hold 2 fading from=1.44|hold 2 with fade out: fading from 1.4 s
sequence hold 2 black from=1.92|black at 1.9 s
sequence hold 2 black after=True|and black after
sequence hold 0.3 fading by its second frame=True|a hold of 0.3: the fade-out starts at once
sequence blend back off empty from=0.54|blend back off: the layer empties at the end of its hold
sequence blend back on weight below 1 from=0.56|blend back on: the layer fades from the end of its hold
sequence blend back on empty from=0.74|over 0.2 s
sequence blend step at scale 0.5 ended after real=0.9|a blend step waits for its real-time transition (0.5 s real, then 0.2 s of game time at half scale)
sequence stop with no steps left layer 4=True|Stop with no steps touches no layer
sequence done=True|every sequence case ran
ROWS

# ---- Sequence nodes ----
scene sequence-nodes
run sequence-nodes 400
[ "$status" -eq 0 ] || fail "sequence-nodes: exit $status"
no_exception sequence-nodes
probe_rows <<'ROWS'
node never activated, completed: successor active=True|completing a never-activated node activates its successors
node activated before start: log=ASB|activated before its start-up: its activation, then its start and begin
node activated before start: active=False|its start clears active without a deactivation
node activated in the first frame: log=SBAA|activated after its start within the first frame: the activation runs twice
node same values: log=SBADC|setting the same value does nothing
node path end on the event: completed inactive, active=True True|the path-end node completes on path completed, active or not
node path end destroyed: successors after a second event=SBA SBA|a destroyed path-end node is not touched by the event
node skippable: black after its own start-up=1|the skippable node's own start-up turns the screen black
node finish: black at=0.5|Finish fades out over 0.5 s
node finish: scene object kept while fading out=True|the scene object stays while the fade runs
node finish: scene object gone at=0.52|then it is destroyed
node finish: completed at=0.52|and the node completes
node finish: clear at=1.52|after a fade in of 1 s
node finish: layer 4 empty=True|the sequence is stopped
node broken level start: the node beside it=SBA True|a node beside a failing one is activated
node delayed enabler: target enabled at=3.02|the delayed enabler's target is enabled after 3 s
node done=True|every node case ran
ROWS
expect "SequenceNode: the activation of 'Broken Level Start' failed (NullReferenceException: Object reference not set to an instance of an object); the rest of the graph goes on" \
  "a level start without its spawner logs its activation's failure"

# ---- The playable level's flow after two reloads ----
scene level-flow-graph
mkdir -p "$work/level/frames"
run level-flow-graph 700 --capture "$work/level/frames" --capture-every 5
[ "$status" -eq 0 ] || fail "level-flow-graph: exit $status"
no_exception level-flow-graph
probe_rows <<'ROWS'
flow path end nodes live=1|after two reloads one path-end node is live
flow path end completed by one event=True|one event completes it
flow at the spawn: peasants started, level start completed, alpha=False False 1|the giant is spawned first, behind black
flow after the level start: peasants started, completed=True True|then the peasants are started and the node completes
flow at the spawn: the giant's segment handlers=none|Spawn first: nothing listens to the new giant yet
flow at the completion: the giant's segment handlers=PeasantSpawner SegmentListener|StartSpawning, then Subscribe, before the completion
flow two frames after the completion: alpha under the intro's black=1|FadeIn before the completion: the intro it activates covers the screen after it
ROWS
[ "$(count "SequenceNode: completed Flow Path End")" -ge 1 ] || fail "the live path-end node did not complete"
[ "$(grep -ac "SequenceNode: completed Flow Start" <<<"$output")" = 1 ] || fail "the level's start did not complete once"

# ---- The flow's completions and first frame in the same run (the game's own start is the title) ----
for node in "Flow Start" "Flow Level Start" "Flow Intro" "Flow Barrage"; do
  [ "$(count "SequenceNode: completed $node")" = 1 ] || fail "the level's log does not hold $node's completion once"
done
# Frame 5 is the level's second frame (the probe's three loads take three),
# behind the intro's cut from black; frame 100 (about 1.9 s) is the intro's
# look-at shot, 400 the game-play camera after the barrage's blend.
python3 - "$here/../Classes" "$work/level/frames" <<'PY' || fail "the level's frames are not black first, then lit"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
def bright(frame):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    return sum(1 for y in range(0, height, 4) for x in range(0, width, 4) if max(rows[y][4 * x:4 * x + 3]) > 20)
sys.exit(0 if bright(5) == 0 and bright(100) > 0 and bright(400) > 0 else 1)
PY

# ---- An intro node in the playable level ----
# Space in frame 12 skips the level's own intro; in frame 180, while the
# probe's node (activated in frame 102) plays its sequence; in frame 360,
# with the node completed.
scene intro-node
printf '12 key-down 32\n13 key-up 32\n180 key-down 32\n181 key-up 32\n360 key-down 32\n361 key-up 32\n' >"$work/intro.input"
run intro-node 390 --input "$work/intro.input"
[ "$status" -eq 0 ] || fail "intro-node: exit $status"
no_exception intro-node
probe_rows <<'ROWS'
intro the level's intro skipped first=True|the level's own intro is out of the way
intro giant at the marker behind black=True 1|the giant is put at the start marker behind black
intro aiming off until the skip=True|aiming is off while the intro runs
intro sequence playing before the skip=True|the sequence plays after the uncovering
intro skip: sequence stopped, completed, aiming on=True True True|a skip key while active: the sequence stopped, the node completed, aiming on
intro skip: black then fading in=True|black at the skip, then fading in
intro skip: clear after (s)=1|over 1 s
intro skip: blended to run over 3 s=True|the giant blends to its third speed over 3 s
intro side: launches=1|the side coroutine launches once, skip or not
intro side: launched after (s)=3|3 s after the activation
intro side: target above the giant, velocity, prefab=(0, 7, 0) (0, 0, 0) Probe Projectile|at the giant's position + (0, 7, 0), still, with the node's prefab
intro inactive key: fader clear, sequence playing, still completed=True|the same key while inactive does nothing
intro done=True|every intro case ran
ROWS
[ "$(count "SequenceNode: completed Probe Intro")" = 1 ] || fail "the intro node did not complete once"

[ "$failures" -eq 0 ] || exit 1
echo "ok   the camera sequences, the sequence nodes and the level's flow"
