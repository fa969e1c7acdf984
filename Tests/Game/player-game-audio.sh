#!/usr/bin/env bash
# The game's sound players, music and animation library in the player, in
# the builder's test scenes, read from their probe lines and from the sound
# captured with --audio-capture: audio assets' defaults, a stereo clip
# delayed 0.5 s starting 22050 samples after an undelayed one of the same
# frame, rolloff modes kept and replaced, a one-shot player gone the frame
# after its clip; random sound players started in one frame with and
# without rapid repeats, a chance of 0, the cycling relay's order, a random
# start past the clip's length (the capture plays only the clip's last half
# second); every relay and trigger, a periodic trigger every half second, a
# targeted player gated by the giant's weapon mode; a fade at time scale 0; the music manager's requests in real
# seconds and one manager after a level load; the animation libraries'
# events once a pass, colliding trigger texts, speeds, lengths, a late clip,
# a copy, an exclusive mixing list; and failures of an unset asset and a
# lonely relay, logged for their messages while the game goes on.
# Usage: player-game-audio.sh <ovana-player> <ovana-databuilder> <game Data folder> <GameProbes.dll>
set -u
player=$1
builder=$2
game=$3
probes=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game-scene-kit.sh"
# run <name> <player options...>: the scene's run, its sound in $work/<name>/audio.wav.
run() {
  local name=$1
  shift
  run_player "$name" --audio-capture "$work/$name/audio.wav" "$@"
}
# within <value> <low> <high>
within() { python3 -c 'import sys; v, lo, hi = map(float, sys.argv[1:]); sys.exit(0 if lo <= v <= hi else 1)' "$@" 2>/dev/null; }
sound() { python3 "$here/game_audio.py" "$@"; }

# ---- Audio assets and players ----
scene players --test-scene audio-players
run players --frames 90 --frame-time 0.02
[ "$status" -eq 0 ] || fail "audio-players: exit $status"
no_exception "audio-players"
probe_rows <<'ROWS'
new AudioAsset defaults=1 1 5 40 1 60 1|a new asset: volume, pitch, min and max distance, doppler level, spread, rolloff
stored AudioAsset defaults=1 1 5 40 1 60 1|an asset the builder stored with nothing set keeps the defaults
the burst's rolloff=1|the played asset is linear
rolloff of a custom source after a linear asset=2|a source with custom rolloff keeps it
rolloff of a logarithmic source after a linear asset=1|a logarithmic source takes the asset's linear rolloff
stereo channels=2|the delayed clip is stereo
delay in samples=22050|a stereo delay of 0.5 s is 44100 x 0.5 samples
one-shot object=One Shot Sound|PlayAtPoint makes its object
one-shot at=(1, 2, 3)|at the point
one-shot playing=True|playing from the call
one-shot played frames=5|a 0.1 s clip plays five frames of 0.02 s
one-shot gone frames after its clip ended=1|the object is gone the frame after its clip ends
ROWS
# The undelayed 440 Hz burst and the delayed stereo tone asked for in one frame: onsets 22050 samples apart.
mapfile -t onsets < <(sound "$work/players/audio.wav" onsets 0.02 0.05)
if [ "${#onsets[@]}" -lt 2 ] || [ $((onsets[1] - onsets[0])) -ne 22050 ]; then
  fail "the delayed stereo tone: onsets ${onsets[*]} are not 22050 samples apart"
fi
[ -n "${onsets[0]:-}" ] && within "$(sound "$work/players/audio.wav" level 440 "$(python3 -c "print(${onsets[0]} / 44100 + 0.01)")" \
  "$(python3 -c "print(${onsets[0]} / 44100 + 0.09)")")" 0.45 0.55 || fail "the first onset is not the 440 Hz burst"
[ -n "${onsets[1]:-}" ] && within "$(sound "$work/players/audio.wav" level 1000 "$(python3 -c "print(${onsets[1]} / 44100 + 0.01)")" \
  "$(python3 -c "print(${onsets[1]} / 44100 + 0.2)")")" 0.45 0.55 || fail "the second onset is not the 1000 Hz stereo tone"

