#!/usr/bin/env bash
# The demo's first level drawn by the player: frame 3 matches the golden PNG
# by decoded pixels with one and with four llvmpipe threads, the corner shows
# the main camera's background, the cubes' faces take several shades, and
# the runs raise no GL error.
# With OVANA_REWRITE_GOLDENS set the frame is written over the golden.
# Usage: player-golden-frame.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
here=$(cd "$(dirname "$0")" && pwd)
golden=$here/golden/demo-first-level-frame3.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# capture <threads>: frame 3 of a run on the ES 2.0 device.
capture() {
  local out="$work/threads$1"
  mkdir -p "$out"
  local status=0
  # MESA_DEBUG makes the driver print every GL error it raises.
  MESA_DEBUG=1 LP_NUM_THREADS=$1 "$player" --data "$demo" --frames 3 --capture "$out/frames" --gfx gles2 \
    --log "$out/player.log" >"$out/console.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1 threads: player exits $status"
  [ -f "$out/frames/frame-00003.png" ] || fail "$1 threads: no frame 3"
  if grep -h "GL_INVALID\|GL_OUT_OF_MEMORY\|User error" "$out/console.txt" "$out/player.log"; then
    fail "$1 threads: the run raised GL errors"
  fi
}

capture 1
capture 4
frame1=$work/threads1/frames/frame-00003.png
frame4=$work/threads4/frames/frame-00003.png
if [ -n "${OVANA_REWRITE_GOLDENS:-}" ] && [ -f "$frame1" ]; then
  cp "$frame1" "$golden"
  echo "rewrote $golden"
fi

python3 - "$here" "$golden" "$frame1" "$frame4" <<'PY' || fail "pixels"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
golden = read_rgba(sys.argv[2])
one = read_rgba(sys.argv[3])
four = read_rgba(sys.argv[4])
ok = True
if one != four:
    print("one and four threads give different pixels")
    ok = False
if one != golden:
    width, height, rows = one
    differing = sum(1 for y in range(height) for x in range(width)
                    if rows[y][x * 4:x * 4 + 4] != golden[2][y][x * 4:x * 4 + 4])
    print("frame 3 differs from the golden in %d pixels" % differing)
    ok = False
width, height, rows = one
corner = tuple(rows[0][0:3])
if corner != (49, 77, 121):
    print("corner pixel", corner)
    ok = False
background = rows[0][0:4]
shades = set(rows[y][x * 4:x * 4 + 4] for y in range(0, height, 4) for x in range(0, width, 4))
shades.discard(background)
if len(shades) < 3:
    print("the cubes show %d shades; lit and unlit faces should differ" % len(shades))
    ok = False
sys.exit(0 if ok else 1)
PY

[ "$failures" -eq 0 ] || exit 1
echo "ok   golden frame"
