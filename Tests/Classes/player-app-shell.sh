#!/usr/bin/env bash
# The app controller in the player, with a probe behaviour on the main camera:
# the start-up lines on standard output (also with --log) and a start-up
# failure's exit 1; a script's quit ends the run after that frame's loop with
# exit 0 and no later Update; resign-active pauses (no Update until
# become-active) and a lone become-active changes nothing; steps play while
# paused; the terminate step and SIGTERM shut down with "OnApplicationQuit";
# the paced run at the demo's rate, with and without a display link; the machine's DPI, the language from the
# locale, bad shell options refused by name; a manager field the builder
# sets (and bad settings refused by name); messages queued to scripts.
# Usage: player-app-shell.sh <ovana-player> <ovana-databuilder> <demo Data folder> <AppShellScripts.dll>
set -u
player=$1
builder=$2
demo=$3
probe=$4
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
failures=0
output=""
status=0
fail() {
  echo "FAIL $1"
  echo "$output" | grep -v "^ *$\|(Filename: \|^GL_" | tail -40
  failures=$((failures + 1))
}

mkdir -p "$work/Data/Managed"
cp "$demo"/Managed/*.dll "$probe" "$work/Data/Managed/"
"$builder" --camera-script AppShellScripts.dll AppShellProbe "$work/Data" >"$work/builder.txt" 2>&1 ||
  { echo "FAIL the builder refuses the probe"; cat "$work/builder.txt"; exit 1; }

# run <input file contents> <player arguments...>: output and status.
run() {
  printf '%b' "$1" >"$work/input.txt"
  shift
  status=0
  output=$("$player" --data "$work/Data" --input "$work/input.txt" "$@" 2>&1) || status=$?
}
has() { grep -qF -- "$1" <<<"$output"; }
line() { grep -nF -- "$1" <<<"$output" | head -1 | cut -d: -f1; }
count() { grep -cF -- "$1" <<<"$output"; }

# ---- Start-up ----
mkdir -p "$work/empty/Data"
status=0
output=$("$player" --data "$work/empty/Data" --frames 3 --log "$work/empty.log" 2>/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "no mainData: exit $status, not 1"
for text in "-> registered mono modules 0x" "-> applicationDidFinishLaunching()"; do
  has "$text" || fail "no mainData: '$text' is not on standard output with --log"
done
grep -qxF "   engine intialization failed" "$work/empty.log" || fail "no mainData: the failure line is not logged"
[ "$(line "-> registered mono modules")" = 1 ] || fail "the mono modules line is not the first"

# ---- Quit ----
run '3 send-message Main%20Camera QuitNow\n' --frames 10
[ "$status" -eq 0 ] || fail "quit: exit $status"
has "AppShellProbe: quitting in frame 3" || fail "quit: the message did not reach the probe in frame 3"
quit=$(line "AppShellProbe: OnApplicationQuit")
[ -n "$quit" ] && [ "$quit" -gt "$(line "AppShellProbe: quitting in frame 3")" ] || fail "quit: no OnApplicationQuit after the quit"
has "AppShellProbe: Update 4" && fail "quit: an Update ran after the quit"
has "Ran 3 frames." || fail "quit: the run did not end after frame 3"
[ "$(count "AppShellProbe: OnApplicationQuit")" -eq 1 ] || fail "quit: OnApplicationQuit sent more than once"

# ---- Resign and become active ----
run '10 resign-active\n20 become-active\n' --frames 30
[ "$status" -eq 0 ] || fail "resign: exit $status"
resign=$(line "-> applicationWillResignActive()")
paused=$(line "AppShellProbe: OnApplicationPause True")
resumed=$(line "AppShellProbe: OnApplicationPause False")
if [ -z "$resign" ] || [ -z "$paused" ] || [ -z "$resumed" ] || [ "$paused" -ge "$resumed" ]; then
  fail "resign: no pause true then false"
else
  between=$(sed -n "${paused},${resumed}p" <<<"$output" | grep -c "AppShellProbe: Update")
  [ "$between" -eq 0 ] || fail "resign: $between Updates while inactive"
  [ "$(sed -n "$((resumed + 1)),\$p" <<<"$output" | grep -m1 "AppShellProbe: Update")" = "AppShellProbe: Update 10" ] ||
    fail "resign: the first Update after become-active is not the probe's tenth"
fi
has "-> applicationDidBecomeActive()" || fail "resign: no become-active line"
[ "$(count "AppShellProbe: Update")" -eq 20 ] || fail "resign: $(count "AppShellProbe: Update") Updates, not 20"

run '5 become-active\n' --frames 8
has "-> applicationDidBecomeActive()" || fail "lone become-active: no line"
has "OnApplicationPause" && fail "lone become-active: the pause state changed"
[ "$(count "AppShellProbe: Update")" -eq 8 ] || fail "lone become-active: frames were skipped"

# The other callbacks only print; steps play while the player is paused.
run '2 enter-background\n2 enter-foreground\n2 memory-warning\n4 resign-active\n6 terminate\n' --frames 20
for text in "-> applicationDidEnterBackground()" "-> applicationWillEnterForeground()" \
            "WARNING -> applicationDidReceiveMemoryWarning()" "-> applicationWillTerminate()"; do
  has "$text" || fail "callbacks: no '$text'"
done
[ "$status" -eq 0 ] || fail "terminate: exit $status"
has "AppShellProbe: OnApplicationQuit" || fail "terminate: no OnApplicationQuit"
has "Ran 6 frames." || fail "terminate while paused: the run did not end at frame 6"

# ---- Signals ----
: >"$work/input.txt"
"$player" --data "$work/Data" --frames -1 --real-time >"$work/signal.txt" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -qF "AppShellProbe: Update 3" "$work/signal.txt" && break; sleep 0.1; done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
output=$(cat "$work/signal.txt")
[ "$status" -eq 0 ] || fail "SIGTERM: exit $status"
has "-> applicationWillTerminate()" || fail "SIGTERM: no terminate line"
has "AppShellProbe: OnApplicationQuit" || fail "SIGTERM: no OnApplicationQuit"

# ---- Pacing ----
# The demo keeps the default rate: the clamped 30 gives every second refresh,
# so 30 frames span at least 29 thirtieths of a second.
start=$(date +%s%N)
run '' --frames 30 --real-time
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$status" -eq 0 ] || fail "paced: exit $status"
[ "$elapsed_ms" -ge 950 ] || fail "paced: 30 frames took $elapsed_ms ms, under 29/30 s"

# Below system 3.1 there is no display link: frames are paced at 1/30 s.
start=$(date +%s%N)
run '' --frames 16 --real-time --system-version 3.0
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$status" -eq 0 ] || fail "paced without a display link: exit $status"
[ "$elapsed_ms" -ge 480 ] || fail "paced without a display link: 16 frames took $elapsed_ms ms, under 15/30 s"

# ---- System information ----
for machine in "iPad2,5 167" "iPad2,4 130" "iPhone5,1 160"; do
  set -- $machine
  run '' --frames 2 --machine "$1"
  has "AppShellProbe: dpi $2," || fail "machine $1: not $2 dpi"
done
run '' --frames 2 --machine iPhone5,1 --content-scale 2
has "AppShellProbe: dpi 320," || fail "a scale of 2 does not give 320 dpi"
for locale in "pt_PT.UTF-8 28 pt-PT" "zh_CN.UTF-8 6 zh-CN" "xx_YY 40 xx-YY"; do
  set -- $locale
  status=0
  output=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$1" "$player" --data "$work/Data" --frames 2 2>&1) || status=$?
  has "AppShellProbe: dpi" && has "language $2, phoneLanguage '$3'" || fail "LANG=$1: not language $2 and '$3'"
done
for bad in "--machine bad/name" "--content-scale 0" "--content-scale nan" "--system-version 1..2"; do
  set -- $bad
  status=0
  output=$("$player" --data "$work/Data" --frames 2 "$1" "$2" 2>&1) || status=$?
  [ "$status" -eq 1 ] && has "option '$1' refuses '$2'" || fail "$bad is not refused by name"
done

# ---- Manager fields set by the builder ----
run '' --frames 2
has "screen 640x480" || fail "the default screen is not 640x480"
mkdir -p "$work/set/Data/Managed"
cp "$work"/Data/Managed/*.dll "$work/set/Data/Managed/"
"$builder" --camera-script AppShellScripts.dll AppShellProbe --set PlayerSettings.defaultScreenWidth=320 \
  "$work/set/Data" >"$work/builder-set.txt" 2>&1 || fail "the builder refuses a good --set"
status=0
output=$("$player" --data "$work/set/Data" --frames 2 2>&1) || status=$?
# The 320 x 480 main screen, turned to the demo's landscape left.
has "screen 480x320" || fail "the set screen width is not played"
for bad in "PlayerSettings.defaultScreenWidth=wide|'wide' is not a value of type SInt32" \
           "PlayerSettings.nothing=1|PlayerSettings.nothing: no such field" \
           "Camera.depth=1|Camera is not a global manager" "width=3|'width=3' is not Class.field=value"; do
  status=0
  output=$("$builder" --set "${bad%%|*}" "$work/bad/Data" 2>&1) || status=$?
  [ "$status" -ne 0 ] && has "${bad#*|}" && [ ! -e "$work/bad/Data/mainData" ] || fail "--set ${bad%%|*} is not refused by name"
done

# ---- Messages ----
run '2 send-message Main%20Camera Receive s:two  words \n2 send-message Main%20Camera Receive i:-7\n2 send-message Main%20Camera Receive f:2.5\n2 send-message Main%20Camera Ping\n2 send-message Nobody Receive\n2 send-message Main%20Camera Missing\n' --frames 4
[ "$status" -eq 0 ] || fail "messages: exit $status"
for text in "AppShellProbe: received System.String 'two  words '" "AppShellProbe: received System.Int32 '-7'" \
            "AppShellProbe: received System.Single '2.5'" "AppShellProbe: ping" \
            "SendMessage: object Nobody not found!" \
            "SendMessage: object Main Camera does not have receiver for function Missing!"; do
  has "$text" || fail "messages: no '$text'"
done
run '1 send-message Main%2 Receive\n' --frames 2
[ "$status" -eq 1 ] && has "line 1: a name of 'send-message' has a broken %XX escape" || fail "a broken escape is not refused"

[ "$failures" -eq 0 ] && echo "ok   app shell"
[ "$failures" -eq 0 ]
