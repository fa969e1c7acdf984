#!/usr/bin/env bash
# The README's run command with no options, on what is built: it exits 0,
# walks the three levels, and writes at least five frames, each opaque and
# each a rendered scene (many colours, not one).
# Usage: player-run-command.sh <source folder> <build folder>
set -u
root=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

status=0
OVANA_SKIP_BUILD=1 OVANA_BUILD_DIR="$build" OVANA_RUN_DIR="$work/run" "$root/tools/run-player.sh" \
  >"$work/console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the run command exits $status"
grep -q 'Loaded level 2 "Third"' "$work/run/player.log" || fail "the run does not reach the third level"
python3 - "$here" "$work/run/frames" <<'PY' || fail "the captured frames"
import glob, sys
sys.path.insert(0, sys.argv[1])
from png_pixels import read_rgba
frames = sorted(glob.glob(sys.argv[2] + "/frame-*.png"))
ok = len(frames) >= 5
if not ok:
    print("%d frames written" % len(frames))
for path in frames:
    width, height, rows = read_rgba(path)
    colours = set(row[x * 4:x * 4 + 4] for row in rows[::4] for x in range(0, width, 4))
    if len(colours) < 50 or any(c[3] != 255 for c in colours):
        print(path.split("/")[-1], "shows %d colours" % len(colours), sorted(colours)[:3])
        ok = False
sys.exit(0 if ok else 1)
PY
[ "$failures" -eq 0 ] || { tail -20 "$work/console.txt"; exit 1; }
echo "ok   run command"
