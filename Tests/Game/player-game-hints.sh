#!/usr/bin/env bash
# The hint queue, the segment listener and the resource cache in the player,
# in the builder's test scenes, at --frame-time 0.02, read from their probe
# lines and captured frames: hints of two lists and a later one shown in
# turn, each 0.5 s in, its duration, 0.5 s out; the slide's rectangles at
# fractions 0.55 and 1; a hint held at time scale 0; the HUD off; a null
# key; a hint list without a queue. The segment listener's removals at
# speeds 10, 0 and -5 then 10, subscribed twice, at time scale 0, and its
# failures. The localised pictures with French stored: loaded once, the
# default language's badge, a key in neither language, an asset that is no
# texture, drawn in a captured frame. And the playable level's first
# seconds: its three hints sliding in and out in the captured frames, and
# its first segment gone 100 units after the giant finished it.
# Usage: player-game-hints.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game-scene-kit.sh"

# within <got> <want> <tolerance>: numbers no further apart than the tolerance.
within() { python3 -c "import sys; sys.exit(0 if abs(float('$1') - float('$2')) <= $3 + 1e-9 else 1)" 2>/dev/null; }

# ---- The hint queue ----
scene hint-queue --test-scene hint-queue
run hint-queue --frames 700 --frame-time 0.02
[ "$status" -eq 0 ] || fail "hint-queue: exit $status"
no_exception hint-queue
expect "probe queued after the lists started=4" "the scene's two lists and the probe's queue their four hints when they start"
# The scene's lists start in the same frame, in either order; each keeps
# its array order; the list added later comes after both.
first=$(value "hint 1")
case "$first" in
  "hint.steer subtext 'hint.steer.detail' duration 0.4")
    order=("hint.steer subtext 'hint.steer.detail' duration 0.4" "hint.grab subtext '' duration 0"
           "hint.tap subtext 'hint.tap.detail' duration 0.2") ;;
  *)
    order=("hint.tap subtext 'hint.tap.detail' duration 0.2" "hint.steer subtext 'hint.steer.detail' duration 0.4"
           "hint.grab subtext '' duration 0") ;;
esac
order+=("hint.tap subtext null duration 0.1")
for i in 1 2 3 4; do
  [ "$(value "hint $i")" = "${order[$((i - 1))]}" ] || fail "hint $i is '$(value "hint $i")', not '${order[$((i - 1))]}'"
done
value "hint 5" | grep -q . && fail "a fifth hint was shown"
# Each hint: fully in 0.5 s after it starts, fully shown for its duration,
# gone 0.5 s later (a frame either way: the timers read the float clock);
# the next starts in the frame the last one went.
previous_end=0
for i in 1 2 3 4; do
  duration=$(sed 's/.* duration //' <<<"${order[$((i - 1))]}")
  read -r _ start _ full _ _ last _ gone <<<"$(value "hint $i times")"
  within "$full" 0.5 0.021 || fail "hint $i: fully in after $full s, not 0.5"
  within "$(python3 -c "print($last - $full)")" "$duration" 0.021 || fail "hint $i: fully shown from $full to $last s, not $duration"
  within "$gone" "$(python3 -c "print(1 + $duration)")" 0.021 || fail "hint $i: gone after $gone s, not 1 + $duration"
  [ "$i" -eq 1 ] || within "$start" "$previous_end" 0.001 || fail "hint $i starts at $start, not when hint $((i - 1)) went ($previous_end)"
  previous_end=$(python3 -c "print(round($start + $gone, 2))")
done
# What each drew in a repaint: the panel, and each line with its five shadow copies.
for i in 1 2 3 4; do
  case "${order[$((i - 1))]}" in
    hint.steer*) texts="[The giant follows it left and right][Slide your finger to steer]" labels=12 ;;
    "hint.tap subtext 'hint.tap.detail'"*) texts="[Hit the peasants before they run][Tap to strike]" labels=12 ;;
    # An authored one-line hint's second key is stored as the empty text, which draws nothing visible.
    hint.grab*) texts="[][Tap a peasant close by to grab him]" labels=12 ;;
    *) texts="[Tap to strike]" labels=6 ;;
  esac
  expect "probe hint $i drew=$texts" "hint $i's lines, looked up in the text table"
  expect "probe hint $i draws a repaint=True $labels labels" "hint $i's panel and lines in each repaint"
