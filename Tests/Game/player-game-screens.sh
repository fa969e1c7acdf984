#!/usr/bin/env bash
# The screens in the player, in the builder's test scenes (level 0 replaced,
# GameProbes.dll beside the game's image), frames of 0.02 s on both clocks:
# the screen controller over recording screens (the first switch through
# black with no fade-out, the direct switch between two screens of non-zero
# transition, requests lost during a switch and heard after it, taps and the
# GUI colour while switching, AnimateValue, an id no screen carries, no
# controller, a null list entry); the drawing kit at three screen widths
# (scale, shadow, font sizes, a tap's one click and hover look, alpha and
# scale 0, the whole hit rectangle at 0.95), with captured frames; and the
# menu scene's title screen as level 0 builds it, at 960 x 640 and 480 x 320
# (its entrance, a tap during it, a second showing, its background texture
# taken away), with captured frames and sound; and the column title screen
# over a stand-in loading screen (its entrance, its leave, a second tap's
# request dropped, its picture from the default language, and with no
# picture at all), with captured frames; and the column loading screen after
# it (its slides into the column, its fades, and on Continue the screen going
# black while everything fades out).
# Usage: player-game-screens.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror\|ScreenController'
. "$here/game-scene-kit.sh"
scene() { build_scene "$1" --test-scene "$2"; }
run() {
  local name=$1
  shift
  run_player "$name" --frame-time 0.02 "$@"
}
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }
# rows <prefix>: the "probe <prefix> <t>=<value>" lines as "<t> <value>" lines.
rows() { sed -n "s/^probe $1 \([-0-9.]*\)=/\1 /p" <<<"$output"; }

# ---- The screen controller ----
scene controller screen-controller
printf '11 mouse-down 200 130\n13 mouse-up 200 130\n31 mouse-down 200 130\n33 mouse-up 200 130\n' >"$work/controller.input"
run controller --frames 240 --input "$work/controller.input"
[ "$status" -eq 0 ] || fail "screen-controller: exit $status"
no_exception screen-controller
expect_rows <<'ROWS'
screen Screen 0 show=0 focus 0|the first switch shows screen 0 at once, in the first frame
current after the first frame=0|screen 0 is current from the first frame
switching after the first frame=True|the first switch runs on under its fade-in
clicks while switching=0|a tap while switching presses nothing
colour while switching=(1, 1, 1, 2) enabled False|while switching the GUI is disabled and its colour (1, 1, 1, 2)
clicks after the switch=1|a tap after the switch presses the button once
colour after the switch=(1, 1, 1, 1) enabled True|after the switch the GUI is enabled at its own colour
focused before the switch=True|a field of screen 0 holds the keyboard focus before the direct switch
asked for 3 during the switch at=1.3|screen 3 is asked for during the direct switch
current after the direct switch=2|the direct switch ends on screen 2
current after asking again=3|asked for after the switch, screen 3 is shown
shows of 3=1|the request made during the switch was lost
value in the call=0|AnimateValue adds an unknown key at 0
value started after=0.1|the callback runs after the delay
switching after asking for 7=False|an id no screen carries starts no switch
current after asking for 7=3|an id no screen carries switches nothing
current after the fade path=0|the fade path from a direct screen ends on screen 0
shows of 0=2|screen 0 was shown twice
instance after its destruction=True|the destroyed controller unregisters
done=True|the probe ran to its end
ROWS
expect "ScreenController: no screen has the id 7; nothing is switched" "an unknown id is named in a warning"
expect "ScreenController: there is no screen controller in the scene, so screen 5 is not shown" \
  "a request without a controller is named in a warning"
grep -aq "^probe screen Screen 0 Again" <<<"$output" && fail "the second screen of id 0 was used"
mouse=$(sed -n 's/^probe mouse events while switching=//p' <<<"$output")
[ -n "$mouse" ] && [ -z "$(tr -d ' 1' <<<"$mouse")" ] ||
  fail "while switching the tap's mouse events read as ignored (11): '$mouse'"
