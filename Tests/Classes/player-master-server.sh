#!/usr/bin/env bash
# The master-server client in the real player: the demo's "mainData" carries
# it in slot 16 (the data builder's tests read it back), the player steps it
# every frame on the absent networking kit's peer, which never starts, and
# shuts it down at quit; none of this writes a line about the master server,
# and the report names the kit Null and the downloads' web streams real.
# Usage: player-master-server.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

status=0
"$player" --data "$demo" --frames 40 --log "$work/player.log" >/dev/null 2>&1 || status=$?
log="$work/player.log"
if [ "$status" -ne 0 ]; then
  fail "exit $status (wanted 0)"
elif ! grep -qx "Ran 40 frames." "$log" || ! grep -qx "Player shut down." "$log"; then
  fail "the run did not reach its frames and its shutdown"
elif grep -qi "master server\|MasterServer" "$log"; then
  fail "master-server lines in the log:"
  grep -i "master server\|MasterServer" "$log"
elif ! grep -qx "Service networking kit: Null" "$log" || ! grep -qx "Service web stream downloads: real" "$log"; then
  fail "service report:"
  grep "^Service " "$log"
else
  echo "ok   master server idle over 40 frames and quit"
fi
exit $((failures > 0))
