#!/usr/bin/env bash
# The loading, in-game and pause screens in the player, on the game's own
# level 0 with a probe on an object of its own (the builder's test scenes),
# frames of 0.02 s on both clocks:
# - the held load with no Continue tap: text and bar while no load exists or
#   it is below 0.9, the progress exactly 0.9 for 600 frames and more with no
#   level-1 object awake, the button's fade-in over 0.5 real s, a frame with
#   the bar and a frame with the button and no bar; the entrance's slides,
#   footer, legends, button height and tips;
# - Continue taps every 0.2 s: none counts before 0.9; the first after it
#   fades the four alphas 1 to 0 in 0.5 s while the background and then the
#   logo slide up off the screen in 1 s; the level wakes only after that;
#   once it is done the tips stand, the title's music fades over 0.8 s, the
#   menu is inactive and id 2 is shown; later taps click and shrink the
#   button but continue once only;
# - the entrance at 480 x 320, its targets scaled from the authored ones;
# - the screen hidden as soon as its load exists: its tips stand (exit 0);
# - a build without level 1: the load's error, and the loading phase stays;
# - the in-game and pause screens over the playable level: three pauses and
#   resumes (the fader, its depth, the time scale, the panel's alpha and
#   place), four path subscriptions and one switch to id 4 on a raise, the
#   H key asking for id 4, the quit to level 0 (black, scale 1, no request
#   left), and after two reloads of level 0 a raise reaching only the live
#   screen; frames of the game dimmed under the bright panel.
# Usage: player-game-loading.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|\<Error\>\|couldn.t\|ScreenController'
. "$here/game-scene-kit.sh"
scene() { build_scene "$1" --test-scene "$2"; }
run() {
  local name=$1
  shift
  run_player "$name" --frame-time 0.02 "$@"
}
# rows <prefix>: the "probe <prefix> <t>=<values>" lines as "<t> <values>" lines.
rows() { sed -n "s/^probe $1 \([-0-9.]*\)=/\1 /p" <<<"$output"; }
value() { sed -n "s/^probe $1=//p" <<<"$output" | head -n 1; }

taps() {
  python3 - "$@" <<'PY'
import sys
x, y, first, last, every = sys.argv[1:6]
for frame in range(int(first), int(last) + 1, int(every)):
    print("%d mouse-down %s %s" % (frame, x, y))
    print("%d mouse-up %s %s" % (frame + 2, x, y))
PY
}

scene loading loading-screen

# ---- The held load, no Continue tap ----
mkdir -p "$work/held"
run loading --frames 900 --capture "$work/held/frames" --capture-every 10
[ "$status" -eq 0 ] || fail "held load: exit $status"
no_exception "held load"
rows loading >"$work/held.rows"
expect "probe targets after the entrance=(0, 320) (280, 48)" "the entrance leaves the authored targets as they were"
python3 - "$work/held.rows" "$here/../Classes" "$work/held/frames" <<'PY' || fail "the held load"
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_rgba
names = ["progress", "isDone", "phase", "buttonAlpha", "contentAlpha", "tipAlpha", "footerAlpha", "buttonScale",
         "continuePressed", "textY", "barY", "captionX", "legend1X", "legend2X", "backgroundY", "logoY", "buttonY",
         "tipVisible", "tipIndex", "levelAwake", "screen", "menuActive", "titleMusic", "backgroundX", "logoX", "frame"]
rows = []
for line in open(sys.argv[1]):
    parts = line.split()
    row = dict(zip(names, parts[1:]))
    row["t"] = float(parts[0])
    rows.append(row)
num = lambda r, k: float(r[k])
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
# Text and bar exactly while no load exists or it is below 0.9.
for r in rows:
    below = r["progress"] == "none" or float(r["progress"]) < 0.9
    check((r["phase"] == "L") == below, "at %.2f s the phase is %s at progress %s" % (r["t"], r["phase"], r["progress"]))
