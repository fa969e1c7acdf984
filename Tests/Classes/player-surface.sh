#!/usr/bin/env bash
# The main surface, the screen and the orientation through the player: the
# lower-resolution target stretched onto a retina surface (scripts see the
# target's size, the frames have the surface's); anti-aliasing 8 draws with
# 4 samples from the first present after the first level, alike on 1 and 8
# llvmpipe threads and as its golden frame; "targetGlesGraphics" choosing the
# API or failing the start; automatic rotation following a turn of the
# device; a damaged launch image; a bad --screen refused by name.
# With OVANA_REWRITE_GOLDENS set the multisampled frame is written over its golden.
# Usage: player-surface.sh <ovana-player> <ovana-databuilder> <demo Data folder> <AppShellScripts.dll>
set -u
player=$1
builder=$2
demo=$3
probe=$4
here=$(cd "$(dirname "$0")" && pwd)
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
failures=0
output=""
status=0
fail() {
  echo "FAIL $1"
  echo "$output" | grep -v "^ *$\|(Filename: \|^GL_" | tail -20
  failures=$((failures + 1))
}

# folder <name> <builder arguments...>: a Data folder with the probe on the main camera.
folder() {
  local name=$1
  shift
  mkdir -p "$work/$name/Data/Managed"
  cp "$demo"/Managed/*.dll "$probe" "$work/$name/Data/Managed/"
  "$builder" --camera-script AppShellScripts.dll AppShellProbe "$@" "$work/$name/Data" >"$work/$name/builder.txt" 2>&1 ||
    { echo "FAIL the builder refuses $*"; cat "$work/$name/builder.txt"; exit 1; }
}
# run <name> <player arguments...>: every frame captured into <name>/frames.
run() {
  local name=$1
  shift
  status=0
  # Frames of 0.02 s on the engine's clock: the demo's falling bodies stand
  # in the same place in every run.
  output=$(MESA_DEBUG=1 "$player" --headless --data "$work/$name/Data" --frame-time 0.02 --capture "$work/$name/frames" --capture-every 1 "$@" 2>&1) ||
    status=$?
  if grep -q "GL_INVALID\|GL_OUT_OF_MEMORY\|OpenGLES error" <<<"$output"; then fail "$name: the run raised GL errors"; fi
}
has() { grep -qF -- "$1" <<<"$output"; }
# size <png>: "WxH".
size() {
  python3 - "$here" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, _ = read_rgba(sys.argv[2])
print("%dx%d" % (width, height))
PY
}
same() {
  python3 - "$here" "$1" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
sys.exit(0 if read_rgba(sys.argv[2]) == read_rgba(sys.argv[3]) else 1)
PY
}

# ---- The lower-resolution target on a retina iPhone 4 ----
folder lowres --set PlayerSettings.targetResolution=3 --set PlayerSettings.defaultScreenOrientation=0
run lowres --frames 3 --machine iPhone3,1 --screen 320x480 --content-scale 2
[ "$status" -eq 0 ] || fail "lower resolution: exit $status"
has "screen 384x576" || fail "lower resolution: scripts do not see 384 x 576"
[ "$(size "$work/lowres/frames/frame-00003.png")" = 640x960 ] || fail "lower resolution: the frame is not 640 x 960"
# The stretched frame is the scene's: the sky at the top, the ground's green at the bottom.
python3 - "$here" "$work/lowres/frames/frame-00003.png" <<'PY' || fail "lower resolution: the stretched frame is not the scene"
import sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
width, height, rows = read_rgba(sys.argv[2])
top = rows[2][600 * 4:600 * 4 + 3]
bottom = rows[height - 3][320 * 4:320 * 4 + 3]
sys.exit(0 if top[2] > top[0] and bottom[1] > bottom[2] else 1)
PY

# ---- Anti-aliasing 8: 4 samples from the second frame on ----
folder plain
folder msaa --anti-aliasing 8
run plain --frames 3
plainStatus=$status
for threads in 1 8; do
  LP_NUM_THREADS=$threads run msaa --frames 3
  [ "$status" -eq 0 ] && [ "$plainStatus" -eq 0 ] || fail "anti-aliasing, $threads threads: exit $status"
  mv "$work/msaa/frames" "$work/msaa/frames$threads"
done
same "$work/msaa/frames1/frame-00001.png" "$work/plain/frames/frame-00001.png" ||
  fail "anti-aliasing: the first frame, before the surface takes the level's samples, is not the plain one"
# The first present after the first level builds the multisampled buffers.
for frame in 2 3; do
  same "$work/msaa/frames1/frame-0000$frame.png" "$work/plain/frames/frame-0000$frame.png" &&
    fail "anti-aliasing: frame $frame is not multisampled"
done
same "$work/msaa/frames1/frame-00003.png" "$work/msaa/frames8/frame-00003.png" ||
  fail "anti-aliasing: 1 and 8 threads give different frames"
golden="$here/golden/demo-first-level-msaa4-frame3.png"
if [ -n "${OVANA_REWRITE_GOLDENS:-}" ]; then cp "$work/msaa/frames1/frame-00003.png" "$golden"; echo "rewrote $golden"; fi
same "$work/msaa/frames1/frame-00003.png" "$golden" || fail "anti-aliasing: frame 3 differs from its golden"

# ---- The API the player settings allow ----
folder es1 --set PlayerSettings.targetGlesGraphics=0
run es1 --frames 3
[ "$status" -eq 0 ] && has "Creating OpenGLES1.x graphics device" || fail "targetGlesGraphics 0: no ES 1.1 device"
same "$work/es1/frames/frame-00003.png" "$here/golden/demo-first-level-gles1-frame3.png" ||
  fail "targetGlesGraphics 0: frame 3 is not the ES 1.1 golden"
folder none --set PlayerSettings.targetGlesGraphics=2
run none --frames 3
[ "$status" -eq 1 ] && has "   gfx device intialization failed" || fail "targetGlesGraphics 2: exit $status, not the failure"

# ---- Automatic rotation: the device turned at frame 3 ----
folder auto --set PlayerSettings.defaultScreenOrientation=4
printf '3 device-orientation 3\n' >"$work/turn.txt"
run auto --frames 5 --input "$work/turn.txt"
[ "$status" -eq 0 ] || fail "automatic rotation: exit $status"
has "screen 480x640" || fail "automatic rotation: the start is not portrait"
sizes=""
for frame in 1 2 3 4 5; do sizes="$sizes $(size "$work/auto/frames/frame-0000$frame.png")"; done
[ "$sizes" = " 480x640 480x640 640x480 640x480 640x480" ] || fail "automatic rotation: frame sizes$sizes"
# The new surface gets a frame drawn into it unpresented: one loop more than presents.
[ "$(grep -c "AppShellProbe: Update" <<<"$output")" -eq 6 ] || fail "automatic rotation: no unpresented frame in the new surface"

# ---- A damaged launch image ----
printf '\x89PNG\r\n\x1a\n not an image' >"$work/plain/Default.png"
run plain --frames 2
[ "$status" -eq 0 ] || fail "damaged launch image: exit $status"
has "Default.png' cannot be read: the splash shows nothing" || fail "damaged launch image: not named"

# ---- A surface the GL cannot store: refused at start and at every frame's retry ----
status=0
output=$("$player" --headless --data "$work/plain/Data" --frames 3 --screen 8192x8192 --content-scale 8 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "no storage: exit $status"
[ "$(grep -c "FAILED allocating render buffer storage from gles context" <<<"$output")" -eq 4 ] ||
  fail "no storage: not refused at the start and in each of the 3 frames"
[ "$(grep -c "failed to present renderbuffer" <<<"$output")" -eq 3 ] || fail "no storage: the presents do not fail"
status=0
output=$("$player" --headless --data "$work/plain/Data" --frames 2 --screen 8192x8192 --content-scale 8 \
  --capture "$work/huge" 2>&1) || status=$?
[ "$status" -eq 1 ] && has "Cannot write the captured frame" || fail "no storage: a lost frame's capture does not fail the run"

# ---- Bad screen sizes ----
for bad in 0x480 320 320x480x2; do
  run plain --frames 1 --screen "$bad"
  [ "$status" -eq 1 ] && has "option '--screen' refuses '$bad'" || fail "--screen $bad is not refused by name"
done

[ "$failures" -eq 0 ] || exit 1
echo "ok   surface"