rows "fader first" >"$work/fader-first.rows"
rows "fader direct" >"$work/fader-direct.rows"
rows "fader back" >"$work/fader-back.rows"
rows "value" >"$work/value.rows"
grep -a "^probe screen \|^probe switch ended" <<<"$output" | sed 's/^probe //' >"$work/calls.rows"
python3 - "$work" <<'PY' || fail "the controller's timings"
import sys
work = sys.argv[1]
def table(name):
    return [tuple(float(x) for x in line.split()) for line in open("%s/%s.rows" % (work, name))]
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
def near(a, b, slack=0.021):
    return abs(a - b) <= slack
# The first switch: black from the start, 1 to 0 over 0.4 s, never rising.
first = table("fader-first")
check(first[0] == (0.0, 1.0), "the fader starts black: %s" % (first[0],))
check(all(b[1] <= a[1] for a, b in zip(first, first[1:])), "no fade-out: the fader never rises")
check(all(abs(a - max(0.0, 1 - t / 0.4)) < 0.06 for t, a in first), "the fade-in is 1 - t / 0.4: %s" % first[:25])
check(min(t for t, a in first if a == 0) <= 0.42, "the fader is clear at 0.4 s")
# The direct switch changes no fader.
direct = table("fader-direct")
check(direct and all(a == 0 for t, a in direct), "the direct switch leaves the fader at 0")
# The calls of the screens: name, time.
calls, focus = {}, {}
for line in open(work + "/calls.rows"):
    key, value = line.split("=")
    calls.setdefault(key, []).append(float(value.split()[0]))
    if "focus" in value:
        focus.setdefault(key, []).append(int(value.split()[2]))
def at(key, index=0):
    return calls.get(key, [None] * (index + 1))[index]
check(near(at("switch ended"), 0.4), "the first switch ends at 0.4 s: %s" % at("switch ended"))
check(at("screen Screen 0 hidden") is not None and at("screen Screen 0 hide") == 1.2, "screen 0 is hidden at 1.2 s")
check(near(at("screen Screen 0 hidden") - at("screen Screen 0 hide"), 0.2), "OnHidden 0.2 s after Hide")
check(at("screen Screen 2 show") == at("screen Screen 0 hidden"), "screen 2 shows in the frame of OnHidden")
check(near(at("switch ended", 1), 1.4), "the direct switch ends at 1.4 s")
# The field of screen 0 keeps the focus up to its OnHidden; the switch clears it before screen 2 shows, for good.
check(focus["screen Screen 0 hidden"][0] != 0 and focus["screen Screen 2 show"] == [0] and focus["screen Screen 2 hide"] == [0],
      "the direct switch clears the keyboard focus: %s" % focus)
check(at("screen Screen 3 show") is not None and at("screen Screen 3 show") > 1.6, "screen 3 shows only after 1.6 s")
check(near(at("screen Screen 3 show") - at("screen Screen 2 hide"), 0.2), "screen 3 shows 0.2 s after screen 2 hides")
# Through black from screen 3 (transition 0) to screen 0: hide, 0.2 s, fade out 0.4 s, show, fade in 0.4 s, OnHidden.
back = table("fader-back")
rise = [(t, a) for t, a in back if t <= at("screen Screen 0 show", 1)]
check(all(a == 0 for t, a in rise if t <= 3.2), "the fade-out starts after the hide's 0.2 s")
check(near(at("screen Screen 0 show", 1), 3.6, 0.045), "screen 0 shows once black, at 3.6 s: %s" % at("screen Screen 0 show", 1))
check(max(a for t, a in back) == 1, "the fade path goes black")
check(near(at("screen Screen 3 hidden"), 4.0, 0.045), "screen 3's OnHidden once the fade-in is over: %s" % at("screen Screen 3 hidden"))
check(near(at("screen Screen 3 hidden") - at("screen Screen 0 show", 1), 0.4), "the fade-in takes 0.4 s")
# The animated value: 0 during the delay, eased to 1 over 0.5 s, half way at 0.35 s.
values = table("value")
check(all(v == 0 for t, v in values if t < 0.1 - 1e-3), "the value waits the delay")
check(all(b[1] >= a[1] for a, b in zip(values, values[1:])), "the value never falls")
# Ease in and out alike: values at equal times either side of the middle (0.35 s) add up to 1.
value_at = {round(t, 2): v for t, v in values}
pairs = [(value_at.get(round(0.35 - d, 2)), value_at.get(round(0.35 + d, 2))) for d in (0.01, 0.05, 0.11, 0.21)]
check(all(a is not None and b is not None and abs(a + b - 1) < 2e-3 for a, b in pairs), "the ease is symmetric about 0.35 s: %s" % pairs)
check(all(v == 1 for t, v in values if t >= 0.62), "the value is 1 at the end")
quarter = [v for t, v in values if abs(t - 0.2) < 1e-3]
check(quarter and 0.02 < quarter[0] < 0.2, "eased in: slow at first (%s at 0.1 s into the move)" % quarter)
for why in bad:
    print(why)
