#!/usr/bin/env bash
# Installs what is missing, builds (which writes the demo Data folder into the
# build folder), then runs the player headless on it. Extra arguments go to the
# player (see `ovana-player --help`); without --frames it runs 300 frames, and
# without --capture it writes every 60th frame into build/run/frames, and
# without --audio-capture its sound goes into build/run/audio.wav.
# With OVANA_SKIP_BUILD set it runs what is built (the tests run it so).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${OVANA_SKIP_BUILD:-}" ]; then
  "$root/tools/install-deps.sh"
  "$root/tools/build.sh"
fi
build=${OVANA_BUILD_DIR:-$root/build}
out=${OVANA_RUN_DIR:-$build/run}
mkdir -p "$out"
args=("$@")
has_frames=0
has_data=0
has_capture=0
has_audio_capture=0
for arg in "${args[@]}"; do
  case "$arg" in
    --frames) has_frames=1 ;;
    --data) has_data=1 ;;
    --capture) has_capture=1 ;;
    --audio-capture) has_audio_capture=1 ;;
  esac
done
if [ "$has_frames" -eq 0 ]; then args+=(--frames 300 --load-levels --real-time); fi
if [ "$has_capture" -eq 0 ]; then args+=(--capture "$out/frames" --capture-every 60); fi
if [ "$has_audio_capture" -eq 0 ]; then args+=(--audio-capture "$out/audio.wav"); fi
if [ "$has_data" -eq 0 ]; then args+=(--data "$build/Data"); fi
rm -f "$out/player.log"
status=0
"$build/Classes/ovana-player" --log "$out/player.log" "${args[@]}" || status=$?
if [ -f "$out/player.log" ]; then cat "$out/player.log"; fi
exit $status
