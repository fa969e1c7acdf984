#!/usr/bin/env bash
# The player's start-up report of its services: one line per service, real or
# Null, so a service nobody installs shows in the log. Movies, the pointer's
# cursor state and a networking kit have no provider in this player yet;
# the game services have one only with --game-service local.
# Usage: player-services.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected="Service scripting host: real
Service shader runtime: real
Service textures: real
Service movie textures: Null
Service renderers: real
Service LOD and scene registry: real
Service capture: real
Service GUI textures: real
Service cursor: Null
Service lightmaps: real
Service GUI repaint: real
Service font glyphs: real
Service camera scripts: real
Service GUI scripts: real
Service audio scripts: real
Service script render callbacks: real
Service script GUI callbacks: real
Service audio: real
Service mesh batches: real
Service particle batches: real
Service render manager query: real
Service skybox material: real
Service depth texture shaders: real
Service material shaders: real
Service physics cooking: real
Service physics kit: real
Service raycast interface: real
Service particle jobs: real
Service primitive colliders: real
Service script collisions: real
Service web stream files: real
Service web stream downloads: real
Service networking kit: Null
Service emulated mouse events: real
Service game object hierarchy: real
Service application shell: real
Service level loader: real
Service game services: Null
Service level random generators: real
Service graphics device: real"

status=0
"$player" --data "$demo" --frames 1 --log "$work/player.log" >/dev/null 2>&1 || status=$?
actual=$(grep '^Service ' "$work/player.log")
if [ "$status" -ne 0 ] || [ "$actual" != "$expected" ]; then
  echo "FAIL services: exit $status, report:"
  echo "$actual"
  echo "wanted:"
  echo "$expected"
  exit 1
fi
echo "ok   services"
