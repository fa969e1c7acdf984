#!/usr/bin/env bash
# The first level's particles in the player's frame: frame 90 of frames of
# 1/60 s on the ES 2.0 device matches its golden PNG in RGB, alike with one
# and four llvmpipe threads and with no job worker and four; the ES 1.1
# device draws them too, as its own golden; a copy of the demo whose
# particle renderers are stored switched off draws a frame that differs on
# both sides, where "Particles" and "Sparks" play; copies whose colour, size
# or texture-sheet module is stored switched off each draw a frame unlike
# the golden; every frame is opaque and no run raises a GL error. "Smoke"
# is prewarmed: already in frame 1, switching its renderer off changes
# about as many pixels as in frame 90. The external forces of "Particles"
# find no force zone: the copy without them draws the golden's frame 90.
# Frame 150 of the same ES 2.0 runs matches its own golden, when "Debris"
# has bounced off the ground and "Fountain" splashes where its drops land:
# the copy whose "Debris" has no collision module, and the one whose
# "Fountain" has no sub-emitter module, each draw a frame unlike it.
# The legacy particles of "Legacy" bounce off "Demo Ground" (the log holds
# its script's collision line) and are switched off at frame 60: frame 120
# of the same ES 2.0 runs matches its own golden; the copy whose legacy
# renderer is stored switched off draws frame 120 unlike it and frame 240
# (every legacy particle dead) exactly like the runs; a copy whose camera
# script switches the emitter off in Start draws frames 60 and 120 exactly
# as that copy does.
# With OVANA_REWRITE_GOLDENS set the frames are written over the goldens.
# Usage: player-particles.sh <ovana-player> <ovana-databuilder> <demo Data folder> <test script image>
set -u
player=$1
builder=$2
demo=$3
scripts=$4
here=$(cd "$(dirname "$0")" && pwd)
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# capture <name> <Data folder> <device> <threads> <workers> [frames] [every]:
# the last of the frames (90 unless given), or every <every>-th, into <name>.
capture() {
  local out="$work/$1"
  local frames=${6:-90}
  local every=${7:-0}
  mkdir -p "$out"
  local status=0
  # MESA_DEBUG makes the driver print every GL error it raises; frames of
  # 1/60 s on the engine's clock put every particle where 90 frames put it.
  MESA_DEBUG=1 LP_NUM_THREADS=$4 "$player" --data "$2" --frames "$frames" --frame-time 0.0166667 --job-workers "$5" \
    --gfx "$3" --capture "$out/frames" --capture-every "$every" --log "$out/player.log" >"$out/console.txt" 2>&1 ||
    status=$?
  [ "$status" -eq 0 ] || fail "$1: player exits $status"
  [ -f "$(frame "$1" "$frames")" ] || fail "$1: no frame $frames"
  if grep -h "GL_INVALID\|GL_OUT_OF_MEMORY\|User error" "$out/console.txt" "$out/player.log"; then
    fail "$1: the run raised GL errors"
  fi
}
frame() { printf '%s/%s/frames/frame-%05d.png\n' "$work" "$1" "${2:-90}"; }

# match_golden_in_every_run <frame> <golden>: that frame of every ES 2.0
# run has the golden's RGB and is opaque (the threads and workers must not
# show); with OVANA_REWRITE_GOLDENS set the first run's frame is written
# over the golden first.
match_golden_in_every_run() {
  local at=$1 golden=$2
  if [ -n "${OVANA_REWRITE_GOLDENS:-}" ] && [ -f "$(frame gles2-threads1-workers0 "$at")" ]; then
    cp "$(frame gles2-threads1-workers0 "$at")" "$golden"
    echo "rewrote $golden"
  fi
  local frames=() run
  for run in gles2-threads1-workers0 gles2-threads4-workers0 gles2-threads1-workers4 gles2-threads4-workers4; do
    frames+=("$(frame "$run" "$at")")
  done
  python3 - "$here" "$golden" "${frames[@]}" <<'PY' || fail "frame $at pixels"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
golden = read_rgba(sys.argv[2])
ok = True
for path in sys.argv[3:]:
    width, height, rows = read_rgba(path)
    differing = sum(1 for y in range(height) for x in range(width)
                    if rows[y][x * 4:x * 4 + 3] != golden[2][y][x * 4:x * 4 + 3])
    translucent = sum(1 for row in rows for a in row[3::4] if a != 255)
    if differing or translucent:
        print("%s: %d pixels differ from the golden, %d are not opaque" % (path, differing, translucent))
        ok = False
sys.exit(0 if ok else 1)
PY
}