# ---- Random sound players and the cycling relay ----
scene random --test-scene random-sound-players
run random --frames 250 --frame-time 0.02
[ "$status" -eq 0 ] || fail "random-sound-players: exit $status"
no_exception "random-sound-players"
probe_rows <<'ROWS'
twins playing in their start frame=1|of two players starting one clip in a frame, the second is skipped
rapid twins playing in their start frame=2|with rapid repeats allowed, both play
the silent twin asked 40 ms later plays=False|0.04 s after the first start the clip is still skipped
the silent twin asked 60 ms later plays=True|0.06 s after it, it plays
chance 0 at a draw of 0.001 plays=False|chance 0 does not play at a draw above 0
chance 0 at a draw of 0 plays=True|chance 0 plays at a draw of exactly 0
cycling order=1 2 3 1|the cycling relay fires its players in order and wraps
start range before=9|the start range as authored
start range stored=2|the start range is clamped to the 2 s clip and stored
sources on the start range player's own object=0|the clip seeked is the player's, whose source is on another object
start range at the engine's draw=2|the stored range stays
source time in [0, 2]=True|the engine's draw starts the source within the clip
ROWS
# The draw of 0.75 over 2 s starts the two-part clip at 1.5 s: half a second of
# its 880 Hz part, none of its 440 Hz part, then silence.
at=$(value "start range plays at real time")
if [ -n "$at" ]; then
  window() { python3 -c "print($at + $1, $at + $2)"; }
  read -r a b < <(window 0.05 0.4)
  within "$(sound "$work/random/audio.wav" level 880 "$a" "$b")" 0.45 0.55 || fail "the random start does not play the clip's 880 Hz end"
  within "$(sound "$work/random/audio.wav" level 440 "$a" "$b")" 0 0.01 || fail "the random start plays the clip's 440 Hz beginning"
  read -r a b < <(window 0.6 1.4)
  within "$(sound "$work/random/audio.wav" level 880 "$a" "$b")" 0 0.01 || fail "the clip plays on past its end"
else
  fail "no start time of the random start"
fi

# ---- The relays and triggers ----
scene relays --test-scene sound-relays
run relays --frames 125 --frame-time 0.02
[ "$status" -eq 0 ] || fail "sound-relays: exit $status"
no_exception "sound-relays"
probe_rows <<'ROWS'
SoundRelayA plays=True|SoundRelayA's message plays its object's random sound player
SoundRelayB plays=True|SoundRelayB's message
SoundRelayC plays=True|SoundRelayC's message
ReactionRelay.Trigger plays=True|ReactionRelay.Trigger
ChanceSoundRelay at a toss of 0 plays=True|the chance relay plays when its toss is 0
ChanceSoundRelay at a toss of 1 plays=False|and not when it is 1
SoundPair.PlayFirst=TestClipA|SoundPair plays its first asset
SoundPair.PlaySecond=TestClipB|and its second
DualSoundTrigger first=TestClipA|DualSoundTrigger's first message
DualSoundTrigger second=TestClipB|and its second
AssetSoundTrigger=TestClipC|AssetSoundTrigger's message plays its asset
TargetedSoundPlayer with an unarmed giant plays=False|the targeted player's gate stays shut while the giant is unarmed
TargetedSoundPlayer with an armed giant plays=True|the targeted player plays while the giant is armed
TargetedSoundPlayer with a giant in weapon mode 2 plays=False|only weapon mode 1 opens the gate
ROWS
# Fired every 0.5 s of game time: 25 frames of 0.02 s apart (26 where the sum of frame times falls just short).
python3 -c 'import sys; n = int(sys.argv[1]); gaps = [int(g) for g in sys.argv[2:]]; sys.exit(0 if n >= 4 and len(gaps) == n - 1 and all(g in (25, 26) for g in gaps) else 1)' \
  "$(value "periodic starts")" $(value "periodic gaps (frames)") 2>/dev/null ||
  fail "the periodic trigger fired $(value "periodic starts") times, $(value "periodic gaps (frames)") frames apart"

# ---- A fade at time scale 0 ----
scene fade --test-scene audio-fade
run fade --frames 70 --frame-time 0.02
[ "$status" -eq 0 ] || fail "audio-fade: exit $status"
no_exception "audio-fade"
[ "$(value "game time at the fade")" = "$(value "game time after the fade")" ] || fail "the game time moved at time scale 0"
within "$(value "volume 25 frames into the fade")" 0.48 0.52 || fail "the fade is not at 0.5 after 25 frames (0.5 real s)"
expect "probe volume 50 frames into the fade=0" "the fade reaches 0 after 50 frames (1 real s)"
expect "probe still playing after the fade=True" "the faded player still plays"

