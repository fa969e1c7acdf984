#!/usr/bin/env bash
# The player's audio: the audio manager in "mainData" starts the audio kit.
# Without a sound card the kit finds no driver and runs on its no-sound
# output; on OpenAL's null device, and on its wave writer (which shows that
# mixed blocks really reach OpenAL), the same. Each run exits 0, reports
# "Service audio: real" and logs no "Audio kit" line.
# Usage: player-audio.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$work/out.wav" > "$work/wave.conf"

failed=0
run() {
  local name=$1
  shift
  local status=0
  env "$@" "$player" --data "$demo" --frames 20 --log "$work/$name.log" >"$work/$name.out" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL audio ($name): exit $status"
    tail -20 "$work/$name.log"
    failed=1
  elif ! grep -q '^Service audio: real$' "$work/$name.log"; then
    echo "FAIL audio ($name): no 'Service audio: real' line"
    failed=1
  elif grep -q 'Audio kit' "$work/$name.log"; then
    echo "FAIL audio ($name): the kit reported a failure:"
    grep 'Audio kit' "$work/$name.log"
    failed=1
  fi
}

run no-sound-card ALSOFT_DRIVERS=
run null-device ALSOFT_DRIVERS=null
run wave-writer "ALSOFT_CONF=$work/wave.conf"
if [ "$failed" -eq 0 ] && [ "$(head -c 4 "$work/out.wav" 2>/dev/null)" != "RIFF" ]; then
  echo "FAIL audio (wave-writer): OpenAL wrote no wave file"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok   audio"
exit "$failed"