done
expect_rows <<'ROWS'
probe at 0.55 main top=640 of screen 640|at 0.55 the main line's top stands exactly at the screen's bottom edge
probe at 0.55 second line moved=0.0561|at 0.55 the second line has moved EaseInOut(1/6) of its way
probe at 0.55 background moved=0.9864|at 0.55 the panel has moved EaseInOut(11/12) of its way
probe at 0.55 sizes kept=True|the slide keeps the rectangles' sizes
probe at 1 at the layout=True True True|at 1 the three stand at their layout rectangles
probe time scale 0 sliding: held=True True|at time scale 0 a sliding hint neither slides nor goes
probe time scale 0 shown: held=True True|at time scale 0 a shown hint does not expire
probe HUD off: showing=True|with the HUD off the queue still shows its hint
probe HUD off: draws=0|with the HUD off nothing is drawn
probe null key drew=[[no text table]]|a null key draws the localization's fallback text
probe done=True|the hint queue's steps ran to the end
ROWS
resumed=$(value "after time scale 0, gone after")
within "$resumed" 0.8 0.041 || fail "after time scale 0 the hint went after $resumed s, not its last 0.3 s and 0.5 s out"
hidden=$(value "HUD off: gone after")
within "$hidden" 1.2 0.041 || fail "with the HUD off the hint went after $hidden s, not 1.2"

# ---- A hint list without a queue ----
scene orphan --test-scene hints-without-queue
run orphan --frames 10 --frame-time 0.02
[ "$status" -eq 0 ] || fail "hints-without-queue: exit $status"
[ "$(grep -ac "^NullReferenceException" <<<"$output")" = 1 ] || fail "the list without a queue: not one null-reference failure"
grep -aq "at HintList.Start ()" <<<"$output" || fail "the null-reference failure does not name HintList.Start"
expect "probe hint queues=0" "no queue was made"
expect "probe frame 5 reached=True" "the level goes on after the failure"

# ---- The segment listener ----
scene listener --test-scene segment-listener
run listener --frames 1400 --frame-time 0.02
[ "$status" -eq 0 ] || fail "segment-listener: exit $status"
expect_rows <<'ROWS'
probe handlers after one Subscribe=1|Subscribe adds one handler
probe handlers after two=2|a second Subscribe adds the handler again
probe speed 10: distance ran out in frame=event + 500|at 10 units a second the 100 units run out 500 frames after the event's (its own frame takes the first 0.2)
probe speed 10: destroyed at the end of the first frame with nothing left=True|the object goes at the end of the first frame that finds nothing above 0
probe speed 10: gone after=10.02|about 10 s of game time
probe speed 0 at 14.5 s: still there=True|a giant standing still keeps the segment
probe speed -5 then 10: distance ran out in frame=event + 650|walking back 2 s adds 10 units: 13 s in all
probe speed -5 then 10: gone after=13.02|walking back lengthens the wait
probe speed -5 then 10: destroyed at the end of the first frame with nothing left=True|and the object goes then
probe subscribed twice: gone after=10.02|subscribed twice, the segment goes once, on time
probe subscribed twice: destroyed at the end of the first frame with nothing left=True|both removals end in that frame
probe without a speed blender: still there=True|a giant without a speed blender: the removal fails when it starts and destroys nothing
probe time scale 0 after 100 frames: still there=True|at time scale 0 no distance is used up
probe time scale 0 then 1: gone after=10.02|the full 100 units are left after time scale 0
probe done=True|the segment listener's steps ran to the end
ROWS
# The two failures: Subscribe on a link that spawned nothing, the removal on a giant without a blender.
[ "$(grep -ac "^NullReferenceException" <<<"$output")" = 2 ] || fail "segment-listener: not two null-reference failures"
grep -aq "at SegmentListener.Subscribe ()" <<<"$output" || fail "no failure of Subscribe without a giant"
grep -aq "at SegmentListener+<RemoveAfterDistance>" <<<"$output" || fail "no failure of the removal without a speed blender"
expect "probe without a giant: subscribed=past the failure" "the game goes on after a failed Subscribe"
grep -av "^ALSA lib \|^GL_\|^NullReferenceException" <<<"$output" | grep -aiq "error" &&
  fail "segment-listener logs an error (a second destruction of the same object?)"