sys.exit(1 if bad else 0)
PY

# ---- The drawing kit at three widths ----
scene kit screen-gui
for size in 960x640:1 1920x1280:2 480x320:0.5; do
  IFS=: read -r screen s <<<"$size"
  python3 - "$s" >"$work/kit.input" <<'PY'
import sys
s = float(sys.argv[1])
def step(frame, kind, x, y):
    print("%d %s %g %g" % (frame, kind, x * s, y * s))
# The button at (100, 300, 200, 60): pressed in frame 5, released in frame 9.
step(5, "mouse-down", 200, 330); step(9, "mouse-up", 200, 330)
# The button drawn at 0.95 at (500, 300, 200, 60): near its left edge, then on its right edge.
step(15, "mouse-down", 502, 330); step(17, "mouse-up", 502, 330)
step(25, "mouse-down", 700, 330); step(27, "mouse-up", 700, 330)
PY
  capture=()
  [ "$screen" = 960x640 ] && capture=(--capture "$work/kit/frames" --capture-every 1)
  run kit --frames 30 --screen "$screen" --input "$work/kit.input" "${capture[@]}"
  [ "$status" -eq 0 ] || fail "screen-gui at $screen: exit $status"
  no_exception "screen-gui at $screen"
  expected=$(python3 - "$s" <<'PY'
import math, sys
s = float(sys.argv[1])
def g(x):
    return ("%.4f" % x).rstrip("0").rstrip(".")
size = lambda n: str(int(math.floor(n * s)))
rows = [
    "scale=" + g(s),
    "shadow offset=(%s, %s)" % (g(s), g(s)),
    # The shadow at the saved offset plus (1, 1) x scale in grey, the text at the scaled offset
    # in its colour; both at half the GUI colour's alpha, scaled 1.5 about the rectangle's centre (300, 140).
    "label draw 0=(%s, %s) (0.3, 0.3, 0.3, 1) %s tint (1, 1, 1, 0.4) matrix 1.5 1.5 (-150, -70) rect kept True" % (g(4 + s), g(2 + s), size(20)),
    "label draw 1=(%s, %s) (1, 0.8, 0.2, 1) %s tint (1, 1, 1, 0.4) matrix 1.5 1.5 (-150, -70) rect kept True" % (g(4 * s), g(2 * s), size(20)),
    "after the label=(4, 2) 20 True tint (1, 1, 1, 0.8) matrix 1 1 (0, 0)",
    "size 15 draws at=%s %s" % (size(15), size(15)),
    "size 15 after=15",
    "size 0 draws at=0 0",
    "size 0 after=0",
    "draws at alpha 0=0",
    "press in frame 5=event 0",
    "small press in frame 15=event 0",
]
rows += ["look in frame %d=%s restored True" % (f, "hover" if 5 <= f <= 8 else "normal") for f in range(2, 30)]
print("\n".join(rows))
PY
)
  while IFS= read -r row; do expect "probe $row" "at $screen"; done <<<"$expected"
  [ "$(grep -ac '^probe press in frame\|^probe small press in frame' <<<"$output")" = 2 ] ||
    fail "at $screen the taps press other than once each: $(grep -a 'press in frame' <<<"$output" | tr '\n' ' ')"
  grep -aq "^probe scale or alpha 0" <<<"$output" && fail "at $screen a button of scale or alpha 0 drew or pressed"
  expect "probe screen=$screen" "the screen at $screen"
