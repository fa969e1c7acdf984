#!/usr/bin/env bash
# The player's window on a virtual X display: the demo's 640 x 480 frames in
# a window of that size; hiding it resigns active, showing it becomes active
# again, closing it terminates with exit 0. Skipped (exit 77) without Xvfb.
# Usage: player-window.sh <ovana-player> <demo Data folder> <ovana-window-poke>
set -u
player=$1
demo=$2
poke=$3
if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
  echo "skip: no Xvfb"
  exit 77
fi
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
# Inside the virtual display: the player in the background, the window poked
# step by step, each step waiting (bounded) for the line it causes.
set -u
player=$1 demo=$2 poke=$3 out=$4
"$player" --data "$demo" --log "$out/player.log" >"$out/console.txt" 2>&1 &
pid=$!
# wait_for <line>: up to 30 s, a look every 0.1 s.
wait_for() {
  for _ in $(seq 300); do
    grep -qF -- "$1" "$out/console.txt" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
size=$("$poke" ovana-player size) || fail "no window"
[ "$size" = 640x480 ] || fail "the window is $size, not 640x480"
"$poke" ovana-player unmap && wait_for "-> applicationWillResignActive()" || fail "hiding: no resign-active"
"$poke" ovana-player map && wait_for "-> applicationDidBecomeActive()" || fail "showing: no become-active"
"$poke" ovana-player close && wait_for "-> applicationWillTerminate()" || fail "closing: no terminate"
status=0
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  fail "the player is still running after the close"
  kill "$pid"
fi
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the player exits $status after the close"
grep -q "Player shut down." "$out/player.log" || fail "no clean shutdown in the log"
[ "$failures" -eq 0 ] || { tail -20 "$out/console.txt"; exit 1; }
SESSION
status=0
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$player" "$demo" "$poke" "$work" || status=$?
[ "$status" -eq 0 ] || exit 1
echo "ok   window"