# ---- The resource cache, French stored ----
scene cache --test-scene resource-cache
LANGUAGE=fr run cache --frames 5 --frame-time 0.02 --capture "$work/cache/frames"
[ "$status" -eq 0 ] || fail "resource-cache: exit $status"
no_exception resource-cache
loading="ResourceCache: loading Pictures"
lacks="ResourceCache: language 'fr' has no such picture; trying the default language"
expect_rows <<ROWS
probe stored language=fr|the device's language is stored
probe empty at start=0|the cache starts empty
probe title first=Picture title (fr) 256x64|the French title
probe title first lines=$loading/fr/title|one load line for the first request
probe title again lines=|no line for the second
probe title twice is one texture=True|two requests answer the same texture
probe badge first=Picture badge (en) 64x32|French has no badge: the default language's
probe badge first lines=$loading/fr/badge + $lacks|the load line and the missing-language line
probe badge again=Picture badge (en) 64x32|the default badge again
probe badge again lines=|and the next request logs nothing
probe badge cached=True|cached under its key
probe absent first=GameDataException: ResourceCache: there is no picture 'nothing' in the stored language nor in the default one (en)|a key in neither language raises: prefix, key, suffix
probe absent first lines=$loading/fr/nothing + $lacks|its two lines
probe absent cached=False|nothing added
probe absent again=GameDataException: ResourceCache: there is no picture 'nothing' in the stored language nor in the default one (en)|a later request raises again
probe absent again lines=$loading/fr/nothing + $lacks|and tries and logs again
probe not a picture first=null|an asset that is no texture answers null
probe not a picture cached as null=True|and is cached as null
probe not a picture again lines=|and not loaded again
probe load without the dictionary=Picture title (fr) 256x64|LoadLocalized loads
probe the other cache after the load=0|and leaves the dictionary alone
probe null key=ArgumentNullException: Value cannot be null.|a null key fails in the dictionary
probe entries=3|title, badge and the asset that is no texture
probe path fr title=Pictures/fr/title|the path: folder, language, key
probe path of a pattern=aFbLcKF|the pattern's placeholders filled, the rest kept
ROWS
# The French title's golden letters on a clear field and the default badge's
# red field with white letters, where the probe draws them.
python3 - "$here/../Classes" "$work/cache/frames/frame-00005.png" <<'PY' || fail "the captured frame does not show the pictures"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def pixels(left, top, right, bottom):
    return [tuple(rows[y][4 * x:4 * x + 3]) for y in range(top, bottom) for x in range(left, right)]
title = pixels(96, 96, 608, 224)
gold = sum(1 for r, g, b in title if r > 200 and 150 < g < 220 and b < 100)
backdrop = sum(1 for r, g, b in title if abs(r - 38) < 8 and abs(g - 51) < 8 and abs(b - 38) < 8)
badge = pixels(672, 128, 864, 224)
red = sum(1 for r, g, b in badge if r > 170 and g < 70 and b < 60)
white = sum(1 for r, g, b in badge if r > 230 and g > 230 and b > 220)
ok = gold > 3000 and backdrop > 30000 and red > 5000 and white > 1000
if not ok:
    print("title gold", gold, "backdrop", backdrop, "badge red", red, "white", white)
sys.exit(0 if ok else 1)
PY

# ---- The playable level's first seconds ----
scene level --test-scene level-hints
run level --frames 800 --frame-time 0.02 --capture "$work/level/frames" --capture-every 10
[ "$status" -eq 0 ] || fail "level-hints: exit $status"
no_exception level-hints
expect "probe segment listeners subscribed by the level start=1" "the level flow's start subscribes the segment listener once"
expect "probe first segment finished=Segment 1 in frame 138" "the giant finishes the first segment"
expect "probe first segment gone=in frame 539, 8.02 s after it was finished, 100 units walked" \
  "the first segment's object goes 100 units later (8 s at 12.5 units a second)"
