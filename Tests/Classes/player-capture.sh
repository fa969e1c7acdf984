#!/usr/bin/env bash
# The player on the OpenGL ES 2.0 and the OpenGL ES 1.1 device: its log names
# the device, the renderer and the version, --capture writes every n-th frame
# as an opaque PNG of the screen's size with the sky in its
# top corners, and a folder it cannot make ends the player with 1 and a message.
# Usage: player-capture.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# capture_run <--gfx name> <device line> <version line>: 30 frames, every
# tenth written, each with the main camera's background in its top corners.
capture_run() {
  local gfx=$1 device_line=$2 version_line=$3 out="$work/$1"
  mkdir -p "$out"
  local status=0
  "$player" --data "$demo" --frames 30 --capture "$out/d" --capture-every 10 --gfx "$gfx" --log "$out/player.log" \
    >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$gfx: capture run exits $status"
  grep -qx "$device_line" "$out/player.log" || fail "$gfx: no device line"
  grep -qx "Renderer: llvmpipe (LLVM 15.0.6, 256 bits)" "$out/player.log" || fail "$gfx: no renderer line"
  grep -qx "$version_line" "$out/player.log" || fail "$gfx: no version line"
  local frames
  frames=$(ls "$out/d" 2>/dev/null | tr '\n' ' ')
  [ "$frames" = "frame-00010.png frame-00020.png frame-00030.png " ] || fail "$gfx: frames written: '$frames'"
  for frame in "$out"/d/frame-*.png; do
    check_frame "$frame" || fail "$gfx: pixels of $(basename "$frame")"
  done
}

check_frame() {
  python3 - "$here" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
assert (width, height) == (640, 480), (width, height)
# The level's meshes fill the middle and the ground the bottom (the
# golden-frame test checks them); the top corners show the sky overhead,
# opaque, between the deep blue and the horizon's haze.
for x in (0, width - 1):
    pixel = tuple(rows[0][x * 4:x * 4 + 4])
    assert pixel[3] == 255 and 52 <= pixel[0] <= 176 and 96 <= pixel[1] <= 204 and 184 <= pixel[2] <= 232, (x, pixel)
PY
}

capture_run gles2 "Creating OpenGLES2.0 graphics device" "Version:  OpenGL ES 3.2 Mesa 22.3.6"
capture_run gles1 "Creating OpenGLES1.x graphics device" "Version:  OpenGL ES-CM 1.1 Mesa 22.3.6"

# A file where the folder's parent should be: no one can make the folder.
touch "$work/plain-file"
status=0
message=$("$player" --data "$demo" --frames 3 --capture "$work/plain-file/frames" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "unwritable capture folder exits $status"
case "$message" in *"capture folder"*) ;; *) fail "unwritable capture folder message: '$message'" ;; esac

status=0
message=$("$player" --data "$demo" --frames 3 --gfx vulkan 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "unknown device exits $status"
case "$message" in *"unknown graphics device 'vulkan'"*) ;; *) fail "unknown device message: '$message'" ;; esac

[ "$failures" -eq 0 ] || exit 1
echo "ok   capture"