held = [r for r in rows if r["progress"] == "0.9"]
check(len(held) >= 600, "the progress stays at exactly 0.9 for %d frames only" % len(held))
first = next((i for i, r in enumerate(rows) if r["progress"] == "0.9"), None)
check(first is not None and all(r["progress"] == "0.9" for r in rows[first:]), "once at 0.9 the progress never moves")
check(all(r["isDone"] == "0" for r in rows), "the held load reports done")
check(all(r["levelAwake"] == "0" for r in rows), "an object of level 1 woke while the load is held")
check(all(r["menuActive"] == "1" and r["screen"] == "1" for r in rows), "the loading screen and the menu stay")
# The button fades in over 0.5 real s from the first waiting frame, then stays at 1.
if first is not None:
    t0 = rows[first]["t"]
    for r in rows[first:]:
        want = min(1.0, (r["t"] - t0 + 0.02) / 0.5)
        check(abs(num(r, "buttonAlpha") - want) <= 0.041, "button alpha %s at %.2f s (want %.2f)" % (r["buttonAlpha"], r["t"], want))
    check(all(num(r, "buttonAlpha") == 1 for r in rows if r["t"] >= t0 + 0.54), "the button's alpha ends exactly at 1")
# The entrance: 2 s eased in and out, the text from 2 H to 0.5 H, the bar to 0.625 H.
at = lambda t: min(rows, key=lambda r: abs(r["t"] - t))
check(num(at(0), "textY") == 1280 and num(at(0), "barY") == 1280, "Show puts the text and the bar at 2 H")
check(abs(num(at(1.0), "textY") - 800) <= 1 and abs(num(at(1.0), "barY") - 840) <= 1, "half way at 1 s (eased in and out)")
check(abs(num(at(0.2), "textY") - 1280) < 0.05 * 960, "eased in: slow at first (%s at 0.2 s)" % at(0.2)["textY"])
check(all(num(r, "textY") == 320 and num(r, "barY") == 400 for r in rows if r["t"] >= 2.0), "the text at 320, the bar at 400 from 2 s")
# 0.8 s of scaled time, then the footer 0 to 1 in 0.7 s, the legends into place in 0.85 s.
check(all(num(r, "footerAlpha") == 0 for r in rows if r["t"] < 0.8), "the footer waits 0.8 s")
check(all(abs(num(r, "footerAlpha") - (r["t"] - 0.8) / 0.7) <= 0.03 for r in rows if 0.8 <= r["t"] <= 1.48),
      "the footer fades in linearly over 0.7 s")
check(all(num(r, "captionX") == 0 and num(r, "legend1X") == 285 and num(r, "legend2X") == 515
          for r in rows if r["t"] >= 1.67), "from 1.65 s the caption at 0, the legends at 480 - 35 - 160 and 480 + 35")
check(num(at(0.8), "legend1X") == -160 and num(at(1.0), "legend1X") > -160 + 0.3 * 445, "the legends ease out from 0.8 s")
check(all(num(r, "buttonY") == 352 for r in rows if r["t"] > 0), "the button's element at 0.55 H")
# The tips: 0, 1, 2, 0, each fading in over 0.65 s.
shown = []
for i, r in enumerate(rows):
    if r["tipAlpha"] == "1" and i > 0 and rows[i - 1]["tipAlpha"] != "1" and r["tipVisible"] == "1":
        shown.append(int(r["tipIndex"]))
check(shown[:4] == [0, 1, 2, 0], "the tips shown in turn: %s" % shown)
rise = [r for r in rows if r["tipVisible"] == "1" and num(r, "tipAlpha") < 1][:40]
start = rise[0]["t"] if rise else 0
check(rise and all(abs(num(r, "tipAlpha") - (r["t"] - start) / 0.65) <= 0.035 for r in rise[:30]), "the first tip fades in over 0.65 s")
# A frame of the loading phase shows the text and the bar; one of the
# waiting phase the button and neither.
frames = {}
def frame_of(r):
    return int(r["frame"]) // 10 * 10
def image(n):
    if n not in frames:
        frames[n] = read_rgba("%s/frame-%05d.png" % (sys.argv[3], n))
    return frames[n]
def px(n, x, y):
    width, height, data = image(n)
    return tuple(data[y][x * 4:x * 4 + 3])
def white(n, top, height=48):
    # The loading line's warm white (255, 242, 217).
    warm = lambda c: c[0] > 240 and c[1] > 225 and c[2] > 195
    return sum(1 for y in range(top, top + height, 2) for x in range(380, 580, 2) if warm(px(n, x, y)))