expect "probe other segments there=True True" "the segments still ahead stay"
expect "probe done=True" "the level's steps ran to the end"
hints=$(sed -n 's/^probe hint \(hint\.[a-z]*\)=start \([0-9]*\) full \([0-9]*\) last full \([0-9]*\) gone \([0-9]*\)$/\1 \2 \3 \4 \5/p' <<<"$output")
[ "$(cut -d' ' -f1 <<<"$hints" | xargs)" = "hint.steer hint.tap hint.grab" ] ||
  fail "the level's hints are not steer, tap, grab in turn: $hints"
# In the frames: the panel's top (its slate inside, across the middle)
# rises while a hint slides in, stands at its place while it is shown,
# sinks while it slides out, and is below the screen between two hints;
# each hint shows its own main line (white) and second line (golden) or none.
python3 - "$here/../Classes" "$work/level/frames" <<PY || fail "the captured frames do not show the three hints sliding in and out in turn"
import os, sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
hints = [line.split() for line in """$hints""".strip().splitlines()]
cache = {}
def frame(n):
    if n not in cache:
        path = "%s/frame-%05d.png" % (sys.argv[2], n)
        cache[n] = read_rgba(path)[2] if os.path.exists(path) else None
    return cache[n]
def panel_top(rows):
    for y in range(500, 640):
        inside = sum(1 for x in range(240, 720, 4) if abs(rows[y][4 * x] - 30) < 12 and abs(rows[y][4 * x + 1] - 38) < 12 and abs(rows[y][4 * x + 2] - 66) < 12)
        if inside > 60:
            return y
    return None
def lines(rows, top):
    white = [x for y in range(top, min(top + 40, 640)) for x in range(220, 740) if min(rows[y][4 * x:4 * x + 3]) > 225]
    gold = [x for y in range(top + 40, min(top + 80, 640)) for x in range(220, 740)
            if rows[y][4 * x] > 200 and 160 < rows[y][4 * x + 1] < 235 and rows[y][4 * x + 2] < 150]
    return (max(white) - min(white) if white else 0), len(gold)
# The level's intro covers the screen until its fade in from black ends
# (0.6 s after the level's first frame): earlier frames show nothing to check.
uncovered = 40
def captured(first, last):
    return [n for n in range((first + 9) // 10 * 10, last + 1, 10) if n >= uncovered]
def monotonic(tops, descending):
    values = [640 if t is None else t for t in tops]
    return all(a >= b if descending else a <= b for a, b in zip(values, values[1:]))
ok = True
widths = []
for name, start, full, last, gone in [(h[0], int(h[1]), int(h[2]), int(h[3]), int(h[4])) for h in hints]:
    shown_frames = captured(full, last)
    rising = [panel_top(frame(n)) for n in captured(start + 1, full - 1)]
    shown = [panel_top(frame(n)) for n in (shown_frames[0], shown_frames[len(shown_frames) // 2], shown_frames[-1])]
    sinking = [panel_top(frame(n)) for n in captured(last + 1, gone - 1)]
    # The panel rises into view, stands with its top edge at 544, sinks out.
    if not ((len(rising) >= 2 or start + 1 < uncovered) and len(sinking) >= 2 and monotonic(rising, True) and monotonic(sinking, False)
            and all(t is None or t > 560 for t in rising[:1] + sinking[-1:])
            and all(t is not None and abs(t - 544) <= 6 for t in shown)):
        print(name, "panel tops rising", rising, "shown", shown, "sinking", sinking)
        ok = False
        continue
    mid = shown_frames[len(shown_frames) // 2]
    width, gold = lines(frame(mid), 544)
    widths.append(width)
    want_gold = name != "hint.grab"
    if width < 100 or (gold > 200) != want_gold:
        print(name, "in frame", mid, "white text width", width, "golden pixels", gold)
        ok = False
# Around each change of hint the panel is below the screen or nearly.
for h in hints[:-1]:
    gone = int(h[4])
    for n in (gone // 10 * 10, gone // 10 * 10 + 10):
        top = panel_top(frame(n))
        if top is not None and top < 600:
            print("around the change in frame", gone, "the panel stands at", top, "in frame", n)
            ok = False
after = panel_top(frame(int(hints[-1][4]) // 10 * 10 + 20))
if after is not None:
    print("after the last hint the panel is still at", after)
    ok = False
if len(set(widths)) != len(widths):
    print("two hints show main lines of one width:", widths)
    ok = False
sys.exit(0 if ok else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   game hints, segment listener and resource cache"