done
# Held, the button shows its hover face; released, its normal one (frames 7 and 12).
python3 - "$here/../Classes" "$work/kit/frames" <<'PY' || fail "the button's held look in the frames"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
def at(frame, x, y):
    width, height, rows = read_rgba("%s/frame-%05d.png" % (sys.argv[2], frame))
    return tuple(rows[y][x * 4:x * 4 + 3])
def near(a, b):
    return all(abs(p - q) <= 4 for p, q in zip(a, b))
looks = {frame: at(frame, 120, 330) for frame in (4, 7, 12)}
ok = near(looks[4], (70, 140, 60)) and near(looks[7], (35, 85, 30)) and near(looks[12], (70, 140, 60))
if not ok:
    print("the button's face at (120, 330) in frames 4, 7, 12:", looks)
sys.exit(0 if ok else 1)
PY

# ---- The menu scene's title screen ----
scene title title-screen
for size in 960x640:1 480x320:0.5; do
  IFS=: read -r screen s <<<"$size"
  # A tap on the moving button 1 s into the entrance (centred at 0.9 of the
  # height then), and another 5.2 s in, after the background texture is gone.
  python3 - "$s" >"$work/title.input" <<'PY'
import sys
s = float(sys.argv[1])
for frame, kind, x, y in ((51, "mouse-down", 480, 576), (54, "mouse-up", 480, 576),
                          (261, "mouse-down", 480, 512), (264, "mouse-up", 480, 512)):
    print("%d %s %g %g" % (frame, kind, x * s, y * s))
PY
  capture=()
  [ "$screen" = 960x640 ] && capture=(--capture "$work/title/frames" --capture-every 25)
  run title --frames 290 --screen "$screen" --input "$work/title.input" --audio-capture "$work/title/audio-$screen.wav" \
    "${capture[@]}"
  [ "$status" -eq 0 ] || fail "title-screen at $screen: exit $status"
  expect_rows <<'ROWS'
menu active=True|the title's scene root is active once shown
targets as authored=(0, 320) (280, 48)|the entrance leaves the authored targets as they were
targets after two showings=(0, 320) (280, 48)|a second showing leaves them as they were too
current at the end=True|the controller goes on drawing the title without its texture
done=True|the probe ran to its end
ROWS
  [ "$(count "ScreenController: no screen has the id 1; nothing is switched")" = 2 ] ||
    fail "at $screen the two taps do not each ask for screen 1"
  # Before the texture is taken away nothing fails; after it each repaint's draw does.
  before=$(sed -n '1,/^probe targets after two showings/p' <<<"$output" | grep -ac "Exception")
  after=$(sed -n '/^probe targets after two showings/,$p' <<<"$output" | grep -ac "^NullReferenceException")
  [ "$before" = 0 ] && [ "$after" -ge 10 ] ||
    fail "at $screen: $before exceptions before the texture goes, $after null-reference failures after"
  rows title >"$work/title-$screen.rows"
  rows again >"$work/again-$screen.rows"
  python3 - "$work" "$screen" "$s" <<'PY' || fail "the title's entrance at $screen"
import sys
work, screen, s = sys.argv[1], sys.argv[2], float(sys.argv[3])
W, H = 960 * s, 640 * s
def table(name):
    out = []
    for line in open("%s/%s-%s.rows" % (work, name, screen)):
        t, rest = line.split(" ", 1)
        parts = rest.replace("(", "").replace(")", "").replace(",", "").split()
        out.append(dict(t=float(t), bg=float(parts[0]), lx=float(parts[1]), ly=float(parts[2]), button=float(parts[3]),
                        footer=float(parts[4]), content=float(parts[5]), foot=float(parts[6]), fader=float(parts[7]),
                        music=parts[8], scale=float(parts[9])))
    return out
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
def row(rows, t):
    return min(rows, key=lambda r: abs(r["t"] - t))
