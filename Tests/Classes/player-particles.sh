#!/usr/bin/env bash
# The first level's particles in the player's frame: frame 90 of frames of
# 1/60 s on the ES 2.0 device matches its golden PNG in RGB, alike with one
# and four llvmpipe threads and with no job worker and four; the ES 1.1
# device draws them too, as its own golden; a copy of the demo whose
# particle renderers are stored switched off draws a frame that differs on
# both sides, where "Particles" and "Sparks" play; copies whose colour, size
# or texture-sheet module is stored switched off each draw a frame unlike
# the golden; every frame is opaque and no run raises a GL error.
# With OVANA_REWRITE_GOLDENS set the frames are written over the goldens.
# Usage: player-particles.sh <ovana-player> <ovana-databuilder> <demo Data folder>
set -u
player=$1
builder=$2
demo=$3
here=$(cd "$(dirname "$0")" && pwd)
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# capture <name> <Data folder> <device> <threads> <workers>: frame 90 into <name>.
capture() {
  local out="$work/$1"
  mkdir -p "$out"
  local status=0
  # MESA_DEBUG makes the driver print every GL error it raises; frames of
  # 1/60 s on the engine's clock put every particle where 90 frames put it.
  MESA_DEBUG=1 LP_NUM_THREADS=$4 "$player" --data "$2" --frames 90 --frame-time 0.0166667 --job-workers "$5" \
    --gfx "$3" --capture "$out/frames" --log "$out/player.log" >"$out/console.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1: player exits $status"
  [ -f "$out/frames/frame-00090.png" ] || fail "$1: no frame 90"
  if grep -h "GL_INVALID\|GL_OUT_OF_MEMORY\|User error" "$out/console.txt" "$out/player.log"; then
    fail "$1: the run raised GL errors"
  fi
}
frame() { echo "$work/$1/frames/frame-00090.png"; }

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

for run in "gles2 1 0" "gles2 4 0" "gles2 1 4" "gles2 4 4" "gles1 1 0" "gles1 4 4"; do
  set -- $run
  capture "$1-threads$2-workers$3" "$demo" "$1" "$2" "$3"
done
capture gles2-off "$work/off/Data" gles2 1 0
capture gles1-off "$work/off/Data" gles1 1 0
for module in $looks; do
  capture "gles2-no-$module" "$work/no-$module/Data" gles2 1 0
done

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

[ "$failures" -eq 0 ] || exit 1
echo "ok   particles"
