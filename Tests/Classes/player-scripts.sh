#!/usr/bin/env bash
# The demo's C# behaviours in the player: their log lines in the engine's
# call order, the line after the coroutine's wait, the disabled behaviour's
# Awake alone, its transform turned and moved and its children walked, its
# OnGUI called for the layout pass and the repaint, the GUI behaviour's
# label, button, toggle and window drawn with the built-in skin, no error
# logged, the
# clock, a resource and a preference key read after the
# wait, the second level's behaviour with --load-levels, and a data folder
# without the script image; exit 0 each time.
# The fields the data builder stored are logged at Start.
# Usage: player-scripts.sh <ovana-player> <demo Data folder> <ovana-databuilder>
set -u
player=$1
demo=$2
builder=$3
export MONO_DEBUG=no-gdb-backtrace
failures=0
# The player's preferences live under a per-user folder of the test's own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"

fail() {
  echo "FAIL $1"
  echo "$output"
  failures=$((failures + 1))
}

# line <text>: the first line number of the text in the output, or empty.
line() {
  grep -nF -- "$1" <<<"$output" | head -1 | cut -d: -f1
}

status=0
output=$("$player" --data "$demo" --frames 120 --real-time 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
previous=0
for step in "DemoBehaviour: Awake" "DemoBehaviour: OnEnable" "DemoBehaviour: Start" "DemoBehaviour: first Update" \
            "DemoBehaviour: waited 0.5 seconds, "; do
  at=$(line "$step")
  if [ -z "$at" ] || [ "$at" -le "$previous" ]; then
    fail "'$step' missing or out of order"
    break
  fi
  previous=$at
done
[ -n "$(line "DisabledDemoBehaviour: Awake")" ] || fail "the disabled behaviour is not awoken"
for never in "DisabledDemoBehaviour: OnEnable" "DisabledDemoBehaviour: Start" "DisabledDemoBehaviour: first Update"; do
  [ -z "$(line "$never")" ] || fail "the disabled behaviour logged '$never'"
done
[ "$(grep -cF "DemoBehaviour: first Update" <<<"$output")" -eq 1 ] || fail "first Update logged more than once"
# The GUI repaints every frame: the behaviour's OnGUI sees a layout pass and
# then the repaint, after its first Update.
gui_layout=$(line "DemoBehaviour: OnGUI Layout")
gui_repaint=$(line "DemoBehaviour: OnGUI Repaint")
if [ -z "$gui_layout" ] || [ -z "$gui_repaint" ] || [ "$gui_layout" -ge "$gui_repaint" ] ||
   [ "$gui_layout" -le "$(line "DemoBehaviour: first Update")" ]; then
  fail "the demo's OnGUI did not see the layout pass and then the repaint"
fi
[ -z "$(line "DisabledDemoBehaviour: OnGUI")" ] || fail "the disabled behaviour got GUI events"
# The GUI behaviour draws its label and button with the built-in skin, in the
# built-in font.
[ -n "$(line "DemoGUI: drew a label and a button with the skin GameSkin")" ] ||
  fail "the GUI behaviour did not draw with the built-in skin"
[ -n "$(line "DemoGUI: drew window 0")" ] || fail "the GUI behaviour's window did not draw"
# Nothing but the scripts' own lines and the lookups of script classes not
# yet in the engine image logs through the engine: no error from the GUI.
[ -z "$(grep -F "(Filename: " <<<"$output" |
        grep -vF -e "OvanaEngineDebug Line" -e "CommonScriptingClasses Line")" ] || fail "the engine logged an error"
[ -z "$(line "Couldn't load default font or font material!")" ] || fail "the GUI's default font did not load"
[ -z "$(line "GameSkin/GameSkin.guiskin could not be loaded")" ] || fail "the built-in skin did not load"
# Thirty turns of 3 degrees about its own up and steps of 0.1 along its own
# forward: facing +x, at the sum of the steps; its child found by foreach.
[ -n "$(line "DemoBehaviour: child Demo Child")" ] || fail "the demo's child was not walked"
[ -n "$(line "DemoBehaviour: pose at frame 30, forward (1.00, 0.00, 0.00), position (1.96, 0.00, 1.86)")" ] ||
  fail "the demo's pose at frame 30 is missing or wrong"
[ -z "$(line "LevelDemoBehaviour")" ] || fail "the second level's behaviour ran without --load-levels"
[ -z "$(grep -F "Exception" <<<"$output")" ] || fail "an exception was logged"
[ -n "$(line "Ran 120 frames.")" ] || fail "the frames did not all run"
[ "$failures" -eq 0 ] && echo "ok   demo behaviours"
# The demo's meeting with its second game object, step by step.
previous=0
for step in "DemoBehaviour: found Demo Target (OvanaEngine.GameObject) by name" \
            "DemoBehaviour: found Demo Target (OvanaEngine.GameObject) by tag Player, same object: True" \
            "DemoBehaviour: GetComponent gave Demo Target (DemoTarget)" \
            "Demo Target: message from DemoBehaviour" \
            "DemoBehaviour: destroying Demo Target(Clone) (OvanaEngine.GameObject) in 0.25 seconds" \
            "Demo Target(Clone): OnDestroy"; do
  at=$(line "$step")
  if [ -z "$at" ] || [ "$at" -le "$previous" ]; then
    fail "'$step' missing or out of order"
    break
  fi
  previous=$at
done
[ "$failures" -eq 0 ] && echo "ok   demo's second game object"
# The fields the data builder stored with the scene, logged at Start: each
# kind of field, and the name of the game object whose transform is referenced.
[ -n "$(line "DemoBehaviour: stored count 5, speed 2.5, loud True, greeting hello from the scene, offset (1.00, 2.00, 3.00), tint (0.25, 0.50, 0.75, 1.00), mood Cheerful")" ] ||
  fail "the stored scalar fields are missing or wrong"
[ -n "$(line "DemoBehaviour: stored steps 3 1 4, tags red green blue, settings 7 Demo settings, anchor Demo Anchor")" ] ||
  fail "the stored array, list, nested and reference fields are missing or wrong"
[ -n "$(line "DemoBehaviour: main camera field of view 60")" ] || fail "the main camera's field of view is missing or wrong"
[ "$(grep -cF "main camera field of view" <<<"$output")" -eq 1 ] || fail "the main camera's field of view is not logged once"
[ -z "$(line "different serialization layout")" ] || fail "a script component read a different layout"
[ "$failures" -eq 0 ] && echo "ok   demo's stored fields"
# A mesh and a texture built from script at Start, and the shared assets'
# mesh stored compressed (level 2), loaded by path and decoded.
[ -n "$(line "DemoBehaviour: script mesh 4 vertices, 2 triangles, normal (0.00, 0.00, -1.00), bounds (1.00, 0.50, 0.00) (1.00, 0.50, 0.00)")" ] ||
  fail "the script-built mesh is missing or wrong"
# The quad's renderer shares a material made from shader text and tinted by
# script, then gets its own copy of it.
[ -n "$(line "DemoBehaviour: script material Demo/Script Tint on Demo/Script Tint, color (0.20, 0.60, 1.00, 1.00), shared by the renderer: True")" ] ||
  fail "the script-made tinted material is missing or wrong"
[ -n "$(line "DemoBehaviour: renderer's own material Demo/Script Tint (Instance), color (0.20, 0.60, 1.00, 1.00), now shared: True")" ] ||
  fail "the renderer's own copy of the tinted material is missing or wrong"
[ -n "$(line "DemoBehaviour: script texture 8x8, corner (1.00, 1.00, 0.50, 1.00)")" ] ||
  fail "the script-filled texture is missing or wrong"
[ -n "$(line "DemoBehaviour: compressed mesh DemoCompressedSphere 425 vertices, bounds (0.00, 0.00, 0.00) (0.50, 0.50, 0.50)")" ] ||
  fail "the compressed mesh is missing or decoded wrong"
# The first level's bar, skinned on two bones, found by name from script.
[ -n "$(line "DemoBehaviour: skinned Skinned Bar 2 bones, mesh Skinned Bar 2 bind poses, skinNormals True")" ] ||
  fail "the skinned bar's renderer is missing or reports wrong"
[ "$failures" -eq 0 ] && echo "ok   demo's meshes, material and texture"
# After the wait: the frame count and a game time of at least the wait, the
# resource's text loaded by a path in another case, no preference stored.
waited=$(line "DemoBehaviour: waited 0.5 seconds, ")
clock=$(line "DemoBehaviour: frame ")
if [ -z "$clock" ] || [ -z "$waited" ] || [ "$clock" -le "$waited" ]; then
  fail "the clock after the wait is missing or out of order"
else
  read -r frame seconds < <(grep -F "DemoBehaviour: frame " <<<"$output" | head -1 |
                              sed -E 's/.*frame ([0-9]+), time ([0-9.Ee+-]+).*/\1 \2/')
  [ "${frame:-0}" -gt 1 ] || fail "frame count ${frame:-none} after the wait"
  awk -v t="${seconds:-0}" 'BEGIN { exit !(t >= 0.5) }' || fail "time ${seconds:-none} after a wait of 0.5 seconds"
fi
[ -n "$(line "DemoBehaviour: resource Demo/Greeting says Hello from the resources")" ] ||
  fail "the resource was not loaded"
[ -n "$(line "DemoBehaviour: preference demo@lastRun stored: False")" ] || fail "a preference key was found in an empty store"
[ "$failures" -eq 0 ] && echo "ok   demo's clock, resource and preference"
# A stored key ('@' reads as '_') is found.
mkdir -p "$XDG_DATA_HOME/ovana/Library/Preferences"
printf 'OvanaUserDefaults 1\ns demo_lastRun yesterday\n' >"$XDG_DATA_HOME/ovana/Library/Preferences/UserDefaults"
status=0
output=$("$player" --data "$demo" --frames 120 --real-time 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "exit status $status with a stored preference"
[ -n "$(line "DemoBehaviour: preference demo@lastRun stored: True")" ] || fail "the stored preference key was not found"
[ "$failures" -eq 0 ] && echo "ok   stored preference"

status=0
output=$("$player" --data "$demo" --frames 120 --real-time --load-levels 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "exit status $status with --load-levels"
for step in "LevelDemoBehaviour: Awake" "LevelDemoBehaviour: OnEnable" "LevelDemoBehaviour: Start" \
            "LevelDemoBehaviour: first Update"; do
  [ -n "$(line "$step")" ] || fail "'$step' missing with --load-levels"
done
[ "$failures" -eq 0 ] && echo "ok   second level's behaviour"
# Without the script image the script components stay unbound: each says so
# once and the player runs its frames.
cp -r "$demo" "$work/Data"
rm -f "$work/Data/Managed/DemoScripts.dll" "$work/Data/Managed/DemoScripts.dll.mdb"
"$builder" --write-manifest "$work/Data" >/dev/null || fail "the manifest could not be rewritten"
status=0
output=$("$player" --data "$work/Data" --frames 3 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "exit status $status without the script image"
for script in DemoBehaviour DisabledDemoBehaviour; do
  [ "$(grep -cF "The class defined in script file named '$script' does not match the file name!" <<<"$output")" -eq 1 ] ||
    fail "the unbound $script is not reported once"
done
[ -z "$(grep -F ": Awake" <<<"$output")" ] || fail "an unbound behaviour ran"
[ -n "$(line "Ran 3 frames.")" ] || fail "the frames did not all run without the script image"
[ "$failures" -eq 0 ] && echo "ok   missing script image"
exit $((failures > 0))
