#!/usr/bin/env bash
# Installs what is missing, builds (which writes the game's Data folder and
# the engine demo's into the build folder), then runs the player headless on
# the game (build/Data). Extra arguments go to the player (see `ovana-player
# --help`); without --frames it runs 1380 frames of the game in real
# time with the presses of tools/game-run.input, without --capture it
# writes the first and every 60th frame into build/run/frames, and without
# --audio-capture its sound goes into build/run/audio.wav. --data DIR plays
# DIR, or DIR/Data when DIR holds one (--data build/DemoData plays the demo).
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
args=()
has_frames=0
has_data=0
has_capture=0
has_audio_capture=0
after_data=0
for arg in "$@"; do
  if [ "$after_data" -eq 1 ] && [ "$(basename "$arg")" != Data ] && [ -d "$arg/Data" ]; then
    arg="$arg/Data"
  fi
  after_data=0
  case "$arg" in
    --frames) has_frames=1 ;;
    --data) has_data=1; after_data=1 ;;
    --capture) has_capture=1 ;;
    --audio-capture) has_audio_capture=1 ;;
  esac
  args+=("$arg")
done
if [ "$has_frames" -eq 0 ]; then args+=(--frames 1380 --real-time --input "$root/tools/game-run.input"); fi
if [ "$has_capture" -eq 0 ]; then args+=(--capture "$out/frames" --capture-every 60 --capture-first); fi
if [ "$has_audio_capture" -eq 0 ]; then args+=(--audio-capture "$out/audio.wav"); fi
if [ "$has_data" -eq 0 ]; then args+=(--data "$build/Data"); fi
rm -f "$out/player.log"
status=0
"$build/Classes/ovana-player" --log "$out/player.log" "${args[@]}" || status=$?
if [ -f "$out/player.log" ]; then cat "$out/player.log"; fi
exit $status
