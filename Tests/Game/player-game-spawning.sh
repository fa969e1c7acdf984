#!/usr/bin/env bash
# The peasant spawning in the player, in the builder's test scenes, read from
# the probe lines and the captured frames, at --frame-time 0.02: the
# peasant spawner's row fraction, sides, parenting, placing and telling on
# a standing giant, a blocked edge cell tried again each frame; its
# routines along a walked chain (the waits, an entry of interval 0, two
# entries at once, the change of segment, the chain's end), and an entry
# whose prefab has no mover; the streamed spawner's counts, cells, side,
# switch and the application not playing, with the repeat spawner; the
# culler of peasants left behind; the ground followers; and the playable
# level, whose peasants enter at both edges of its grid ahead of the giant
# while the live count stays bounded.
# Usage: player-game-spawning.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror'
. "$here/game-scene-kit.sh"
use_named_scenes_at_fixed_frames
# The "probe spawned=" lines of a kind: "frame time" a line.
spawns_of() { sed -n "s/^probe spawned=$1 in frame \([0-9]*\) at \([0-9.]*\) .*/\1 \2/p" <<<"$output"; }

# ---- The peasant spawner's cases on a standing giant ----
scene peasant-spawner
run peasant-spawner 260
[ "$status" -eq 0 ] || fail "peasant-spawner: exit $status"
no_exception peasant-spawner
probe_rows <<'ROWS'
curves=3|the spawner lists the curve of every segment of the chain
first pass: draws in the call=1|StartSpawning starts the entries' routines, whose first pass runs in the call
30 along: cell=(6, 4)|30 along with lead 75 on 41 rows: round(40 x 0.105) = row 4, side 0 the last column
100 along with lead 75: t=0.1750|the giant 100 along the chain (60 + 40) with lead 75 gives t 0.175
the next spawn after=1.50|after a spawn the entry waits interval x 1.5 s of game time
draws while it waited=0|it does not try while it waits
100 along: cell=(0, 7)|t 0.175 on 41 rows: row 7, side 1 the first column
100 along: side=1|the mover is placed with the side drawn
Spawn (0.175) on side 0=True|Spawn answers true on a free edge cell
Spawn (0.175): cell=(6, 7)|side 0: the last column of row 7
Spawn (0.175): side=0|placed with side 0
blocked: draws in the call=1|the blocked cell's first pass
blocked: copies of Spawner Woman in frame 5=1|a blocked edge cell: no spawn
blocked: draws in the next frames=1 1 1 1 1|tried again every frame
unblocked: spawned frames after the unblock=1|the next frame's try spawns once the cell is free
unblocked: cell=(6, 7)|on the cell that was blocked
2 s after StartSegment: copies of Spawner Man=2|StartSegment stops the other segment's entries
spawner cases done=True|every case ran
ROWS
for label in "30 along" "100 along" "Spawn (0.175)" "unblocked"; do
  probe_rows <<ROWS
$label: the grid's own cell, stood on=True True|$label: the copy stands on the grid's own edge cell
$label: a child of the grid=True|$label: the copy is a child of the grid
$label: told it spawned=1|$label: the copy is told once that it spawned
ROWS
done

# ---- The routines along a walked chain ----
scene peasant-spawner-walk
run peasant-spawner-walk 480
[ "$status" -eq 0 ] || fail "peasant-spawner-walk: exit $status"
no_exception peasant-spawner-walk
probe_rows <<'ROWS'
spawns not ahead of the giant=0|every spawn is ahead of the giant, also in the frame a segment changes
copies without a mover=0|every prefab has its mover
ROWS
changes=$(sed -n 's/^probe segment completed=Walk Segment [AB] in frame \([0-9]*\) .*/\1/p' <<<"$output" | xargs)
ended=$(sed -n 's/^probe chain ended=in frame \([0-9]*\) .*/\1/p' <<<"$output")
read -r first second <<<"$changes"
if [ -z "${first:-}" ] || [ -z "${second:-}" ] || [ -z "$ended" ]; then
  fail "peasant-spawner-walk: the segment changes '$changes' or the chain's end '$ended' are missing"
else
  # Segment A's two entries (interval 1: 1.5 s; interval 0.4: 0.6 s) from the
  # start until its end; B's entry of interval 0 one a frame; C's (0.3 s) until
  # the chain's end, nothing after it.
  mkdir -p "$work/walk"
  for kind in Man Woman Child Elder; do spawns_of "Walk $kind" >"$work/walk/$kind.rows"; done
  python3 - "$first" "$second" "$ended" "$work/walk" <<'PY' || fail "peasant-spawner-walk: the spawns' timing"
import sys
first, second, ended = map(int, sys.argv[1:4])
rows = {}
for kind in ("Man", "Woman", "Child", "Elder"):
    rows[kind] = [(int(f), float(t)) for f, t in (line.split() for line in open("%s/%s.rows" % (sys.argv[4], kind)))]