for name in ("title", "again"):
    rows = table(name)
    start = rows[0]
    check(start["t"] == 0, "%s: a row in the frame of Show" % name)
    check(start["ly"] == 0.625 * H and start["button"] == H and start["footer"] == round(1.1 * H),
          "%s: Show puts the logo at 0.625 H, the button at H, the footer at 1.1 H: %s" % (name, start))
    check(start["content"] == 0 and start["foot"] == 0, "%s: the content and the footer start clear" % name)
    end = row(rows, 2.0)
    check(end["t"] >= 2.0 - 1e-3 or abs(end["t"] - 2.0) < 0.011, "%s: a row at 2 s" % name)
    after = [r for r in rows if r["t"] >= 2.0 - 1e-3]
    check(after and all(r["button"] == 0.8 * H and r["footer"] == round(0.9 * H) and r["bg"] == 320 * s for r in after),
          "%s: at 2 s the button at 0.8 H, the footer at 0.9 H, the background at y x H / 640: %s" % (name, after[:1]))
    before = [r for r in rows if 0.02 < r["t"] < 1.6]
    check(all(r["button"] > 0.8 * H for r in before), "%s: the button is still moving before 2 s" % name)
    logo = [r for r in rows if r["t"] >= 1.8 - 1e-3]
    check(logo and all(r["lx"] == 280 and r["ly"] == 48 * s for r in logo), "%s: the logo is at its target from 1.8 s: %s" % (name, logo[:1]))
    check(all(r["ly"] > 48 * s for r in rows if 0.02 < r["t"] < 1.7), "%s: the logo is still moving before 1.8 s" % name)
    alphas = [r for r in rows if r["t"] >= 1.5 - 1e-3]
    check(alphas and all(r["content"] == 1 and r["foot"] == 1 for r in alphas), "%s: both alphas are 1 from 1.5 s" % name)
    mid = row(rows, 0.76)
    check(abs(mid["content"] - mid["t"] / 1.5) < 0.01 and mid["foot"] == mid["content"], "%s: the alphas rise t / 1.5: %s" % (name, mid))
# The first showing: the title's music fades in to 1 over 0.5 s; a tap 1 s in scales the button to 0.95 until released.
first = table("title")
check(first[0]["music"] == "0" and float(row(first, 0.26)["music"]) == round(0.26 / 0.5, 4) and
      all(r["music"] == "1" for r in first if r["t"] >= 0.5 - 1e-3), "the music fades in to 1 over 0.5 s: %s" % [r["music"] for r in first[:30:5]])
pressed = [round(r["t"], 2) for r in first if r["scale"] == 0.95]
check(pressed == [1.0, 1.02, 1.04], "the button is at 0.95 from the tap at 1 s until its release: %s" % pressed)
# The second showing, begun from black, fades in over 0.2 s; its background starts where the first ended.
again = table("again")
check(again[0]["fader"] == 1 and row(again, 0.1)["fader"] == 0.5 and all(r["fader"] == 0 for r in again if r["t"] >= 0.2 - 1e-3),
      "the second showing fades in over 0.2 s: %s" % [r["fader"] for r in again[:12]])
check(all(r["bg"] == 320 * s for r in again), "the second showing's background stays at its target")
for why in bad:
    print(why)
sys.exit(1 if bad else 0)
PY
  # The two taps' clicks (2500 Hz) about 1 s and 5.2 s into the run.
  python3 - "$here/game_audio.py" "$work/title/audio-$screen.wav" <<'PY' || fail "the title's clicks in the sound at $screen"
import subprocess, sys
starts = [float(t) for t in subprocess.check_output(
    [sys.executable, sys.argv[1], sys.argv[2], "bursts", "2500", "0.02", "0.5"], text=True).split()]
ok = len(starts) == 2 and abs(starts[0] - 1.0) < 0.1 and abs(starts[1] - 5.2) < 0.1
if not ok:
    print("clicks at", starts)
