#!/usr/bin/env bash
# The demo's shaders in the player: on the OpenGL ES 2.0 device every shader
# parses and its programs compile and link, on the OpenGL ES 1.1 device the
# fixed-function sub-shaders stand in (no shader is unsupported on either);
# a copy of the folder with a broken shader source and a broken program shows
# that both are caught.
# Usage: player-shaders.sh <ovana-player> <demo Data folder> <ovana-databuilder>
set -u
player=$1
demo=$2
builder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# run <name> <data folder> <--gfx name>: 5 frames, the log in $work/<name>.log.
run() {
  local status=0
  "$player" --data "$2" --frames 5 --gfx "$3" --log "$work/$1.log" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1: exits $status"
}

program_failures() { grep -E "GLSL error|failed to compile|failed to link" "$1"; }

run gles2 "$demo" gles2
grep "Unsupported:" "$work/gles2.log" && fail "gles2: a shader is unsupported"
program_failures "$work/gles2.log" && fail "gles2: a program does not compile or link"

run gles1 "$demo" gles1
grep "Unsupported:" "$work/gles1.log" && fail "gles1: a shader is unsupported"

# The same folder with one fixed-function combiner misspelt (the particles'
# shader no longer parses) and one program line misspelt (the built-in
# diffuse shader, reached through the unlit shader's fallback, keeps its
# fixed-function sub-shader).
mkdir -p "$work/broken"
cp -r "$demo" "$work/broken/Data"
python3 - "$work/broken/Data" <<'PY' || fail "patching the broken copy"
import sys
folder = sys.argv[1]
def patch(name, old, new):
    path = folder + "/" + name
    data = open(path, "rb").read()
    assert data.count(old) == 1 and len(old) == len(new), (name, old, data.count(old))
    open(path, "wb").write(data.replace(old, new))
patch("sharedassets0.assets", b"combine texture * primary\n", b"cumbine texture * primary\n")
patch("ovana default resources", b"xlv_LIGHT = max(ambient", b"xlv_LIGHX = max(ambient")
PY
# Changed on purpose: the manifest is rewritten to match.
"$builder" --write-manifest "$work/broken/Data" >/dev/null || fail "rewriting the broken copy's manifest"
run broken "$work/broken/Data" gles2
grep -qx "Unsupported: Demo/Particles Additive" "$work/broken.log" || fail "broken: the misspelt shader is not reported"
program_failures "$work/broken.log" >/dev/null || fail "broken: the misspelt program is not reported"
[ "$(grep -c "Unsupported:" "$work/broken.log")" -eq 1 ] || fail "broken: other shaders reported unsupported"

[ "$failures" -eq 0 ] || exit 1
echo "ok   shaders"
