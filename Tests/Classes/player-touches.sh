#!/usr/bin/env bash
# Touches through the player: scripted touch steps on a 640 x 480 view reach
# a game script as Input's touches and as the emulated mouse, a frame late
# for nothing; under Xvfb a click in the player's window is one press of
# mouse button 0, and its keys type into the demo's text field (skipped,
# exit 77, without xvfb-run).
# Usage: player-touches.sh <ovana-player> <ovana-databuilder> <demo Data folder> <script image> [xvfb]
set -u
player=$1
builder=$2
demo=$3
scripts=$4
mode=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

data="$work/touch/Data"
mkdir -p "$data/Managed"
cp "$demo"/Managed/*.dll "$scripts" "$data/Managed/"
"$builder" --without-gui --camera-script "$(basename "$scripts")" TouchLog "$data" \
  >"$work/builder.txt" 2>&1 || { echo "FAIL the builder refuses the camera script"; cat "$work/builder.txt"; exit 1; }

if [ "$mode" = "xvfb" ]; then
  # A click in the window: one press of button 0, at the click's point.
  command -v xvfb-run >/dev/null 2>&1 || { echo "skip: no xvfb-run"; exit 77; }
  poke=$6
  # The window closes the run once the click is in; the frame count only bounds a lost window.
  xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    "$1" --data "$2" --screen 640x480 --frames 3000 --real-time --frame-time 0.02 --log "$3" >/dev/null 2>&1 &
    pid=$!
    "$4" ovana-player click 100 100
    for i in $(seq 1 300); do grep -q "^TouchLog: .*\[0 3\]" "$3" && break; sleep 0.1; done
    "$4" ovana-player close
    wait $pid' _ "$player" "$data" "$work/window.log" "$poke" || fail "player under Xvfb"
  # The demo's text field ("Name") clicked; once the script has seen the
  # finger lift (the keyboard opened with the press), typed into with the
  # window's keys (h, i, backspace, e, y) and Return.
  gui="$work/gui/Data"
  mkdir -p "$gui/Managed"
  cp "$demo"/Managed/*.dll "$scripts" "$gui/Managed/"
  "$builder" --camera-script "$(basename "$scripts")" TouchLog "$gui" >"$work/gui-builder.txt" 2>&1 ||
    fail "the builder refuses the camera script with the GUI"
  xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    "$1" --data "$2" --frames 3000 --real-time --frame-time 0.02 --log "$3" >/dev/null 2>&1 &
    pid=$!
    "$4" ovana-player click 60 122
    for i in $(seq 1 300); do grep -q "^TouchLog: .*\[0 3\]" "$3" && break; sleep 0.1; done
    "$4" ovana-player type hi && "$4" ovana-player key BackSpace && "$4" ovana-player type ey
    "$4" ovana-player key Return
    # The field logs each change: wait for the whole word, not the first letter.
    for i in $(seq 1 300); do grep -qF "DemoGUI: text field '"'"'Namehey'"'"'" "$3" && break; sleep 0.1; done
    "$4" ovana-player close
    wait $pid' _ "$player" "$gui" "$work/keys.log" "$poke" || fail "player with keys under Xvfb"
  grep -qF "DemoGUI: text field 'Namehey'" "$work/keys.log" ||
    fail "the window's keys did not type into the field: $(grep -F "DemoGUI: text field" "$work/keys.log")"
  downs=$(grep -c "down True" "$work/window.log")
  [ "$downs" -eq 1 ] || fail "a click gives $downs frames with GetMouseButtonDown(0), not 1"
  grep -q "down True held True mouse 100,380" "$work/window.log" || fail "the click is not at (100, 380)"
  [ "$failures" -eq 0 ] || { grep TouchLog "$work/window.log" | grep -v "touches 0 down False held False" | head; exit 1; }
  echo "ok   window click"
  exit 0
fi

# play <name> <frames> <steps>: the steps as the input file of a 640 x 480 run.
play() {
  local status=0
  printf '%s\n' "$3" >"$work/$1.txt"
  "$player" --data "$data" --screen 640x480 --frames "$2" --frame-time 0.02 --input "$work/$1.txt" \
    --log "$work/$1.log" >"$work/$1-console.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1: player exits $status"
}
# expect <name> <line>: the script's line of that frame.
expect() {
  grep -qxF "TouchLog: frame $2" "$work/$1.log" ||
    fail "$1 frame $2: got '$(grep "TouchLog: frame ${2%% *} " "$work/$1.log")'"
}

# A tap that begins and ends before frame 5: Began and button 0 going down
# in frame 5, Ended in frame 6, then nothing.
play tap 8 "5 touch began 0 100 100
5 touch ended 0 100 100"
expect tap "4 touches 0 down False held False mouse 0,0 fire1 0"
expect tap "5 touches 1 [0 0] down True held True mouse 100,380 fire1 1"
expect tap "6 touches 1 [0 3] down False held False mouse 100,380 fire1 0"
expect tap "7 touches 0 down False held False mouse 100,380 fire1 0"

# A finger held over frames 5 to 8 and lifted before frame 9: "Fire1" is 1
# while it is held and 0 in the frame that sees it lifted.
play hold 11 "5 touch began 0 100 100
6 touch moved 0 110 100
9 touch ended 0 110 100"
expect hold "5 touches 1 [0 0] down True held True mouse 100,380 fire1 1"
expect hold "6 touches 1 [0 1] down False held True mouse 110,380 fire1 1"
expect hold "7 touches 1 [0 2] down False held True mouse 110,380 fire1 1"
expect hold "8 touches 1 [0 2] down False held True mouse 110,380 fire1 1"
expect hold "9 touches 1 [0 3] down False held False mouse 110,380 fire1 0"
expect hold "10 touches 0 down False held False mouse 110,380 fire1 0"
if grep -h "Exception" "$work/tap.log" "$work/hold.log"; then fail "a run logged an exception"; fi
[ "$failures" -eq 0 ] || { grep -h TouchLog "$work/tap.log" "$work/hold.log"; tail -20 "$work/hold-console.txt"; exit 1; }
echo "ok   touches"
