#!/usr/bin/env bash
# The demo's first level drawn by the player on the ES 2.0 and on the ES 1.1
# device: frame 3 matches its golden PNG by decoded pixels with one and with
# four llvmpipe threads, the sky shows above the horizon, the faces the lamp
# lights fade with the distance from it, the
# cubes' faces take several shades, the frame is opaque, and no run raises a GL error.
# With OVANA_REWRITE_GOLDENS set the frame is written over the golden.
# Usage: player-golden-frame.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# capture <device> <threads>: frame 3 of a run on the device.
capture() {
  local out="$work/$1-threads$2"
  mkdir -p "$out"
  local status=0
  # MESA_DEBUG makes the driver print every GL error it raises.
  # Frames of 0.02 s on the engine's clock: the demo's falling bodies stand
  # where three fixed steps put them, however long the frames take.
  MESA_DEBUG=1 LP_NUM_THREADS=$2 "$player" --data "$demo" --frames 3 --frame-time 0.02 --capture "$out/frames" --gfx "$1" \
    --log "$out/player.log" >"$out/console.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1, $2 threads: player exits $status"
  [ -f "$out/frames/frame-00003.png" ] || fail "$1, $2 threads: no frame 3"
  if grep -h "GL_INVALID\|GL_OUT_OF_MEMORY\|User error" "$out/console.txt" "$out/player.log"; then
    fail "$1, $2 threads: the run raised GL errors"
  fi
}

# check <device> <golden>: both thread counts match each other and the golden.
check() {
  local device=$1 golden=$2
  capture "$device" 1
  capture "$device" 4
  local frame1=$work/$device-threads1/frames/frame-00003.png
  local frame4=$work/$device-threads4/frames/frame-00003.png
  if [ -n "${OVANA_REWRITE_GOLDENS:-}" ] && [ -f "$frame1" ]; then
    cp "$frame1" "$golden"
    echo "rewrote $golden"
  fi
  python3 - "$here" "$golden" "$frame1" "$frame4" <<'PY' || fail "$device pixels"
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
translucent = sum(1 for row in rows for a in row[3::4] if a != 255)
if translucent:
    print("%d pixels of frame 3 are not opaque" % translucent)
    ok = False
# The sky above the horizon: the material's gradient from the haze at the
# horizon (176, 204, 232) to the deep blue overhead (52, 96, 184), paler
# further down (the sky textures of the data builder's demo sky).
horizon, zenith = (176, 204, 232), (52, 96, 184)
def sky_pixel(x, y):
    return tuple(rows[y][x * 4:x * 4 + 3])
for x, y in [(620, 2), (630, 60), (600, 150), (20, 160), (100, 190), (560, 200)]:
    pixel = sky_pixel(x, y)
    if any(not min(h, z) <= p <= max(h, z) for p, h, z in zip(pixel, horizon, zenith)):
        print("pixel", (x, y), pixel, "is not the sky's")
        ok = False
if not sky_pixel(620, 2)[0] < sky_pixel(600, 150)[0] < sky_pixel(560, 200)[0]:
    print("the sky does not pale towards the horizon")
    ok = False
# The lamp above the diffuse cubes: on the left cube's face towards it the
# light fades going down, away from the lamp (the sun lights the flat face
# evenly, so the change is the lamp's falloff).
def brightness(x, y):
    return sum(rows[y][x * 4:x * 4 + 3])
for x, top, bottom in [(222, 70, 130), (430, 94, 130)]:
    line = [brightness(x, y) for y in range(top, bottom + 1, 6)]
    if any(b > a for a, b in zip(line, line[1:])) or line[0] - line[-1] < 8:
        print("the lit face at x %d does not fade away from the lamp:" % x, line)
        ok = False
background = rows[0][0:4]
shades = set(rows[y][x * 4:x * 4 + 4] for y in range(0, height, 4) for x in range(0, width, 4))
shades.discard(background)
if len(shades) < 3:
    print("the cubes show %d shades; lit and unlit faces should differ" % len(shades))
    ok = False
sys.exit(0 if ok else 1)
PY
}

# The ES 2.0 device draws the forward path; the ES 1.1 device has no
# forward capability, so the same level draws vertex-lit there.
check gles2 "$here/golden/demo-first-level-frame3.png"
check gles1 "$here/golden/demo-first-level-gles1-frame3.png"

[ "$failures" -eq 0 ] || exit 1
echo "ok   golden frame"