sys.exit(0 if ok else 1)
PY
done
# The entrance in the frames at 960 x 640 (frames 25, 50, 75 and 100, 0.48 s
# to 1.98 s in): the hills rise at the left edge, the logo's plaque arrives
# in the upper middle, the start button rises into the lower middle.
python3 - "$here/../Classes" "$work/title/frames" <<'PY' || fail "the title's entrance in the frames"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
frames = {f: read_rgba("%s/frame-%05d.png" % (sys.argv[2], f)) for f in (25, 50, 75, 100)}
def at(f, x, y):
    width, height, rows = frames[f]
    return tuple(rows[y][x * 4:x * 4 + 3])
sky = at(25, 20, 5)
def hills_top(f):
    return next((y for y in range(640) if max(abs(a - b) for a, b in zip(at(f, 20, y), sky)) > 12), 640)
tops = [hills_top(f) for f in (25, 50, 75, 100)]
gold = lambda c: c[0] > 200 and c[1] > 150 and c[2] < 120
green = lambda c: abs(c[0] - 70) <= 6 and abs(c[1] - 140) <= 6 and abs(c[2] - 60) <= 6
ok = all(b < a for a, b in zip(tops, tops[1:])) and 435 <= tops[-1] <= 455
ok = ok and gold(at(100, 650, 148)) and not gold(at(25, 650, 148)) and green(at(100, 380, 512)) and not green(at(25, 380, 512))
if not ok:
    print("hill tops", tops, "plaque", at(25, 650, 148), at(100, 650, 148), "button", at(25, 380, 512), at(100, 380, 512))
sys.exit(0 if ok else 1)
PY

# ---- The column loading screen, after its title ----
# column_loading <variant>: the rows of the column loading screen's probe.
column_loading() {
  [ "$(count "LoadingScreen: continue pressed; the level is let in once the screen has cleared")" = 1 ] ||
    fail "$1: the column's continue is not logged once"
  rows columnload >"$work/$1.loading"
  printf '%s %s %s\n' "$(sed -n 's/^probe column continue pressed at=//p' <<<"$output")" \
    "$(sed -n 's/^probe column load done at=//p' <<<"$output")" \
    "$(sed -n 's/^probe column screen 2 at=//p' <<<"$output")" >"$work/$1.moments"
  python3 - "$work/$1.loading" "$work/$1.moments" <<'PY' || fail "$1: the column loading screen"
import sys
rows = []
for line in open(sys.argv[1]):
    t, tx, bx, cx, l1, l2, button, content, caption, balpha, tip, fader, phase, pressed, screen = line.split()
    rows.append(dict(t=float(t), tx=float(tx), bx=float(bx), cx=float(cx), l1=float(l1), l2=float(l2), button=float(button),
                     content=float(content), caption=float(caption), balpha=float(balpha), tip=float(tip), fader=float(fader),
                     phase=phase, pressed=pressed, screen=screen))
moments = open(sys.argv[2]).read().split()
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
if len(moments) != 3:
    print("continue, done and id 2 not all logged:", moments)
    sys.exit(1)
pressed, done, shown = [float(x) for x in moments]
# C = 0.755 x 960 = 724.8: the line and the bar slide to C - width / 2 in 0.5 s,
# the caption and the legends 0.25 s later; the button's x is C - width / 2 throughout.
settled = [r for r in rows if 0.5 <= r["t"] < pressed]
check(settled and all(abs(r["tx"] - 574.8) <= 0.5 and abs(r["bx"] - 594.8) <= 0.5 for r in settled),
      "the line and the bar at C - width / 2 from 0.5 s: %s" % settled[:1])
late = [r for r in rows if 0.75 <= r["t"] < pressed]
check(late and all(abs(r["cx"] - 574.8) <= 0.5 and abs(r["l1"] - 575.9) <= 0.5 and abs(r["l2"] - 753.6) <= 0.5 for r in late),
      "the caption and the legends in the column from 0.75 s: %s" % late[:1])
check(all(r["cx"] == 960 for r in rows if r["t"] < 0.25 - 1e-3), "the caption waits 0.25 s")
check(all(abs(r["button"] - 604.8) <= 0.5 for r in rows if r["t"] > 0), "the button's x is not C - 120")
check(all(abs(r["content"] - r["t"] / 0.5) <= 0.021 for r in rows if r["t"] <= 0.48), "the content fades in over 0.5 s")
# Taps before the load is read do nothing; on Continue the fader blackens in
# 0.25 s while the four alphas fall 1 to 0 alike.
check(all(r["pressed"] == "0" for r in rows if r["phase"] == "L"), "a tap in the loading phase counted")
for r in rows:
    if pressed <= r["t"] <= pressed + 0.24:
        f = (r["t"] - pressed) / 0.25
        check(abs(r["fader"] - f) <= 0.041 and all(abs(r[k] - (1 - f)) <= 0.041 for k in ("content", "caption", "balpha", "tip")),
              "at %.2f s the fader %s and the alphas %s" % (r["t"], r["fader"], [r[k] for k in ("content", "caption", "balpha", "tip")]))
check(all(r["fader"] == 1 and r["balpha"] == 0 for r in rows if pressed + 0.26 <= r["t"] <= done), "not black with everything clear")
# Id 2 (a stand-in through black) after the hide and the fade path's 0.4 s; the fader then clears.
check(abs(shown - done - 0.6) <= 0.05, "id 2 at %.2f s, the load done at %.2f s" % (shown, done))
check(all(r["fader"] == 0 for r in rows if r["t"] >= shown + 0.42), "the fader does not clear after id 2")
for why in bad[:12]:
    print(why)
sys.exit(1 if bad else 0)
PY
}