# ---- The music manager ----
scene music --test-scene music-manager
run music --frames 500 --frame-time 0.02
[ "$status" -eq 0 ] || fail "music-manager: exit $status"
no_exception "music-manager"
probe_rows <<'ROWS'
StopMusic with nothing playing=null|StopMusic with nothing playing answers no handle
second's player=Music: TestMusicB|a track's player is named after its asset
second's volume=1|the second track plays
second's name at once=Music: TestMusicB (fading out)|the other track's player gets the suffix in the call
first's player=Music: TestMusicA|the asked-for track gets its player
first's volume at the start=0|the asked-for track starts at 0
first's volume after 1 s=0.5|halfway through its 2 s fade
first's volume after its fade=1|and reaches 1
second's last volume=0|the other track is at 0 when its player goes
players before and after asking again=1 1|asking again for a playing track makes no player
first's volume after asking again=0.5|it fades to the new volume
first's player kept=True|on its own player
first's volume after the wait=0.5|FadeMusic of no asset touches no player
music managers after the load=1|one manager after a level load
manager after the load=Music Manager|the manager's object survives the load
ROWS
within "$(value "first's fade took (real s)")" 1.99 2.01 || fail "the 2 s fade took $(value "first's fade took (real s)") real s"
within "$(value "second destroyed after (real s)")" 2.0 2.041 || fail "the other track went after $(value "second destroyed after (real s)") real s, not at the end of its 2 s fade"
within "$(value "FadeMusic of no asset waited (real s)")" 3.0 3.041 || fail "FadeMusic of no asset waited $(value "FadeMusic of no asset waited (real s)") real s, not 3"

# ---- The animation library ----
scene library --test-scene animation-library
run library --frames 160 --frame-time 0.02
[ "$status" -eq 0 ] || fail "animation-library: exit $status"
no_exception "animation-library"
# 3.2 s of 1 s clips: the cue at 0.5 of each pass fires three times on each
# character sharing the clip (twice the lines if the shared clip held the event twice).
for character in "Character One" "Character Two"; do
  [ "$(count "probe cue of $character")" = 3 ] || fail "$character's cue fired $(count "probe cue of $character") times in three passes"
done
# ("Cue", "dA") and ("Cued", "A") at one time: two events, each once a pass.
[ "$(count "probe Cue dA")" = 3 ] && [ "$(count "probe Cued A")" = 3 ] ||
  fail "the triggers whose texts join alike fired $(count "probe Cue dA") and $(count "probe Cued A") times, not 3 and 3"
probe_rows <<'ROWS'
GetScaledLength of the 2 s clip at base speed 2=0.2|0.2 x 2 s / 2
GetScaledLength of a 1 s clip at base speed 0=0.2|a base speed of 0 divides by 1
GetSpeed=0.5|the base speed
state speed after start=0.5|the start applies the base speed
state speed after SetSpeedScale (2) on base 0.5=1|SetSpeedScale sets base x scale
state speed after Apply=0.5|Apply sets the base speed again
GetEntry of a missing name=System.Exception: AnimationLibrary: no entry for clip 'NoSuchClip' in the library of 'Speed Character': The given key 'NoSuchClip' was not present in the dictionary.|the missing-entry error names the clip, the object and the lookup's error
GetEntry before any entry=null|a library of no entries answers null
lookup built before the late clip=True|the lookup exists before the clip is added
entries after the late clip=LibraryLate LibraryLong LibrarySlow LibraryStill|the entries are rebuilt for the late clip and sorted by name
authored base speed after the rebuild=2|authored settings survive the rebuild
GetEntry of the late clip=LibraryLate|the rebuilt lookup finds the late clip
copy's scaled length before CopyFrom=1|the copy's own entry: 0.5 x 2 s / 1
copy's entries=LibraryLong|CopyFrom copies the entries of the clips the library has
copy's scaled length after CopyFrom=0.2|the copied entry answers, not the replaced one
exclusive arm moved=True|the exclusive list's other transform is animated
exclusive leg height=0|the listed leg is not
ROWS
[ "$(grep -ac "^AnimationEntry: the exclusive mixing list of clip 'LibraryLimbs' holds an item without a transform" <<<"$output")" = 1 ] ||
  fail "the unset item of the exclusive list is not warned about once"

