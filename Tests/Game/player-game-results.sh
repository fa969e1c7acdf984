#!/usr/bin/env bash
# The results screen in the player, on the game's own level 0 with a probe
# on an object of its own (the builder's results-screen scene), frames of
# 0.02 s on both clocks, the result raised 0.6 s in (frame 31):
# - the reveal: nothing drawn for 2 s; the fader to 0.7 at depth 0 and the
#   frame in over 0.25 s while the count begins; the table in at 3.5 s, its
#   values stamped in (scale 8 to 1) at 3.5, 4.75 and 6 s, a stamp sound
#   each; the table gone at 9.75 s; the objectives at 10.5, 12.25, 14 and
#   15.75 s with the met sound for 1 and 3, the failed one for 2 and 4; the
#   buttons in at 17.75 s; frames of the dimmed title under the frame, the
#   table, the objectives and the failure text;
# - the count: 82 a step onto exactly 1000, objective 1 on to 1200 and
#   objective 3 to 1250, its looping sound only while it counts;
# - the objectives' texts: objective 1's prefix and points, objective 2's
#   description with its threshold and status with its value after a tap;
# - without game services Submit shows the failure text and the leaderboard
#   view does not open; with --game-service local Submit reports 1000 twice
#   and shows the success text, the leaderboard view is logged, and an
#   answer that reaches the screen after level 0 reloaded changes nothing;
# - Continue: the fader back to 0 and over every GUI, then black in 0.5 s,
#   time scale 1 and the title;
# - after the reload the live screen alone is subscribed; a second result
#   restarts the reveal on its own outcomes, counting from 0;
# - the playable level's path end: the screen shown 0.2 s later, before the
#   result arrives 0.5 s after the end.
# Usage: player-game-results.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe [^r]\|Exception\|\<Error\>\|couldn.t\|ScreenController'
. "$here/game-scene-kit.sh"
export XDG_DATA_HOME="$work/user"
rows() { sed -n "s/^probe results \([-0-9.]*\)=/\1 /p" <<<"$output"; }
# Frame n of a run is drawn at (n - 1) x 0.02 s: the raise (frame 31) at 0.6 s.
taps() {
  local frame
  for frame in "$@"; do
    set -- $frame
    printf '%d mouse-down %d %d\n%d mouse-up %d %d\n' "$1" "$2" "$3" $(($1 + 2)) "$2" "$3"
  done
}

build_scene results --test-scene results-screen

# ---- The default game services: the reveal, the taps, Continue, the reload, the path's end ----
# Objective 2 at 18.5 s, Submit at 19.5 s, the leaderboard at 21.5 s, Continue at 23 s.
taps "956 402 312" "1006 480 532" "1106 700 532" "1181 260 532" >"$work/default.input"
mkdir -p "$work/default"
run_player results --frame-time 0.02 --frames 3100 --input "$work/default.input" \
  --capture "$work/default/frames" --capture-every 25 --audio-capture "$work/default/audio.wav"
[ "$status" -eq 0 ] || fail "default kit: exit $status"
no_exception "default kit"
expect_rows <<'ROWS'
probe raised at frame=31|the result is raised in frame 31
probe subscriptions after the showing=1 live 0 destroyed|the first showing subscribes once
probe time scale after the continue=1|Continue leaves the time scale at 1
probe screen after the continue=0|Continue comes back to the title
probe subscriptions after the showing=2 live 0 destroyed|after the reload two showings leave only the live screen subscribed
probe score before the second result=1200|objective 1 has counted before the second result
probe outcomes after the second result=0 100 0 0|the second result's outcomes replace the first's
probe score after the second result=400|the second result counts from 0 to its 300 and 100
probe result arrived after the path's end=0.5|the level's result arrives 0.5 s after the path's end
probe shown with the level's result=True|the level's result is shown, not lost
probe subscriptions after the level's result=1 live 0 destroyed|after the second reload the live screen alone is subscribed
probe done=True|the probe ran to its end
ROWS
handover=$(sed -n "s/^probe results shown after the path's end=//p" <<<"$output")
case "$handover" in 0.2 | 0.22) ;; *) fail "the in-game screen hands over in '$handover' s, not directly (0.2 s)" ;; esac
grep -aq "^Leaderboard screen" <<<"$output" && fail "without game services the leaderboard view opens"
texts() { sed -n "s/^probe texts $1=//p" <<<"$output" | tr '|' '\n' | sed 's/^ *//; s/ *$//' | sort -u | tr '\n' '|'; }
grep -q "|+200|" <<<"|$(texts "of objective 1")" || fail "objective 1's status is not '+200': $(texts "of objective 1")"
grep -q "|Knock over 3 peasants|" <<<"|$(texts "of objective 1")" || fail "objective 1's description lacks its threshold"
for want in "Hit at least 0.5 of the villagers" "0.25 of them hit"; do
  grep -qF "|$want|" <<<"|$(texts "of objective 2")" || fail "objective 2's texts lack '$want': $(texts "of objective 2")"
