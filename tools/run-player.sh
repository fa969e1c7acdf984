#!/usr/bin/env bash
# Installs what is missing, builds, then runs the player headless.
# Extra arguments go to the player (see `ovana-player --help`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
build=${OVANA_BUILD_DIR:-$root/build}
out=${OVANA_RUN_DIR:-$build/run}
mkdir -p "$out"
status=0
"$build/Classes/ovana-player" --log "$out/player.log" "$@" || status=$?
cat "$out/player.log"
exit $status
