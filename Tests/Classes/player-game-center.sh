#!/usr/bin/env bash
# The demo's social platform in the player: without game services it warns,
# signs in false and its score report answers false at once after one check
# message; with the local kit (--game-service local) it signs in after the
# photo load fails, the score report answers true through the queue and the
# leaderboard screen lists the score; on system 4.0 the service is
# unsupported, on 4.3 it signs in without a photo load. The start-up report
# names the game services real only with the kit; an unknown kit is refused.
# Usage: player-game-center.sh <ovana-player> <demo Data folder>
set -u
player=$1
demo=$2
export MONO_DEBUG=no-gdb-backtrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
failures=0

# check <name> <player arguments> -- <expected lines in order> ... [! <absent line>]
check() {
  local name=$1 arguments=$2
  shift 2
  local status=0
  "$player" --data "$demo" --frames 30 --log "$work/player.log" $arguments >/dev/null 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: exit $status"
    tail -20 "$work/player.log"
    failures=$((failures + 1))
    return
  fi
  # The wanted lines in this order, each once (the check's message included).
  local social
  social=$(grep -E "^(Warning, GameCenter|User authenticated|Failed to download image|The user probably|Not authenticated|DemoBehaviour: social|Leaderboard screen|  [0-9]+\. )" "$work/player.log")
  local wanted
  wanted=$(printf '%s\n' "$@")
  if [ "$social" != "$wanted" ]; then
    echo "FAIL $name: the social lines were"
    echo "$social"
    echo "wanted:"
    echo "$wanted"
    failures=$((failures + 1))
    return
  fi
  echo "ok   $name"
}

check "no game services" "" \
  "Warning, GameCenter is not supported on this device" \
  "DemoBehaviour: social authenticated False, user " \
  "Not authenticated: call Social.localUser.Authenticate first" \
  "DemoBehaviour: social score 4200 reported False"

check "the local kit" "--game-service local" \
  "User authenticated (>iOS5)" \
  "Failed to download image: The player has no photo." \
  "The user probably does not have a profile photo set up" \
  "DemoBehaviour: social authenticated True, user Local Player" \
  "DemoBehaviour: social score 4200 reported True" \
  "Leaderboard screen (default): 1 scores" \
  "  1. L:0001 demo.distance 4200"

check "the local kit on 4.0" "--game-service local --system-version 4.0" \
  "Warning, GameCenter is not supported on this device" \
  "DemoBehaviour: social authenticated False, user " \
  "Not authenticated: call Social.localUser.Authenticate first" \
  "DemoBehaviour: social score 4200 reported False" \
  "Leaderboard screen (default): 0 scores"

check "the local kit on 4.3" "--game-service local --system-version 4.3" \
  "User authenticated" \
  "DemoBehaviour: social authenticated True, user Local Player" \
  "DemoBehaviour: social score 4200 reported True" \
  "Leaderboard screen (default): 1 scores" \
  "  1. L:0001 demo.distance 4200"

for kit in "" "--game-service local"; do
  "$player" --data "$demo" --frames 1 --log "$work/services.log" $kit >/dev/null 2>&1
  wanted="Service game services: $([ -n "$kit" ] && echo real || echo Null)"
  if grep -qx "$wanted" "$work/services.log"; then
    echo "ok   ${kit:-no kit}: $wanted"
  else
    echo "FAIL ${kit:-no kit}: wanted '$wanted'"
    grep "^Service game" "$work/services.log"
    failures=$((failures + 1))
  fi
done

status=0
"$player" --data "$demo" --frames 1 --game-service remote >"$work/refused.txt" 2>&1 || status=$?
if [ "$status" -eq 1 ] && grep -q "option '--game-service' refuses 'remote'" "$work/refused.txt"; then
  echo "ok   an unknown kit is refused"
else
  echo "FAIL an unknown kit: exit $status"
  cat "$work/refused.txt"
  failures=$((failures + 1))
fi
exit $((failures > 0))