# Frames three or more frames inside their phase, so that the captured one
# (drawn after the row's frame) shows it whatever their numbering.
steady = lambda i, phase: all(0 <= j < len(rows) and rows[j]["phase"] == phase for j in range(i - 3, i + 4))
loading = [r for i, r in enumerate(rows) if steady(i, "L") and int(r["frame"]) % 10 == 0 and num(r, "barY") < 600]
waiting = [r for i, r in enumerate(rows) if steady(i, "W") and num(rows[i - 3], "buttonAlpha") == 1 and int(r["frame"]) % 10 == 0]
if loading and waiting:
    lf, lbar = int(loading[-1]["frame"]), int(num(loading[-1], "barY"))
    wf = int(waiting[0]["frame"])
    # The bar's rim and track beside the button's place, dark; the loading line's white text.
    # The bar moves a few pixels a frame during the entrance: its dark rows
    # are looked for about the row's place.
    # (Its rim (13, 10, 8) and track (40, 41, 39); the legends may cross it then.)
    dark = lambda n, top, bottom: sum(1 for y in range(top, bottom) if max(px(n, 345, y)) < 50)
    check(dark(lf, lbar - 12, lbar + 36) >= 8, "frame %d lacks the bar about y %d" % (lf, lbar))
    check(white(lf, int(num(loading[-1], "textY")) - 12, 72) > 20, "frame %d lacks the loading line" % lf)
    check(dark(wf, 390, 436) == 0 and white(wf, 320, 30) < 5, "frame %d still shows the bar or the text" % wf)
    face = px(wf, 380, 388)
    check(all(abs(a - b) <= 8 for a, b in zip(face, (70, 140, 60))), "frame %d lacks the button's face: %s" % (wf, face))
else:
    bad.append("no frame of the loading phase or of the full button: %d %d" % (len(loading), len(waiting)))
for why in bad[:20]:
    print(why)
sys.exit(1 if bad else 0)
PY

# ---- Continue taps every 0.2 s from before the load to after it ----
taps 480 388 40 500 10 >"$work/continue.input"
run loading --frames 520 --input "$work/continue.input"
[ "$status" -eq 0 ] || fail "continue: exit $status"
no_exception "continue"
[ "$(count "LoadingScreen: continue pressed; the level is let in once the screen has cleared")" = 1 ] ||
  fail "the continue is not logged once"
rows loading >"$work/continue.rows"
for name in "continue pressed at" "level awake at" "load done at" "screen 2 at"; do
  value "$name" | grep -q . || fail "continue: no line '$name'"
done
printf '%s %s %s %s\n' "$(value "continue pressed at")" "$(value "level awake at")" "$(value "load done at")" \
  "$(value "screen 2 at")" >"$work/continue.moments"
python3 - "$work/continue.rows" "$work/continue.moments" <<'PY' || fail "the continue"
import sys
names = ["progress", "isDone", "phase", "buttonAlpha", "contentAlpha", "tipAlpha", "footerAlpha", "buttonScale",
         "continuePressed", "textY", "barY", "captionX", "legend1X", "legend2X", "backgroundY", "logoY", "buttonY",
         "tipVisible", "tipIndex", "levelAwake", "screen", "menuActive", "titleMusic", "backgroundX", "logoX", "frame"]
rows = []
for line in open(sys.argv[1]):
    parts = line.split()
    row = dict(zip(names, parts[1:]))
    row["t"] = float(parts[0])
    rows.append(row)
pressed, awake, done, shown = [float(x) for x in open(sys.argv[2]).read().split()]
num = lambda r, k: float(r[k])
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
at = lambda t: min(rows, key=lambda r: abs(r["t"] - t))
# Taps before 0.9 do nothing: the loading phase never sees a press or a shrink.
for r in rows:
    if r["phase"] == "L":
        check(r["continuePressed"] == "0" and r["buttonScale"] == "1", "a tap in the loading phase counted at %.2f s" % r["t"])