# ---- The column title screen ----
# On a device language without a picture of its own (the default
# language's is used), and built without any picture (shown twice). Two
# taps on the column's button once it is in (1.6 s), the second during the
# leave (1.7 s).
# leave (1.7 s); with the column loading screen, Continue taps every 0.2 s
# from 3.2 s on, over the loading phase and after it.
{
  printf '81 mouse-down 725 436\n83 mouse-up 725 436\n86 mouse-down 725 436\n88 mouse-up 725 436\n'
  for frame in $(seq 160 10 400); do printf '%d mouse-down 725 436\n%d mouse-up 725 436\n' "$frame" $((frame + 2)); done
} >"$work/column.input"
for variant in column-title-screen column-title-without-picture; do
  scene "$variant" "$variant"
  LANGUAGE=de run "$variant" --frames 440 --input "$work/column.input" --capture "$work/$variant/frames" --capture-every 70
  [ "$status" -eq 0 ] || fail "$variant: exit $status"
  no_exception "$variant"
  expect_rows <<'ROWS'
stand-in shows=1|the second leave's request is dropped: the stand-in of id 1 shows once
current is the stand-in=True|the leave ends on screen 1
footer alpha after the switch=0|the footer's colour keeps alpha 0 after the leave
done=True|the probe ran to its end
ROWS
  failure="ColumnTitleScreen: the title picture could not be loaded, so the screen draws without it: ResourceCache: there is no picture 'title' in the stored language nor in the default one (en)"
  searched="ResourceCache: language 'de' has no such picture; trying the default language"
  if [ "$variant" = column-title-screen ]; then
    # The picture of the default language, looked for once in the device's language.
    [ "$(count "$searched")" = 1 ] || fail "$variant: the fall-back to the default language is not logged once"
    [ "$(count "ResourceCache: loading Pictures/de/title")" = 1 ] || fail "$variant: the picture is not loaded once"
    grep -aq "^ColumnTitleScreen:" <<<"$output" && fail "$variant: the screen reports a failure"
  else
    # Asked once a showing, failing each time; the screen says so once a showing.
    [ "$(count "$failure")" = 2 ] || fail "$variant: the picture's failure is not logged once in each of two showings"
    [ "$(count "$searched")" = 2 ] || fail "$variant: the cache is not asked once a showing"
  fi
  rows column >"$work/$variant.rows"
  sed -n 's/^probe stand-in current from=//p' <<<"$output" >"$work/$variant.switch"
  python3 - "$work/$variant.rows" "$work/$variant.switch" <<'PY' || fail "$variant: the entrance and the leave"
import sys
rows = []
for line in open(sys.argv[1]):
    t, fader, bx, fx, ba, ia, fa, scale = line.split()
    rows.append(dict(t=float(t), fader=float(fader), bx=float(bx), fx=float(fx), ba=float(ba), ia=float(ia),
                     fa=float(fa), scale=float(scale)))