# ---- Failures: an unset asset, a relay without a random sound player ----
scene failures --test-scene audio-failures
printf '3 send-message Silent%%20Trigger PlaySound\n4 send-message Lonely%%20Relay PlaySoundA\n' >"$work/failures.input"
run failures --frames 12 --frame-time 0.02 --input "$work/failures.input"
[ "$status" -eq 0 ] || fail "audio-failures: exit $status"
[ "$(grep -ac "^NullReferenceException: Object reference not set to an instance of an object" <<<"$output")" = 2 ] ||
  fail "not one null-reference failure for each of the two messages"
grep -aq "at AssetSoundTrigger.PlaySound ()" <<<"$output" || fail "the unset asset's failure does not name its message"
grep -aq "at AudioPlayer.Play (AudioAsset asset" <<<"$output" || fail "the unset asset fails elsewhere than in AudioPlayer.Play"
grep -aq "at SoundRelayA.PlaySoundA ()" <<<"$output" || fail "the lonely relay's failure does not name its message"
expect "probe frame 10=reached" "the game goes on after the failures"

# ---- Character animation sets, speed control, the speed animator and the state overlay ----
scene sets --test-scene animation-sets
run sets --frames 90 --frame-time 0.02
[ "$status" -eq 0 ] || fail "animation-sets: exit $status"
no_exception "animation-sets"
probe_rows <<'ROWS'
act in modes 0 1 2=SetsA SetsA SetsA|the every-mode clip listed first answers in every mode
an action no set carries=NoSuchAction|without strict an unknown action is its own clip name
armed in mode 0=armed|without strict an unmatched mode falls back to the action name
indexer of act=SetsA|the first set of a name wins
strict, no set=Exception: No animation set for the action "NoSuchAction".|strict: the error names the action
strict, no clip for the mode=Exception: No clip for the mode Normal in the set of the action "armed".|strict: the error names the mode and the action
first key before any change=False|a key first seen in mode 0
second key before any change=False|a key first seen in mode 0
first key after a change=True False|each key learns of a change once
second key after a change=True False|each key learns of a change once
a new key in mode 0=False|a new key in mode 0 sees no change
states enumerated=3|the enumerator is the animation's
global multiplier authored 5, next frame=3|the global multiplier is held within 3
SetsC speed at global 3=3|base 1 x multiplier 1 x global 3
SetsC speed at base 1, multiplier 2, global 1.5=3|state speed = base x multiplier x global
global rising in the first fade=True|the first fade runs
global falling in the second fade=True|FadeGlobal stops the running fade
global 1 s after FadeGlobal (0, 1)=0|the fade ends exactly on its target
cart at rest band=1 1|at rest: band 1, its clip cross-faded at the first step
cart watches its own transform=True|an empty target watches the own transform
bands of 0.0999, 0.1, 1.9999, 2, NaN=1 2 2 3 3|the bounds belong to the band above; NaN is fast
cart at 1 u/s band=2 2|1 u/s is band 2
cart disabled playing band=0|disabled, the playing band is forgotten
cart re-enabled playing band=2|re-enabled, the band's clip is cross-faded again
cart band in frame 27=2|held
cart band in frame 28=2|held
cart band in frame 29=2|held for three steps
cart band in frame 30=3|classified again after the hold
cart cross-fades in frames=10 23 29|one cross-fade a band change (at 1 u/s from frame 10; re-enabled in 23; 3 u/s once the hold of three steps from 26 ends), none while a band is held over frames
fill at normalised time 2.25=0.25|time mode fills by the fraction of the pass
sorted names=SetsA SetsC SetsB Gone|layer 0 before layer 1, by name within a layer, a gone state last
colours after Rebuild=1 True|Rebuild to one group trims the colours, keeping the first
rebuilt names in the animation's order=True|Rebuild lists the animation's states in its order
colours after adding a group=2 True|a new group appends a colour and keeps the old
ROWS
within "$(value "armed weight 0.1 s into its fade")" 0.35 0.65 || fail "0.1 s into the 0.2 s cross-fade the weight is $(value "armed weight 0.1 s into its fade")"
within "$(value "armed weight 0.24 s into its fade")" 0.99 1.01 || fail "after the 0.2 s cross-fade the weight is $(value "armed weight 0.24 s into its fade")"

[ "$failures" -eq 0 ] || exit 1
echo "ok   game audio scenes"