done
grep -qF "|Could not send|" <<<"|$(texts "after the submit")" || fail "Submit does not show the failure text"
grep -qF "|Submit score|" <<<"|$(texts "after the submit")" && fail "Submit still shows its first text"
rows >"$work/default.rows"
python3 - "$work/default.rows" <<'PY' || fail "the reveal, the count and the continue"
import sys
rows = []
for line in open(sys.argv[1]):
    parts = line.split()
    rows.append((float(parts[0]), parts[1:]))
# The first stage's rows: the time restarts at the second raise.
stage = []
for t, r in rows:
    if stage and t < stage[-1][0]:
        break
    stage.append((t, r))
second = rows[len(stage):]
f = lambda r, i: float(r[i])
bad = []
def check(ok, why):
    if not ok:
        bad.append(why)
def near(a, b, slack):
    return abs(a - b) <= slack
E = 0.001
# Every real-time wait is polled once a frame, so each may end up to a
# frame late: the moments are nominal plus up to 0.12 s by the end.
LATE = 0.12
def first(test, after=0.0):
    return next((t for t, r in stage if t >= after and test(r)), None)
def moment(name, got, nominal):
    check(got is not None and nominal - E <= got <= nominal + LATE, "%s at %s, want %.2f s" % (name, got, nominal))
    return got if got is not None else nominal
# Nothing for 2 s; then the dimming and the frame over 0.25 s.
for t, r in stage:
    if t < 2.0 - E:
        check(r[0] == "0" and f(r, 1) == 0 and int(r[2]) == -1000 and int(r[23]) == 0, "something shows at %.2f s: %s" % (t, r[:4]))
    elif t <= 2.25:
        check(int(r[2]) == 0 and near(f(r, 1), 0.7 * (t - 2.0) / 0.25, 0.03), "fader %s depth %s at %.2f s" % (r[1], r[2], t))
        check(near(f(r, 3), (t - 2.0) / 0.25, 0.09), "frame alpha %s at %.2f s" % (r[3], t))
    elif t < 23.0:
        check(int(r[2]) == 0 and f(r, 1) == 0.7 and f(r, 3) == 1 and r[0] == "1", "not dimmed under the frame at %.2f s" % t)
# The table: rising from 3 s, in at 3.5 s; its values stamped in turn; gone at 9.75 s.
moment("the table's fade", first(lambda r: f(r, 4) > 0), 3.0)
table_in = moment("the table", first(lambda r: f(r, 4) == 1), 3.5)
def stamp(name, alpha, scale, nominal, after):
    start = moment(name, first(lambda r: f(r, alpha) > 0, after), nominal)
    end = first(lambda r: f(r, alpha) == 1 and f(r, scale) == 1, start)
    check(end is not None and 0.22 <= end - start <= 0.28, "%s stamps in from %.2f to %s s" % (name, start, end))
    for t, r in stage:
        if start <= t < (end or start):
            check(near(f(r, scale), 8 - 7 * f(r, alpha), 0.05) and f(r, scale) > 1, "%s at %.2f s: scale %s alpha %s" % (name, t, r[scale], r[alpha]))
    check(all(f(r, alpha) == 0 for t, r in stage if after <= t < start), "%s shows before its stamp" % name)
    return start
for i, nominal in enumerate((3.5, 4.75, 6.0)):
    stamp("value %d" % (i + 1), 5 + i, 8 + i, nominal, 2.0)