waiting = min(r["t"] for r in rows if r["phase"] == "W")
check(waiting <= pressed <= waiting + 0.22, "the first tap after 0.9 continues: waiting from %.2f s, pressed at %.2f s" % (waiting, pressed))
# All four alphas 1 to 0 in 0.5 real s, then 0 for good.
for r in rows:
    if pressed <= r["t"] <= pressed + 0.48:
        want = 1 - (r["t"] - pressed) / 0.5
        for key in ("buttonAlpha", "contentAlpha", "tipAlpha", "footerAlpha"):
            check(abs(num(r, key) - want) <= 0.041, "%s %s at %.2f s (want %.2f)" % (key, r[key], r["t"], want))
    if r["t"] >= pressed + 0.52:
        check(all(num(r, k) == 0 for k in ("buttonAlpha", "contentAlpha", "tipAlpha", "footerAlpha")),
              "the alphas are not all 0 at %.2f s" % r["t"])
after = [r for r in rows if r["t"] >= pressed]
check(all(num(b, "buttonAlpha") <= num(a, "buttonAlpha") for a, b in zip(after, after[1:])), "a second continue: the alpha rose again")
# Later taps while the button shows click and shrink it again.
check(any(r["buttonScale"] == "0.95" for r in rows if pressed + 0.1 <= r["t"] <= pressed + 0.5), "no later tap shrinks the button")
# Background and logo to (0, -320) in 1 s, eased in and out; the level wakes after the logo's slide.
for key, start in (("backgroundY", 320), ("logoY", 48)):
    check(abs(num(at(pressed + 0.5), key) - (start - 320) / 2) <= 8, "%s half way at %.2f s: %s" % (key, pressed + 0.5, at(pressed + 0.5)[key]))
    check(all(num(r, key) == -320 for r in rows if r["t"] >= pressed + 1.0), "%s ends at -320" % key)
    check(all(num(r, key.replace("Y", "X")) == 0 for r in rows if r["t"] >= pressed + 1.0), "%s's x ends at 0" % key)
check(pressed + 1.0 - 0.001 <= awake <= pressed + 1.1, "the level woke at %.2f s, the slide ended at %.2f s" % (awake, pressed + 1.0))
check(all(r["levelAwake"] == "0" for r in rows if r["t"] < awake), "a level object awake before the activation")
check(awake <= done <= awake + 0.05, "the load is done at %.2f s" % done)
# Once done: the tips stand, the title's music fades out over 0.8 s, the menu goes, id 2 after the 0.2 s hide.
tips = set((r["tipIndex"], r["tipAlpha"]) for r in rows if r["t"] >= done)
check(len(tips) == 1, "the tips move after the load is done: %s" % sorted(tips)[:5])
music = [(r["t"] - done, r["titleMusic"]) for r in rows if done <= r["t"] <= done + 1.2]
check(all(v == "none" or abs(float(v) - max(0.0, 1 - dt / 0.8)) <= 0.04 for dt, v in music), "the title's music does not fade over 0.8 s: %s" % music[:5])
check(any(v == "none" for dt, v in music if dt > 0.85), "the title's music is not gone after its fade")
check(all(r["menuActive"] == "0" for r in rows if r["t"] >= done) and all(r["menuActive"] == "1" for r in rows if r["t"] < done),
      "the menu is not deactivated when the load is done")
check(abs(shown - (done + 0.2)) <= 0.03, "id 2 at %.2f s, the load done at %.2f s" % (shown, done))
for why in bad[:20]:
    print(why)
sys.exit(1 if bad else 0)
PY

# ---- The entrance at 480 x 320 ----
run loading --frames 260 --screen 480x320
[ "$status" -eq 0 ] || fail "480 x 320: exit $status"
expect "probe targets after the entrance=(0, 320) (280, 48)" "at 480 x 320 the entrance scales no stored target"
rows loading >"$work/small.rows"
python3 - "$work/small.rows" <<'PY' || fail "the entrance at 480 x 320"
import sys
rows = [line.split() for line in open(sys.argv[1])]
last = [r for r in rows if float(r[0]) >= 2.0]
ok = last and all((r[10], r[11], r[12], r[13], r[14], r[15], r[16], r[17]) == ("160", "200", "0", "125", "275", "160", "24", "176")
                  for r in last)
if not ok:
    print("after 2 s at 480 x 320 (text y, bar y, caption x, legends x, background y, logo y, button y):", last[:1])
