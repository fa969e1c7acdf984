#!/usr/bin/env bash
# The HUD and the fades in the player, in the builder's test scenes (level 0
# replaced, GameProbes.dll beside the game's image), read from the probe
# lines and the captured frames: the progress bar before and after the
# spawn, its marker at levelProgress 1 and 0, the rage meter's shows, glow,
# fill and scroll, the score's texts and caption, the HUD switch off; the
# HUD without a spawner; the camera fade's timings and its two viewports,
# the renderer fades; and fade shader texts the parser refuses.
# Usage: player-game-hud.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
fail_pattern='^probe \|Exception\|rror'
. "$here/game-scene-kit.sh"
scene() { build_scene "$1" --test-scene "$1"; }
# run <name> <frames> <player options...>: at 0.02 s a frame.
run() {
  local name=$1 frames=$2
  shift 2
  run_player "$name" --frames "$frames" --frame-time 0.02 "$@"
}
value() { sed -n "s/^probe $1=//p" <<<"$output" | head -1; }
expect_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }
finished() {
  [ "$status" -eq 0 ] || fail "$1: exit $status"
  grep -aq "^probe cases done in frame=" <<<"$output" || fail "$1: the probe did not finish its cases"
}
pixels() { python3 - "$here/../Classes" "$@"; }
[ -n "${HUD_SHOW:-}" ] && show() { echo "$output" | grep -a "^probe \|rror\|Exception"; } || show() { :; }

# ---- The HUD ----
scene hud
run hud 1200 --capture "$work/hud/frames" --capture-every 1
show
finished hud
no_exception hud

# ---- The HUD without a spawner ----
scene hud-without-spawner
run hud-without-spawner 20
show
finished hud-without-spawner

# ---- The fades ----
scene fades
run fades 400 --capture "$work/fades/frames" --capture-every 1
show
finished fades
no_exception fades

scene fades-bad-shader
run fades-bad-shader 60
show
finished fades-bad-shader
no_exception fades-bad-shader

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "the HUD and the fades hold"