bad = []
def gaps(kind, low, high):
    times = [t for _, t in rows[kind]]
    for a, b in zip(times, times[1:]):
        if not (low - 1e-3 <= b - a <= high + 1e-3):
            bad.append("%s waits %.3f s, not %.2f to %.2f" % (kind, b - a, low, high))
def within(kind, start, end):
    for frame, _ in rows[kind]:
        if not (start <= frame < end):
            bad.append("%s spawned in frame %d, outside [%d, %d)" % (kind, frame, start, end))
gaps("Man", 1.5, 1.5)
gaps("Woman", 0.6, 0.62)
gaps("Elder", 0.3, 0.32)
within("Man", 0, first)
within("Woman", 0, first)
within("Child", first, second)
within("Elder", second, ended)
if len(rows["Man"]) != 3 or len(rows["Woman"]) != 7:
    bad.append("segment A spawned %d men and %d women, not 3 and 7" % (len(rows["Man"]), len(rows["Woman"])))
elif rows["Man"][0][0] != rows["Woman"][0][0]:
    bad.append("the two entries did not both spawn in the first frame")
child = [frame for frame, _ in rows["Child"]]
if child != list(range(first, second)):
    bad.append("the interval-0 entry did not spawn exactly one a frame from %d to %d: %s" % (first, second, child[:5]))
if not rows["Elder"] or rows["Elder"][0][0] != second:
    bad.append("segment C's entry did not start in the frame of the change")
if bad:
    print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
fi

# ---- An entry whose prefab has no mover ----
scene peasant-spawner-broken
run peasant-spawner-broken 480
[ "$status" -eq 0 ] || fail "peasant-spawner-broken: exit $status"
[ "$(grep -ac '^NullReferenceException' <<<"$output")" = 1 ] || fail "the broken entry: not one null-reference failure"
grep -aq "at PeasantSpawner+<SpawnRoutine>" <<<"$output" || fail "the broken entry's failure does not name its routine"
[ "$(spawns_of "Walk Woman" | wc -l)" = 7 ] || fail "the broken entry: the other entry did not go on spawning"
[ "$(spawns_of "Walk Child" | wc -l)" -ge 90 ] || fail "the broken entry: the next segment's entry did not spawn"
grep -aq "^probe chain ended=" <<<"$output" || fail "the broken entry: the level did not go on to the chain's end"
expect "probe copies without a mover=1" "the broken entry: its one copy stays, without a mover"