sys.exit(0 if ok else 1)
PY

# ---- Hidden as soon as its load exists ----
scene hidden loading-hidden
run hidden --frames 500
[ "$status" -eq 0 ] || fail "hidden during the load: exit $status"
no_exception "hidden during the load"
rows loading >"$work/hidden.rows"
hidden=$(value "hidden at")
python3 - "$work/hidden.rows" "${hidden:-99}" <<'PY' || fail "the tips after a hide during the load"
import sys
hidden = float(sys.argv[2])
rows = [line.split() for line in open(sys.argv[1])]
after = [(r[6], r[19]) for r in rows if float(r[0]) >= hidden + 0.04]
ok = len(after) > 200 and len(set(after)) == 1
if not ok:
    print("tip alpha and index after the hide at %.2f s:" % hidden, sorted(set(after))[:5], len(after))
sys.exit(0 if ok else 1)
PY
[ -n "$(value "screen 0 at")" ] || fail "the hide does not switch to the title"

# ---- A build without level 1 ----
rm "$work/loading/Data/level0"
run loading --frames 300
[ "$status" -eq 0 ] || fail "without level 1: exit $status"
[ "$(grep -ac "^Level 1 couldn't be loaded because its file '.*/level0' is missing.$" <<<"$output")" = 1 ] ||
  fail "without level 1 the load's error is not logged once"
rows loading | awk '$2 != "none" || $4 != "L" { bad = 1 } END { exit bad }' ||
  fail "without level 1 the screen leaves its loading phase"

# ---- The in-game and pause screens ----
# The playable level's intro is skipped (a player's Space in frame 10) and
# has uncovered the level by frame 65; the taps come from frame 110 on.
scene pause pause-screen
cat >"$work/pause.input" <<'EOF'
10 key-down 32
11 key-up 32
110 mouse-down 44 44
112 mouse-up 44 44
140 mouse-down 480 306
142 mouse-up 480 306
180 mouse-down 44 44
182 mouse-up 44 44
210 mouse-down 44 44
212 mouse-up 44 44
250 mouse-down 44 44
252 mouse-up 44 44
275 mouse-down 480 306
277 mouse-up 480 306
340 key-down 104
342 key-up 104
380 mouse-down 44 44
382 mouse-up 44 44
410 mouse-down 480 406
412 mouse-up 480 406
EOF
run pause --frames 590 --input "$work/pause.input" --capture "$work/pause/frames" --capture-every 10
[ "$status" -eq 0 ] || fail "pause: exit $status"
no_exception "pause"
expect_rows <<'ROWS'
probe subscriptions after three pauses=4 live 0 destroyed|three pauses and resumes leave four path subscriptions
probe results shows after the raise=1|the raise switches to id 4 once
probe screen after the raise=4|the raise shows the results
probe results shows after the H key=2|the H key asks for id 4
probe time scale after the quit=1|quit leaves the time scale at 1
probe requests after the quit=0|quit leaves no time-scale request
probe fader after the quit=1|quit goes black
probe screen after the quit=0|level 0 comes back with the title
probe subscriptions after two reloads=1 live 0 destroyed|after two reloads of level 0 only the live screen is subscribed
probe results shows after the last raise=1|the last raise switches once
probe done=True|the probe ran to its end
ROWS
rows pause >"$work/pause.rows"
python3 - "$work/pause.rows" "$here/../Classes" "$work/pause/frames" <<'PY' || fail "the pauses"
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_rgba
rows = []
for line in open(sys.argv[1]):
    t, scale, fader, depth, panel, screen, icon, resume = line.split()[:8]
    rest = line.split(") ")[1].split()
    rows.append(dict(t=float(t), scale=scale, fader=float(fader), depth=int(depth), panel=float(panel), screen=screen,
                     icon=icon, resume=resume, rect=line.split("(")[1].split(")")[0], xs=rest))
# The stage's rows only (the time restarts at each reload).
stage = []
for r in rows:
    if stage and r["t"] < stage[-1]["t"]:
        break
    stage.append(r)
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
pauses = [stage[i]["t"] for i in range(1, len(stage)) if stage[i]["screen"] == "3" and stage[i - 1]["screen"] != "3"]
resumes = [stage[i]["t"] for i in range(1, len(stage)) if stage[i]["screen"] == "2" and stage[i - 1]["screen"] == "3"]
check(len(pauses) == 4 and len(resumes) == 3, "pauses at %s, resumes at %s" % (pauses, resumes))
for p in pauses[:3]:
    # Shown: dimmed to 0.7 in 0.2 real s at depth 0, game time at 0.00001, the panel in over 0.2 s.
    held = []
    for r in stage:
        if r["t"] < p:
            continue
        if r["depth"] != 0:
            break
        held.append(r)
    check(held and held[-1]["t"] >= p + 0.25, "the pause at %.2f s lasts %d frames only" % (p, len(held)))
    for r in held:
        want = min(0.7, 0.7 * (r["t"] - p) / 0.2)
        check(abs(r["fader"] - want) <= 0.036, "fader %s at %.2f s (paused at %.2f)" % (r["fader"], r["t"], p))
        check(abs(r["panel"] - min(1, (r["t"] - p) / 0.2)) <= 0.051, "panel alpha %s at %.2f s" % (r["panel"], r["t"]))
        if r["t"] >= p + 0.04:
            check(r["scale"] == "1E-05", "time scale %s while paused at %.2f s" % (r["scale"], r["t"]))
for q in resumes:
    # Unpaused: the fader back over everything at once and to 0 in 0.25 s, scale 1, then id 2 after the hide.
    start = min(r["t"] for r in stage if r["t"] < q and r["t"] > q - 0.6 and r["depth"] == -1000)
    for r in stage:
        if start <= r["t"] <= start + 0.25:
            check(r["depth"] == -1000 and abs(r["fader"] - 0.7 * (1 - (r["t"] - start) / 0.25)) <= 0.03,
                  "fader %s depth %s at %.2f s (unpausing from %.2f)" % (r["fader"], r["depth"], r["t"], start))
    check(abs(q - start - 0.45) <= 0.05, "id 2 at %.2f s, the unpause began at %.2f s" % (q, start))
    check(all(r["scale"] == "1" and r["fader"] == 0 for r in stage if q + 0.04 <= r["t"] <= q + 0.2), "not undimmed at scale 1 after %.2f s" % q)
check(all(r["rect"] == "280, 160, 400, 320" and r["xs"] == ["330", "360", "360"] for r in stage),
      "the panel, its title and its buttons are not centred: %s %s" % (stage[0]["rect"], stage[0]["xs"]))
# Frames: the game dimmed (about 0.3 of its light) under the bright panel
# and pause button while paused; back to full light after the resume.
def image(n):
    return read_rgba("%s/frame-%05d.png" % (sys.argv[3], n))
def light(data, boxes):
    width, height, pixels = data
    values = [sum(pixels[y][x * 4:x * 4 + 3]) for x0, x1, y0, y1 in boxes for y in range(y0, y1, 4) for x in range(x0, x1, 4)]
    return sum(values) / float(len(values))
boxes = [(0, 260, 440, 520), (700, 960, 440, 520)]
before, paused, after = image(100), image(130), image(170)
ratio = light(paused, boxes) / light(before, boxes)
check(0.2 <= ratio <= 0.42, "the paused frame's game is at %.2f of its light" % ratio)
check(light(after, boxes) / light(before, boxes) >= 0.7, "the resumed frame is still dimmed")
def at(data, x, y):
    return tuple(data[2][y][x * 4:x * 4 + 3])
near = lambda a, b, s=12: all(abs(p - q) <= s for p, q in zip(a, b))
check(near(at(paused, 380, 306), (70, 140, 60)), "the paused frame's resume button is not bright: %s" % (at(paused, 380, 306),))
check(near(at(paused, 300, 250), (78, 52, 26), 14) or near(at(paused, 300, 250), (70, 46, 23), 14), "the panel is not bright: %s" % (at(paused, 300, 250),))
check(min(at(paused, 37, 44)) > 220, "the pause button is not bright while paused: %s" % (at(paused, 37, 44),))
for why in bad[:20]:
    print(why)
sys.exit(1 if bad else 0)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   loading, in-game and pause screens"