switch = [float(x) for x in open(sys.argv[2]).read().split()]
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
def at(t):
    return min(rows, key=lambda r: abs(r["t"] - t))
# Black, faded in over 0.8 s; nothing moves before.
check(rows[0]["t"] == 0 and rows[0]["fader"] == 1 and rows[0]["ba"] == 0, "black and the button clear at Show: %s" % rows[0])
check(all(abs(r["fader"] - max(0.0, 1 - r["t"] / 0.8)) < 0.01 for r in rows if r["t"] <= 1), "the fade-in is 1 - t / 0.8")
check(all(r["bx"] == 960 and r["fx"] == 960 for r in rows if r["t"] < 0.8 - 1e-3), "the column waits for the fade-in")
# Then the slide to C - width / 2, C = 0.755 W, in 0.5 s (eased out), and the button's fade-in.
settled = [r for r in rows if 1.3 - 1e-3 <= r["t"] < 1.6 - 1e-3]
check(settled and all(r["bx"] == 605 and r["fx"] == 575 and r["ba"] == 1 and r["fa"] == 1 for r in settled),
      "from 1.3 s the button at 605 and the footer at 575, both opaque: %s" % settled[:1])
check(at(0.9)["bx"] < 960 - 0.2 * 355, "the slide eases out: %s" % at(0.9))
check(all(abs(r["ba"] - (r["t"] - 0.8) / 0.5) < 0.01 for r in rows if 0.8 <= r["t"] <= 1.3), "the button fades in over the slide")
# The tap: the pressed look, then the leave to 0.57 W and 0.48 W (eased in)
# while the three alphas fall 1 to 0 in 0.5 s.
check(at(1.6)["scale"] == 0.95 and at(1.64)["scale"] == 1, "the tap presses the button to 0.95 until released")
check(at(1.7)["bx"] > 605 - 0.2 * 58, "the leave eases in: %s" % at(1.7))
check(all(abs(r["ba"] - (1 - (r["t"] - 1.6) / 0.5)) < 0.01 and r["ia"] == r["ba"] and r["fa"] == r["ba"]
          for r in rows if 1.6 <= r["t"] <= 1.7), "the three alphas fall together 1 to 0 over 0.5 s")
check(all(r["bx"] == 547 and r["fx"] == 461 and r["ba"] == 0 and r["ia"] == 0 and r["fa"] == 0
          for r in rows if 2.2 - 1e-3 <= r["t"] < (switch[0] if switch else 9) - 1e-3),
      "after the leaves the button at 547, the footer at 461, all clear (until screen 1 places the button)")
# The first leave's request switches (0.2 s of hiding); the second's, 0.1 s later, falls inside that switch.
check(switch and abs(switch[0] - 2.3) < 0.021, "screen 1 is current from 2.3 s: %s" % switch)
for why in bad:
    print(why)
sys.exit(1 if bad else 0)
PY
  if [ "$variant" = column-title-screen ]; then
    column_loading "$variant"
  fi
  # Frame 70 (1.38 s in): the golden title picture on the left (none without
  # the pictures), the button in the column either way.
  python3 - "$here/../Classes" "$work/$variant/frames/frame-00070.png" "$variant" <<'PY' || fail "$variant: the picture and the button in the frame"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
def at(x, y):
    return tuple(rows[y][x * 4:x * 4 + 3])
gold = sum(1 for y in range(120, 240, 2) for x in range(40, 520, 2)
           if at(x, y)[0] > 200 and at(x, y)[1] > 150 and at(x, y)[2] < 100)
button = at(625, 420)
with_picture = sys.argv[3] == "column-title-screen"
ok = (gold > 300 if with_picture else gold == 0) and all(abs(a - b) <= 6 for a, b in zip(button, (70, 140, 60)))
if not ok:
    print("gold samples in the picture's rectangle:", gold, "button face:", button)
sys.exit(0 if ok else 1)
PY
done

[ "$failures" -eq 0 ] || exit 1
echo "ok   screens"
