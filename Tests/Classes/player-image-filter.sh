#!/usr/bin/env bash
# Script image filters in the player: the demo's first level, without its
# GUI (drawn after the cameras, so never filtered), once plain, once with an
# "OnRenderImage" behaviour on the main camera that inverts the frame
# through Graphics.Blit, and once with the same filter marked
# "ImageEffectOpaque". Frame 3 of the filtered run is the exact inverse of
# the plain one in every colour channel, with alpha kept. In the after-opaque
# run the opaque objects and the background are inverted and the additive
# glass cube and the light's halo are added over the inverted image
# afterwards: where they show, the pixel is brighter than the inverse, by
# twice the light they add (even where nothing clips), and nowhere darker.
# The level's particle renderers are switched off: their particles blend
# by alpha, which adds no light the after-opaque check could separate.
# Both hold on the ES 2.0 device (through the filter's program) and on the
# ES 1.1 device (through its texture stages), with one and with four
# llvmpipe threads; neither the filters nor the ES 2.0 driver reports an
# error.
# Usage: player-image-filter.sh <ovana-player> <ovana-databuilder> <demo Data folder> <ImageFilterScripts.dll>
set -u
player=$1
builder=$2
demo=$3
filters=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# folder <name> <builder options...>: a variant of the demo folder (the
# player wants it called "Data").
folder() {
  local out="$work/$1/Data"
  shift
  mkdir -p "$out/Managed"
  cp "$demo"/Managed/*.dll "$filters" "$out/Managed/"
  "$builder" "$@" "$out" >"$out/../builder.txt" 2>&1 || fail "the builder refuses $*"
}

# capture <folder> <device> <threads>: frame 3 of a run.
capture() {
  local out="$work/$1-$2-threads$3"
  mkdir -p "$out"
  local status=0
  # MESA_DEBUG makes the driver print every GL error it raises.
  # Frames of 0.02 s on the engine's clock: the demo's falling bodies stand
  # in the same place in every run.
  MESA_DEBUG=1 LP_NUM_THREADS=$3 "$player" --data "$work/$1/Data" --frames 3 --frame-time 0.02 --capture "$out/frames" --gfx "$2" \
    --log "$out/player.log" >"$out/console.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1, $2, $3 threads: player exits $status"
  [ -f "$out/frames/frame-00003.png" ] || fail "$1, $2, $3 threads: no frame 3"
  if grep -h "Exception\|image filters\|Graphics.Blit\|BlitCopy" "$out/console.txt" "$out/player.log"; then
    fail "$1, $2, $3 threads: the filter reported an error"
  fi
  # The ES 1.1 device still makes one call its context does not offer.
  if [ "$2" = gles2 ] && grep -h "GL_INVALID\|GL_OUT_OF_MEMORY" "$out/console.txt" "$out/player.log"; then
    fail "$1, $2, $3 threads: the run raised GL errors"
  fi
}

folder plain --without-gui --particle-renderers-off
folder inverted --without-gui --particle-renderers-off --camera-script ImageFilterScripts.dll InvertImage
folder opaque --without-gui --particle-renderers-off --camera-script ImageFilterScripts.dll InvertOpaqueImage
for run in "gles2 1" "gles2 4" "gles1 1" "gles1 4"; do
  set -- $run
  capture plain "$1" "$2"
  capture inverted "$1" "$2"
  capture opaque "$1" "$2"
  python3 - "$here" "$work/plain-$1-threads$2/frames/frame-00003.png" \
    "$work/inverted-$1-threads$2/frames/frame-00003.png" <<'PY' || fail "$1, $2 threads: pixels"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, plain = read_rgba(sys.argv[2])
filtered_width, filtered_height, inverted = read_rgba(sys.argv[3])
assert (filtered_width, filtered_height) == (width, height), (filtered_width, filtered_height)
wrong = 0
for y in range(height):
    p, q = plain[y], inverted[y]
    for x in range(0, width * 4, 4):
        if q[x:x + 3] != bytes(255 - c for c in p[x:x + 3]) or q[x + 3] != p[x + 3]:
            if wrong < 5:
                print("pixel", x // 4, y, "plain", tuple(p[x:x + 4]), "filtered", tuple(q[x:x + 4]))
            wrong += 1
if wrong:
    print("%d of %d pixels are not the inverse" % (wrong, width * height))
    sys.exit(1)
# The scene is there: more than the background shows.
shades = set(bytes(plain[y][x:x + 4]) for y in range(0, height, 8) for x in range(0, width * 4, 32))
assert len(shades) > 3, len(shades)
PY
  python3 - "$here" "$work/plain-$1-threads$2/frames/frame-00003.png" \
    "$work/opaque-$1-threads$2/frames/frame-00003.png" <<'PY' || fail "$1, $2 threads: after-opaque pixels"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, plain = read_rgba(sys.argv[2])
filtered_width, filtered_height, opaque = read_rgba(sys.argv[3])
assert (filtered_width, filtered_height) == (width, height), (filtered_width, filtered_height)
# Plain: a + d; after-opaque: (255 - a) + d, where a is the opaque image and
# d the light the transparent objects add (each sum clipped at 255). A
# filter run after the whole camera would give 255 - (a + d) everywhere.
inverse = added = wrong = 0
for y in range(height):
    p, q = plain[y], opaque[y]
    for x in range(0, width * 4, 4):
        inverted = [255 - c for c in p[x:x + 3]]
        shown = list(q[x:x + 3])
        if q[x + 3] != p[x + 3]:
            bad = True
        elif shown == inverted:
            inverse += 1
            continue
        else:
            bad = any(s < i or (s != i and s < 255 and c < 255 and (s + c - 255) % 2)
                      for s, i, c in zip(shown, inverted, p[x:x + 3]))
        if bad:
            if wrong < 5:
                print("pixel", x // 4, y, "plain", tuple(p[x:x + 4]), "after-opaque", tuple(q[x:x + 4]))
            wrong += 1
        else:
            added += 1
if wrong:
    print("%d of %d pixels are neither the inverse nor the inverse with light added" % (wrong, width * height))
    sys.exit(1)
# Most of the frame is opaque and inverted; the glass cube covers a good part of the rest.
assert inverse > width * height // 2, inverse
assert added > width * height // 50, added
PY
done

[ "$failures" -eq 0 ] || exit 1
echo "ok   image filters"