gone = moment("the table's end", first(lambda r: f(r, 4) == 0 and r[11] == "0", 9.0), 9.75)
check(all(f(r, 4) == 1 for t, r in stage if table_in <= t < 9.25 - E), "the table leaves before 9.25 s")
check(all(r[5:8] == ["0", "0", "0"] for t, r in stage if gone <= t < 23.0), "the values show after the table")
# The objectives: revealed at 10.5 s, stamped in at 10.5, 12.25, 14 and 15.75 s; the buttons in at 17.75 s.
moment("the objectives' reveal", first(lambda r: r[13] == "1"), 10.5)
starts = [stamp("objective %d" % (k + 1), 14 + k, 18 + k, nominal, 9.0) for k, nominal in enumerate((10.5, 12.25, 14.0, 15.75))]
check(all(f(r, 22) == 0 for t, r in stage if t < 17.5 - E), "the buttons show before 17.5 s")
moment("the buttons", first(lambda r: f(r, 22) == 1), 17.75)
# The count sound only while counting: 0.3 s from 2 s, and briefly after objectives 1 and 3.
for t, r in stage:
    counting = 2.0 - E <= t <= 2.3 or starts[0] + 0.2 <= t <= starts[0] + 0.36 or starts[2] + 0.2 <= t <= starts[2] + 0.32
    if t < 23.0 and not counting:
        check(r[25] == "0", "the count sound plays at %.2f s" % t)
    check(r[29] == "4", "%s outcomes at %.2f s" % (r[29], t))
# The count's shown values in order: 82 a step past the target, then the target.
shown = []
for t, r in stage:
    if not shown or shown[-1] != int(r[23]):
        shown.append(int(r[23]))
want = [0] + [82 * k for k in range(1, 14)] + [1000, 1082, 1164, 1246, 1200, 1282, 1250]
check(shown[:len(want)] == want, "the count shows %s" % shown[:30])
check(all(r[25] == "1" for t, r in stage if 2.0 <= t <= 2.24), "the count sound does not play while counting")
# Texts and buttons.
check(all(r[27] == "1" for t, r in stage if 18.6 <= t < 23), "the tap on objective 2 does not select it")
check(all(r[26] == "results.submit" for t, r in stage if t < 19.5) and
      all(r[26] == "results.submit.failed" for t, r in stage if 19.6 <= t < 23), "the submit key does not turn to the failure key")
# Continue at 23 s: back to 0 in 0.25 s, the fader over every GUI, then black in 0.5 s.
close = [(t, f(r, 1), int(r[2])) for t, r in stage if t >= 23.0]
check(close and close[-1][0] >= 23.7, "the stage ends at %.2f s" % (close[-1][0] if close else 0))
for t, fader, depth in close:
    if t <= 23.24:
        check(depth == 0 and fader <= 0.7 * (1 - (t - 23.0) / 0.25) + 0.06, "closing: fader %s depth %s at %.2f s" % (fader, depth, t))
    if t >= 23.3:
        check(depth == -1000, "the fader is not back over every GUI at %.2f s" % t)
check(any(fader == 0 for t, fader, depth in close), "the fader does not return to 0")
check(any(fader == 1 for t, fader, depth in close), "the fader does not reach black")
# The second stage: the restarted reveal counts from 0, never past 400.
after = [(t, int(r[23])) for t, r in second if t > 11.01]
check(after and all(s == 0 for t, s in after if t < 12.98) and max(s for t, s in after) < 400 + 82,
      "the second result's count: %s" % sorted(set(s for t, s in after))[:12])
check(all(r[29] == "4" for t, r in second), "the second stage holds more than four outcomes")
for why in bad[:20]:
    print(why)
sys.exit(1 if bad else 0)
PY
# The sounds: stamps (3150 Hz) at 0.6 s + 3.5, 4.75, 6; met (1320 Hz) at
# + 10.5 and 14; failed (620 Hz) at + 12.25 and 15.75, within 0.12 s; the
# count (1000 Hz, a 0.1 s clip) through the whole first count and silent after.
python3 - "$here/game_audio.py" "$work/default/audio.wav" <<'PY' || fail "the results screen's sounds"
import subprocess, sys
def run(*args):
    return subprocess.check_output([sys.executable, sys.argv[1], sys.argv[2]] + list(args), text=True).split()
def bursts(hz, until):
    return [t for t in map(float, run("bursts", hz, "0.1", "0.5")) if t < until]
bad = []
for hz, want in (("3150", (4.1, 5.35, 6.6)), ("1320", (11.1, 14.6)), ("620", (12.85, 16.35))):
    got = bursts(hz, 18.0)
    if len(got) != len(want) or any(not (w <= g <= w + 0.12) for g, w in zip(got, want)):
        bad.append("%s Hz at %s, want %s" % (hz, got, want))
