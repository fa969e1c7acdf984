# The shared kit of the game's player scripts, sourced once the script has
# set player, builder, game (the game's Data folder) and probes
# (GameProbes.dll): a work folder removed on exit, the failure count, and
# the steps every script uses. fail_pattern picks the output lines a failure
# shows; a script may set it before sourcing.
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
output=""
status=0
: "${fail_pattern:=^probe \|^case \|Exception\|rror}"

fail() {
  echo "FAIL $1"
  echo "$output" | grep -a "$fail_pattern" | head -30
  failures=$((failures + 1))
}

# build_scene <name> <builder options...>: a game folder of that test scene in $work/<name>/Data.
build_scene() {
  local name=$1 data="$work/$1/Data"
  shift
  mkdir -p "$data/Managed"
  cp "$game"/Managed/*.dll "$probes" "$data/Managed/"
  "$builder" --game "$@" "$data" >"$work/$name/builder.txt" 2>&1 ||
    { echo "FAIL the builder refuses $*"; cat "$work/$name/builder.txt"; exit 1; }
}
scene() { build_scene "$@"; }

# run_player <name> <player options...>: the player on that scene; its output and exit status.
run_player() {
  local name=$1
  shift
  status=0
  output=$("$player" --data "$work/$name/Data" "$@" 2>&1) || status=$?
}
run() { run_player "$@"; }

line() { grep -axF -- "$1" <<<"$output" >/dev/null; }
count() { grep -acxF -- "$1" <<<"$output"; }
expect() { line "$1" || fail "$2: no line '$1'"; }
# expect_rows: each "line|why" row of standard input is a line the output holds.
expect_rows() {
  while IFS='|' read -r row why; do
    expect "$row" "$why"
  done
}
# probe_rows: each "row|why" of standard input is a line "probe <row>" the output holds.
probe_rows() { while IFS='|' read -r row why; do expect "probe $row" "$why"; done; }
no_exception() { grep -aE "^[A-Za-z.]+Exception" <<<"$output" | grep -aq . && fail "$1 throws: $(grep -am1 "Exception" <<<"$output")"; }
# The first value of the output's "probe <name>=" lines.
value() { sed -n "s/^probe $1=//p" <<<"$output" | head -1; }
# finished <name>: the player exited 0 and the probe logged the end of its cases.
finished() {
  [ "$status" -eq 0 ] || fail "$1: exit $status"
  grep -aq "^probe cases done in frame=" <<<"$output" || fail "$1: the probe did not finish its cases"
}
# For a script whose scenes are the test scenes of their names, played at
# 0.02 s a frame: scene <name>; run <name> <frames> <player options...>.
use_named_scenes_at_fixed_frames() {
  scene() { build_scene "$1" --test-scene "$1"; }
  run() {
    local name=$1 frames=$2
    shift 2
    run_player "$name" --frames "$frames" --frame-time 0.02 "$@"
  }
}
