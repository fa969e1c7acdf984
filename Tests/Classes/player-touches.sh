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
    for i in $(seq 1 300); do grep -q "DemoGUI: text field" "$3" && break; sleep 0.1; done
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

cat >"$work/touch.txt" <<'INPUT'
5 touch began 0 100 100
6 touch ended 0 100 100
INPUT
status=0
"$player" --data "$data" --screen 640x480 --frames 8 --frame-time 0.02 --input "$work/touch.txt" \
  --log "$work/player.log" >"$work/console.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "player exits $status"
expect() {
  grep -qxF "TouchLog: frame $1" "$work/player.log" || fail "frame $1: wanted '$1', got '$(grep "TouchLog: frame ${1%% *} " "$work/player.log")'"
}
expect "4 touches 0 down False held False mouse 0,0 fire1 0"
expect "5 touches 1 [0 0] down True held True mouse 100,380 fire1 1"
expect "6 touches 1 [0 3] down False held False mouse 100,380 fire1 0"
expect "7 touches 0 down False held False mouse 100,380 fire1 0"
if grep -h "Exception" "$work/player.log"; then fail "the run logged an exception"; fi
[ "$failures" -eq 0 ] || { grep TouchLog "$work/player.log"; tail -20 "$work/console.txt"; exit 1; }
echo "ok   touches"
