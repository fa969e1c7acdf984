#!/usr/bin/env bash
# A script with OnWillRenderObject on a cube the main camera sees and on one
# behind it: the seen cube's script logs once per camera in every frame, the
# other's never, and the run exits 0.
# Usage: player-will-render-object.sh <ovana-player> <ovana-databuilder> <demo Data folder> <script image>
set -u
player=$1
builder=$2
demo=$3
scripts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

data="$work/watched/Data"
mkdir -p "$data/Managed"
cp "$demo"/Managed/*.dll "$scripts" "$data/Managed/"
"$builder" --without-gui --renderer-script "$(basename "$scripts")" LogWillRenderObject "$data" \
  >"$work/builder.txt" 2>&1 || fail "the builder refuses the renderer script"

frames=20
status=0
"$player" --data "$data" --frames "$frames" --log "$work/player.log" >"$work/console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "player exits $status"
if grep -h "Exception" "$work/player.log"; then
  fail "the run logged an exception"
fi
python3 - "$work/player.log" "$frames" <<'PY' || fail "OnWillRenderObject calls"
import re, sys
log = open(sys.argv[1]).read()
frames = int(sys.argv[2])
seen = re.findall(r"^Demo Cube Left: OnWillRenderObject frame (\d+) camera (.+)$", log, re.M)
behind = re.findall(r"^Demo Cube Behind: OnWillRenderObject", log, re.M)
ok = True
if behind:
    print("the cube behind the camera got %d calls" % len(behind))
    ok = False
pairs = [(int(f), c) for f, c in seen]
if len(set(pairs)) != len(pairs):
    print("a camera called the script twice in one frame")
    ok = False
cameras = set(c for _, c in pairs)
per_frame = {}
for f, c in pairs:
    per_frame.setdefault(f, set()).add(c)
if cameras != {"Main Camera"}:
    print("cameras seen:", sorted(cameras))
    ok = False
if len(per_frame) != frames or any(v != cameras for v in per_frame.values()):
    print("frames with calls: %d of %d" % (len(per_frame), frames))
    ok = False
sys.exit(0 if ok else 1)
PY
[ "$failures" -eq 0 ] || { cat "$work/console.txt" | tail -20; exit 1; }
echo "ok   will render object"