# The copy whose particle renderers are switched off.
mkdir -p "$work/off/Data/Managed"
cp "$demo"/Managed/*.dll "$work/off/Data/Managed/"
"$builder" --particle-renderers-off "$work/off/Data" >"$work/off/builder.txt" 2>&1 ||
  { echo "FAIL the builder refuses --particle-renderers-off"; cat "$work/off/builder.txt"; exit 1; }

# The copies each without one of the modules that change how particles look.
looks="ColorModule SizeModule UVModule"
for module in $looks; do
  mkdir -p "$work/no-$module/Data/Managed"
  cp "$demo"/Managed/*.dll "$work/no-$module/Data/Managed/"
  "$builder" --particle-module-off "$module" "$work/no-$module/Data" >"$work/no-$module/builder.txt" 2>&1 ||
    { echo "FAIL the builder refuses --particle-module-off $module"; cat "$work/no-$module/builder.txt"; exit 1; }
done

# The copies without the renderer of "Smoke" and without the external forces.
build_copy() {
  mkdir -p "$work/$1/Data/Managed"
  cp "$demo"/Managed/*.dll "$work/$1/Data/Managed/"
  "$builder" "$2" "$3" "$work/$1/Data" >"$work/$1/builder.txt" 2>&1 ||
    { echo "FAIL the builder refuses $2 $3"; cat "$work/$1/builder.txt"; exit 1; }
}
build_copy no-smoke --particle-renderer-off Smoke
build_copy no-forces --particle-module-off ExternalForcesModule

# The copies whose "Debris" does not collide and whose "Fountain" does not splash.
build_copy_in() {
  mkdir -p "$work/$1/Data/Managed"
  cp "$demo"/Managed/*.dll "$work/$1/Data/Managed/"
  "$builder" --particle-module-off-in "$2" "$3" "$work/$1/Data" >"$work/$1/builder.txt" 2>&1 ||
    { echo "FAIL the builder refuses --particle-module-off-in $2 $3"; cat "$work/$1/builder.txt"; exit 1; }
}
build_copy_in no-debris-collision Debris CollisionModule
build_copy_in no-fountain-splash Fountain SubModule

# The copy without the legacy particles' renderer, and the one whose camera
# script switches their emitter off in Start.
build_copy no-legacy --particle-renderer-off Legacy
mkdir -p "$work/legacy-off-in-start/Data/Managed"
cp "$demo"/Managed/*.dll "$scripts" "$work/legacy-off-in-start/Data/Managed/"
"$builder" --camera-script "$(basename "$scripts")" LegacyEmitOffInStart "$work/legacy-off-in-start/Data" \
  >"$work/legacy-off-in-start/builder.txt" 2>&1 ||
  { echo "FAIL the builder refuses the camera script"; cat "$work/legacy-off-in-start/builder.txt"; exit 1; }

# The ES 2.0 runs go on to frame 240, writing every 30th frame.
for run in "gles2 1 0" "gles2 4 0" "gles2 1 4" "gles2 4 4"; do
  set -- $run
  capture "$1-threads$2-workers$3" "$demo" "$1" "$2" "$3" 240 30
done
capture gles2-no-legacy "$work/no-legacy/Data" gles2 1 0 240 60
capture gles2-legacy-off-in-start "$work/legacy-off-in-start/Data" gles2 1 0 120 60
for run in "gles1 1 0" "gles1 4 4"; do
  set -- $run
  capture "$1-threads$2-workers$3" "$demo" "$1" "$2" "$3"
done
capture gles2-off "$work/off/Data" gles2 1 0
capture gles2-no-debris-collision "$work/no-debris-collision/Data" gles2 1 0 150
capture gles2-no-fountain-splash "$work/no-fountain-splash/Data" gles2 1 0 150
capture gles1-off "$work/off/Data" gles1 1 0
for module in $looks; do
  capture "gles2-no-$module" "$work/no-$module/Data" gles2 1 0
done
capture gles2-first "$demo" gles2 1 0 1
capture gles2-no-smoke-first "$work/no-smoke/Data" gles2 1 0 1
capture gles2-no-smoke "$work/no-smoke/Data" gles2 1 0
capture gles2-no-forces "$work/no-forces/Data" gles2 1 0

# check <device> <golden> <runs...>: every run the same RGB, the golden's,
# opaque, and unlike the run without particle renderers on both sides.
check() {
  local device=$1 golden=$2
  shift 2
  if [ -n "${OVANA_REWRITE_GOLDENS:-}" ] && [ -f "$(frame "$1")" ]; then
    cp "$(frame "$1")" "$golden"
    echo "rewrote $golden"
  fi
  local frames=()
  for run in "$@"; do frames+=("$(frame "$run")"); done
  python3 - "$here" "$golden" "$(frame "$device-off")" "${frames[@]}" <<'PY' || fail "$device pixels"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
golden = read_rgba(sys.argv[2])
off = read_rgba(sys.argv[3])
runs = [read_rgba(path) for path in sys.argv[4:]]
def rgb(image):
    width, height, rows = image
    return [bytes(row[x] for x in range(len(row)) if x % 4 != 3) for row in rows]
ok = True
for image, path in zip(runs, sys.argv[4:]):
    if rgb(image) != rgb(golden):
        width, height, rows = image
        differing = sum(1 for y in range(height) for x in range(width)
                        if rows[y][x * 4:x * 4 + 3] != golden[2][y][x * 4:x * 4 + 3])
        print("%s differs from the golden in %d pixels" % (path, differing))
        ok = False
    translucent = sum(1 for row in image[2] for a in row[3::4] if a != 255)
    if translucent:
        print("%d pixels of %s are not opaque" % (translucent, path))
        ok = False
width, height, rows = runs[0]
changed = [(x, y) for y in range(height) for x in range(width)
           if rows[y][x * 4:x * 4 + 3] != off[2][y][x * 4:x * 4 + 3]]
left = sum(1 for x, y in changed if x < width // 2)
right = len(changed) - left
# "Particles" play on the camera's left, "Sparks" on its right.
if left < 200 or right < 100:
    print("the particle renderers change %d pixels on the left and %d on the right" % (left, right))
    ok = False
sys.exit(0 if ok else 1)
PY
}

check gles2 "$here/golden/demo-particles-frame90.png" \
  gles2-threads1-workers0 gles2-threads4-workers0 gles2-threads1-workers4 gles2-threads4-workers4
check gles1 "$here/golden/demo-particles-gles1-frame90.png" gles1-threads1-workers0 gles1-threads4-workers4

# Each module switched off changes what its particles look like.
for module in $looks; do
  python3 - "$here" "$here/golden/demo-particles-frame90.png" "$(frame "gles2-no-$module")" "$module" <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
golden = read_rgba(sys.argv[2])
width, height, rows = read_rgba(sys.argv[3])
changed = sum(1 for y in range(height) for x in range(width)
              if rows[y][x * 4:x * 4 + 3] != golden[2][y][x * 4:x * 4 + 3])
if changed < 100:
    print("without the %s %d pixels change" % (sys.argv[4], changed))
    sys.exit(1)
PY
    fail "without the $module the frame stays the golden's"
done

# "Smoke" is full from the first frame on: without its renderer about as
# many pixels change in frame 1 as in frame 90.
python3 - "$here" "$(frame gles2-first 1)" "$(frame gles2-no-smoke-first 1)" \
  "$here/golden/demo-particles-frame90.png" "$(frame gles2-no-smoke)" <<'PY' || fail "Smoke in the first frame"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
def changed(a, b):
    width, height, rows = read_rgba(a)
    other = read_rgba(b)[2]
    return sum(1 for y in range(height) for x in range(width)
               if rows[y][x * 4:x * 4 + 3] != other[y][x * 4:x * 4 + 3])
first = changed(sys.argv[2], sys.argv[3])
later = changed(sys.argv[4], sys.argv[5])
print("without the smoke's renderer %d pixels change in frame 1, %d in frame 90" % (first, later))
sys.exit(0 if later >= 500 and 0.75 * later <= first <= 1.33 * later else 1)
PY

# No force zone exists: the external forces of "Particles" change no pixel.
python3 - "$here" "$here/golden/demo-particles-frame90.png" "$(frame gles2-no-forces)" <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
golden = read_rgba(sys.argv[2])
width, height, rows = read_rgba(sys.argv[3])
changed = sum(1 for y in range(height) for x in range(width)
              if rows[y][x * 4:x * 4 + 3] != golden[2][y][x * 4:x * 4 + 3])
if changed:
    print("without the external forces %d pixels change" % changed)
    sys.exit(1)
PY
  fail "the external forces move particles without a force zone"

# Frame 150: every ES 2.0 run the golden's RGB, opaque.
golden150="$here/golden/demo-particles-frame150.png"
match_golden_in_every_run 150 "$golden150"

# Without the debris' collision, or the fountain's splash, frame 150 changes.
for copy in no-debris-collision no-fountain-splash; do
  python3 - "$here" "$golden150" "$(frame "gles2-$copy" 150)" "$copy" <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
golden = read_rgba(sys.argv[2])
width, height, rows = read_rgba(sys.argv[3])
changed = sum(1 for y in range(height) for x in range(width)
              if rows[y][x * 4:x * 4 + 3] != golden[2][y][x * 4:x * 4 + 3])
print("%s: %d pixels change in frame 150" % (sys.argv[4], changed))
sys.exit(0 if changed >= 50 else 1)
PY
    fail "the $copy copy draws the golden's frame 150"
done

# The legacy particles: their collisions in the log, frame 120 the
# golden's in every ES 2.0 run, opaque.
grep -q "^DemoLegacyParticles: OnParticleCollision Demo Ground$" "$work/gles2-threads1-workers0/player.log" ||
  fail "no legacy particle collision with Demo Ground in the log"
grep -q "^LegacyEmitOffInStart: emit off$" "$work/gles2-legacy-off-in-start/player.log" ||
  fail "the camera script did not switch the legacy emitter off"
golden120="$here/golden/demo-particles-frame120.png"
match_golden_in_every_run 120 "$golden120"

# changed <a> <b>: the pixels whose RGB differs.
changed() {
  python3 - "$here" "$1" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
other = read_rgba(sys.argv[3])[2]
print(sum(1 for y in range(height) for x in range(width) if rows[y][x * 4:x * 4 + 3] != other[y][x * 4:x * 4 + 3]))
PY
}
# Without the legacy renderer frame 120 changes; by frame 240 every legacy
# particle is dead and nothing does.
n=$(changed "$golden120" "$(frame gles2-no-legacy 120)")
echo "without the legacy renderer $n pixels change in frame 120"
[ "$n" -ge 100 ] || fail "the legacy renderer draws nothing in frame 120"
n=$(changed "$(frame gles2-threads1-workers0 240)" "$(frame gles2-no-legacy 240)")
[ "$n" -eq 0 ] || fail "without the legacy renderer $n pixels change in frame 240"
# Switched off in Start, the emitter draws no particle: the frames are those
# of the copy without its renderer.
for at in 60 120; do
  n=$(changed "$(frame gles2-legacy-off-in-start "$at")" "$(frame gles2-no-legacy "$at")")
  [ "$n" -eq 0 ] || fail "the emitter switched off in Start changes $n pixels of frame $at"
done

[ "$failures" -eq 0 ] || exit 1
echo "ok   particles"