levels = [float(run("level", "1000", "%.2f" % (2.62 + 0.02 * i), "%.2f" % (2.64 + 0.02 * i))[0]) for i in range(11)]
if min(levels) < 0.15:
    bad.append("the count sound does not loop through the count: %s" % levels)
quiet = float(run("level", "1000", "3.0", "4.0")[0])
if quiet > 0.01:
    bad.append("the count sound goes on after the count: %s" % quiet)
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
# Frames (each the capture of the frame before its number's): 125 (1.88 s
# after the raise) the title alone; 150 the dimmed title under the frame;
# 250 the table's headings and first value; 1000 the objectives' badges and
# the buttons; 1025 the failure text in place of "Submit score".
python3 - "$here/../Classes" "$work/default/frames" <<'PY' || fail "the results screen's frames"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
images = {}
def at(n, x, y):
    if n not in images:
        images[n] = read_rgba("%s/frame-%05d.png" % (sys.argv[2], n))
    return tuple(images[n][2][y][x * 4:x * 4 + 3])
near = lambda a, b, s=14: all(abs(p - q) <= s for p, q in zip(a, b))
gold = lambda c: c[0] > 180 and c[1] > 130 and c[2] < 110
light = lambda n, boxes: sum(sum(at(n, x, y)) for x0, x1, y0, y1 in boxes for y in range(y0, y1, 4) for x in range(x0, x1, 4))
bad = []
if gold(at(125, 138, 320)) or not gold(at(150, 138, 320)):
    bad.append("the frame's edge: %s at 1.88 s, %s at 2.38 s" % (at(125, 138, 320), at(150, 138, 320)))
outside = [(0, 120, 0, 640), (840, 960, 100, 640)]
ratio = light(150, outside) / float(max(1, light(125, outside)))
if not 0.2 <= ratio <= 0.42:
    bad.append("the game beside the frame is at %.2f of its light" % ratio)
headings = sum(1 for y in range(280, 300) for x in range(260, 330) if gold(at(250, x, y)))
value = sum(1 for y in range(350, 390) for x in range(280, 310) if gold(at(250, x, y)))
if headings < 20 or value < 20:
    bad.append("frame 250 lacks the table: %d heading and %d value samples" % (headings, value))
badges = [at(1000, 248 + 155 * i, 282) for i in range(4)]
green = lambda c: c[1] > 120 and c[0] < 90
red = lambda c: c[0] > 140 and c[1] < 80
if not (green(badges[0]) and red(badges[1]) and green(badges[2]) and red(badges[3])):
    bad.append("the badges at frame 1000: %s" % badges)
if not near(at(1000, 175, 532), (70, 140, 60)):
    bad.append("frame 1000 lacks the Continue button: %s" % (at(1000, 175, 532),))
changed = sum(1 for y in range(515, 550, 2) for x in range(395, 565, 2)
              if max(abs(p - q) for p, q in zip(at(1000, x, y), at(1025, x, y))) > 60)
if changed < 40:
    bad.append("the Submit button's text does not change: %d samples" % changed)
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY

# ---- The local kit: Submit twice, the leaderboard, a late answer ----
taps "1006 480 532" "1056 480 532" "1106 700 532" >"$work/local.input"
run_player results --frame-time 0.02 --frames 1260 --input "$work/local.input" --game-service local
[ "$status" -eq 0 ] || fail "local kit: exit $status"
no_exception "local kit"
social=$(grep -aE "^(User authenticated|Leaderboard screen|  [0-9]+\. )" <<<"$output")
wanted=$(printf '%s\n' "User authenticated (>iOS5)" "Leaderboard screen (default): 2 scores" \
  "  1. L:0001 game.levelScore 1000" "  2. L:0001 game.levelScore 1000")
[ "$social" = "$wanted" ] || fail "the local kit's lines: $social"
expect_rows <<'ROWS'
probe late answer's screen destroyed=True|the late answer reaches a destroyed screen
probe a later answer arrives in stage=2|the screen's answer arrives after the reload
probe submit key of the destroyed screen=probe.marker|the late answer changes nothing on the destroyed screen
probe done=True|the local kit's probe ran to its end
ROWS
grep -qF "|Score sent!|" <<<"|$(texts "after the submit")" || fail "Submit does not show the success text"
rows | awk '$1 >= 19.6 && $1 < 22.5 && $28 != "results.submit.done" { bad = 1 } END { exit bad }' ||
  fail "with the local kit the submit key is not the success key"

[ "$failures" -eq 0 ] || exit 1
echo "ok   results screen"
