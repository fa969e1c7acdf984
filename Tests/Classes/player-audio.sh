#!/usr/bin/env bash
# The player's audio: the audio manager in "mainData" starts the audio kit.
# Without a sound card (the machine's own drivers, and a driver list that
# names none, so on any machine) OpenAL opens no device, the kit finds no
# driver and runs on its no-sound output; on OpenAL's null device (which
# OpenAL's log shows it opened), and on its wave writer (which shows that
# mixed blocks really reach OpenAL), the same. Each run exits 0, reports
# "Service audio: real" and logs no "Audio kit" line.
# With --audio-capture the demo's sound is rendered into a WAV that lasts the
# run's game time: its first second peaks at the 2D chime's 440 Hz, and the 3D
# 660 Hz tone, moved from 2 m to 8 m at frame 150, is a quarter as loud after.
# From frame 60 (1.2 s) a behaviour plays a looping 220 Hz sine it makes
# itself through a script clip on a 2D source, and the listener's script
# filter halves all that is heard: the run logs the clip (44100 samples, one
# channel, playing) and the filter's blocks, and from 1.5 s the capture holds
# the 220 Hz tone at a quarter of full scale, where before 1.2 s there was
# none. A second filter on the main camera that halves its input halves that
# level again.
# Usage: player-audio.sh <ovana-player> <demo Data folder> <ovana-databuilder> <AudioFilterScripts.dll>
set -u
player=$1
demo=$2
builder=$3
filters=$4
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

# OpenAL's own log (on standard error) names every device it opens.
opened_devices() { grep -c 'alcOpenDevice: Created device' "$work/$1.out"; }
run machine-drivers ALSOFT_DRIVERS=
run no-sound-card ALSOFT_DRIVERS=none ALSOFT_LOGLEVEL=3
if [ "$failed" -eq 0 ] && [ "$(opened_devices no-sound-card)" -ne 0 ]; then
  echo "FAIL audio (no-sound-card): OpenAL opened a device"
  failed=1
fi
run null-device ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=3
if [ "$failed" -eq 0 ] && [ "$(opened_devices null-device)" -eq 0 ]; then
  echo "FAIL audio (null-device): the kit did not play on OpenAL's null device"
  failed=1
fi
run wave-writer "ALSOFT_CONF=$work/wave.conf"
if [ "$failed" -eq 0 ] && [ "$(head -c 4 "$work/out.wav" 2>/dev/null)" != "RIFF" ]; then
  echo "FAIL audio (wave-writer): OpenAL wrote no wave file"
  failed=1
fi

levels="$(dirname "$0")/wav_levels.py"
capture="$work/audio.wav"
status=0
"$player" --data "$demo" --frames 300 --frame-time 0.02 --audio-capture "$capture" --log "$work/capture.log" \
  >"$work/capture.out" 2>&1 || status=$?
# The script clip's and filter's lines of a run's log: ok, or why not.
check_script_lines() {
  local log=$1
  grep -q '^DemoAudio: script clip samples 44100 channels 1 playing True$' "$log" ||
    { echo "no 'DemoAudio: script clip samples 44100 channels 1 playing True' line"; return 1; }
  local blocks
  blocks=$(sed -n 's/^DemoAudio: filter blocks \([0-9]*\)$/\1/p' "$log")
  [ -n "$blocks" ] && [ "$blocks" -gt 0 ] || { echo "the filter saw '$blocks' blocks"; return 1; }
  if grep -q 'Exception\|Audio kit' "$log"; then
    echo "the run reported a failure:"; grep 'Exception\|Audio kit' "$log" | head -5; return 1
  fi
}
check_capture() {
  if [ "$status" -ne 0 ]; then
    echo "exit $status"; tail -20 "$work/capture.log"; return 1
  fi
  grep -q '^DemoAudio: 3D source at 8 m$' "$work/capture.log" || { echo "no 'DemoAudio: 3D source at 8 m' line"; return 1; }
  check_script_lines "$work/capture.log" || return 1
  local logged
  logged=$(sed -n 's/^Audio capture: wrote \([0-9]*\) sample frames$/\1/p' "$work/capture.log")
  [ -n "$logged" ] || { echo "no 'Audio capture: wrote N sample frames' line"; return 1; }
  local frames
  # frame count, rate, channels
  frames=$(python3 "$levels" "$capture" frames) || return 1
  [ "$frames" = "$logged 44100 2" ] || { echo "the file holds '$frames', the log says $logged frames"; return 1; }
  # 300 frames of 0.02 s: 6.0 s, within one frame (882 sample frames).
  if [ "$logged" -lt $((264600 - 882)) ] || [ "$logged" -gt $((264600 + 882)) ]; then
    echo "$logged sample frames do not last 6.0 s"; return 1
  fi
  local peak near far before sine
  peak=$(python3 "$levels" "$capture" peak 0 1)
  near=$(python3 "$levels" "$capture" level 660 1.2 2.6)
  far=$(python3 "$levels" "$capture" level 660 3.4 5.6)
  before=$(python3 "$levels" "$capture" level 220 0.1 1.1)
  sine=$(python3 "$levels" "$capture" level 220 1.5 5.5)
  python3 -c "import sys; sys.exit(0 if abs($peak - 440) <= 2 else 1)" ||
    { echo "the first second peaks at $peak Hz, not 440"; return 1; }
  python3 -c "import sys; sys.exit(0 if $far > 0 and abs($near / $far - 4) <= 0.4 else 1)" ||
    { echo "660 Hz at 2 m is $near, at 8 m $far: not 4 times"; return 1; }
  # A 0.5 sine through the filter's half: 0.25; nothing of it before it starts.
  python3 -c "import sys; sys.exit(0 if abs($sine - 0.25) <= 0.025 and $before < 0.01 else 1)" ||
    { echo "220 Hz is $before before 1.2 s and $sine from 1.5 s: not none, then 0.25"; return 1; }
  echo "$sine" >"$work/sine-level"
}
if ! reason=$(check_capture); then
  echo "FAIL audio (capture): $reason"
  failed=1
fi

# The same run with a second filter on the main camera (a variant of the
# folder, which the player wants called "Data").
check_second_filter() {
  local out="$work/halved/Data"
  mkdir -p "$out/Managed"
  cp "$demo"/Managed/*.dll "$filters" "$out/Managed/"
  "$builder" --camera-script "$(basename "$filters")" HalveAudio "$out" >"$work/builder.txt" 2>&1 ||
    { echo "the builder refuses the variant:"; tail -5 "$work/builder.txt"; return 1; }
  local halved="$work/halved.wav" run=0
  "$player" --data "$out" --frames 300 --frame-time 0.02 --audio-capture "$halved" --log "$work/halved.log" \
    >"$work/halved.out" 2>&1 || run=$?
  [ "$run" -eq 0 ] || { echo "exit $run"; tail -20 "$work/halved.log"; return 1; }
  check_script_lines "$work/halved.log" || return 1
  [ -f "$work/sine-level" ] || { echo "no level of the one-filter run to compare with"; return 1; }
  local one two
  one=$(cat "$work/sine-level")
  two=$(python3 "$levels" "$halved" level 220 1.5 5.5)
  python3 -c "import sys; sys.exit(0 if abs($two / $one - 0.5) <= 0.05 else 1)" ||
    { echo "220 Hz is $one with one filter and $two with two: not half"; return 1; }
}
if ! reason=$(check_second_filter); then
  echo "FAIL audio (second filter): $reason"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok   audio"
exit "$failed"