# ---- The streamed spawner ----
scene streamed-spawner
run streamed-spawner 150
[ "$status" -eq 0 ] || fail "streamed-spawner: exit $status"
no_exception streamed-spawner
probe_rows <<'ROWS'
copies of the groups of counts 1 2 3 0 5 -1=1 1 2 0 3 0|half of each count, up to a whole number; none for 0 or -1
copies on a spawn cell (the grid's own), side 0, told once, children of the grid=7 of 7|each copy on a spawn cell with side 0, told once, under the grid
spawnEnabled off: copies=7|spawnEnabled off: the second spawn makes nothing
not playing: copies=7|nothing while the application is not playing
walker placed on=(3, 5)|a streamed peasant walks from its cell
walker's first link held both ways in the grid=True|its first link is held in the grid's own links
repeated spawns in 1.5 s=2|the repeat spawner spawns every 0.5 s for its 1 s
streamed cases done=True|every case ran
ROWS
most=$(sed -n 's/^probe most copies on one cell=//p' <<<"$output")
[ "${most:-0}" -ge 2 ] || fail "seven copies on four cells: no cell was drawn twice"

# ---- The culler ----
scene left-behind-culler
run left-behind-culler 10
[ "$status" -eq 0 ] || fail "left-behind-culler: exit $status"
no_exception left-behind-culler
probe_rows <<'ROWS'
listeners before the spawn=6|five cullers subscribe before the giant is spawned
every culler took the spawned giant=True|the spawn hands every culler the giant
the giant without a cell: Row 4 Peasant=kept|no culling while the giant has no cell
the giant on row 20: Row 5 Peasant=kept|15 rows behind (d -15) stays
the giant on row 20: Row 4 Peasant=gone|16 rows behind is destroyed in that frame
the giant on row 20: Ahead Peasant=kept|ahead: kept
the giant on row 20: Cellless Peasant=kept|without a cell: kept
the giant on row 21: Row 5 Peasant=gone|16 rows behind the giant's new row
the giant on row 21: Ahead Peasant=kept|ahead: kept
the giant on row 21: Cellless Peasant=kept|without a cell: never
listeners after two culled=4|a destroyed peasant's culler unsubscribes
a culler made after the spawn has the giant=True|a culler made after the spawn links to the giant at once
listeners after it started=4|and does not subscribe
listeners after a culler is destroyed=3|a destroyed culler unsubscribes
culler cases done=True|every case ran
ROWS

# ---- The ground followers ----
scene ground-follower
run ground-follower 60
[ "$status" -eq 0 ] || fail "ground-follower: exit $status"
no_exception ground-follower
probe_rows <<'ROWS'
sky followers=30|thirty followers over no ground
aimed straight above the giant=True|the aimed point is straight above the giant
every follower found the player-tagged giant=True|the giant is the player-tagged object
ground 8.5 below: reach follower's height=-8.000|ground 8.5 below (within the ray from 1 above, 10 long): snapped
ground 9.5 below: deep follower kept its moved position=True|no ground from 1 above to 9 below: the moved position stays
deep follower rose toward its aimed point=True|and it rises toward the point above the giant
ground followers on the ground after 1 s=10 of 10|they snap to the ground
ground followers 1 s of their speed nearer the giant=10 of 10|they run at the giant at their speed
ground followers facing the giant=10 of 10|turned toward the giant
follower cases done=True|every case ran
ROWS
in_range() {
  awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { n = split(v, t, " "); exit !(n == 2 && t[1] >= lo && t[2] <= hi && t[1] <= t[2]) }'
}
in_range "$(sed -n 's/^probe speed range=//p' <<<"$output")" 5 7 || fail "a follower's speed is outside [5, 7]"
in_range "$(sed -n 's/^probe aimed height range=//p' <<<"$output")" 3 5 || fail "a follower's aimed height is outside [3, 5]"
in_range "$(sed -n 's/^probe start scatter range=//p' <<<"$output")" 0.999 5.001 ||
  fail "a follower's start was not moved 1 to 5 units"

# ---- The playable level ----
scene spawning-level
run spawning-level 640 --capture "$work/spawning-level/frames" --capture-every 25
[ "$status" -eq 0 ] || fail "spawning-level: exit $status"
no_exception spawning-level
probe_rows <<'ROWS'
spawned not ahead of the giant=0|every peasant enters ahead of the giant
culled within 15 rows of the giant=0|no peasant is culled before it is 16 rows behind
dogs 3 s in: on the ground, running at the giant=5 5 5|the level's dogs run at the giant over the ground
ROWS
# Every house's streamed spawner: four cells beside it (within 12 of its
# middle), 2 men and 3 women, releasing 1 and 2 on its cells; House 1's
# men may be women already: whatever enters the trigger before it rewrites
# its groups (the peasants walking by too).
houses=$(grep -ac "^probe house spawner " <<<"$output")
[ "$houses" -ge 1 ] || fail "the level has no house with a streamed spawner"
[ "$(grep -acE "^probe house spawner ([^=]*=4 cells, Peasant Man 2|House 1=4 cells, Peasant Woman 2), Peasant Woman 3; released 3, 3 on its cells; its cells within ([0-9]|1[012]) of it$" \
  <<<"$output")" = "$houses" ] || fail "a house's streamed spawner is not four cells beside it releasing a man and two women"
spawned=$(sed -n 's/^probe spawned peasants=//p' <<<"$output")
[ "${spawned:-0}" -ge 10 ] || fail "the level's spawner sent in ${spawned:-no} peasants, not 10 or more"
# The live count each second: over the whole run, never past the villagers
# and what the spawner sends in one pass of the level.
seconds=$(grep -ac "^probe live peasants at second " <<<"$output")
most=$(sed -n 's/^probe most live peasants=//p' <<<"$output")
[ "$seconds" -ge 11 ] || fail "the live peasant count was logged $seconds times, not each second"
[ -n "$most" ] && [ "$most" -le 30 ] || fail "the live peasants reached ${most:-?}, more than 30"
# The captured frames show the entering peasants' cloth at their points, at both edges.
sed -n 's/^probe entering peasant on screen in frame //p' <<<"$output" >"$work/spawning-level/screen.rows"
python3 - "$here" "$work/spawning-level/frames" "$work/spawning-level/screen.rows" <<'PY' || fail "the frames do not show the peasants entering at both edges"
import sys
sys.path.insert(0, sys.argv[1])
from peasant_cloth import CapturedFrames
frames, seen, shown, sides = CapturedFrames(sys.argv[2]), 0, 0, set()
for line in open(sys.argv[3]):
    frame, rest = line.strip().split("=", 1)
    x, y, cloth, _, side = rest.split()
    x, y = int(x), int(y)
    seen += 1
    if frames.shows_cloth(frame, x, y, cloth):
        shown += 1
        sides.add(side)
ok = seen >= 5 and shown >= 0.8 * seen and sides == {"0", "1"}
if not ok:
    print("entering peasants in view", seen, "shown", shown, "sides shown", sorted(sides))
sys.exit(0 if ok else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   game spawning scenes"
