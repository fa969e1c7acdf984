#!/usr/bin/env bash
# Runs the tests under the sanitizers, each build in a folder of its own:
# - address (build-asan/, or $OVANA_ASAN_BUILD_DIR): AddressSanitizer with
#   UndefinedBehaviorSanitizer, the whole suite through CTest;
# - thread (build-tsan/, or $OVANA_TSAN_BUILD_DIR): ThreadSanitizer, the test
#   executables that run threads (threads and jobs, the allocators, the
#   preload manager, the persistent manager's threaded loading, material
#   reads on a second thread, web streams, the audio kit's mixer and stream
#   threads, the accelerometer's appends, camera frames written on the
#   capture queue while the main thread reads them,
#   the player; the planted finaliser-thread race and the coroutines of the
#   script components, under the runtime's hybrid suspend; eight batched
#   raycasts at once; particle systems, colliding ones with their
#   sub-emitters too, on 1, 4 and 8 job workers),
#   each $OVANA_TSAN_REPEAT times (default 20), then the player on the demo
#   Data folder (build-tsan/DemoData/Data) $OVANA_TSAN_PLAYER_RUNS times
#   (default 5), 300 frames walking its levels in real time; a command still running after
#   $OVANA_SANITIZER_COMMAND_SECONDS seconds (default 900) is stopped and fails;
# - flips (the player of the clang address-sanitizer build the fuzzers use,
#   tools/asan-build.sh: build-fuzz/, or $OVANA_FUZZ_BUILD_DIR):
#   tools/flip-bits.py, $OVANA_FLIP_COUNT
#   single-bit flips (default 1000) of the game's mainData (its title level)
#   and of its playable level's file each, from the seed $OVANA_FLIP_SEED (default 1), 30 frames a run.
# - hostile (the player of the same build as flips): every file of the demo
#   Data folder (DemoData/Data),
#   its managed images included, damaged $OVANA_HOSTILE_COUNT times (default
#   50) by flips, byte runs and truncation from the seed $OVANA_HOSTILE_SEED
#   (default 1), the manifest left as it is, $OVANA_HOSTILE_FRAMES frames a
#   run (default 10): each run ends within 30 s with exit 0, or exit 1 naming
#   the file; then the player with its preferences file replaced by random
#   bytes, a folder, a 50 MB file and an empty file must play and leave a
#   good file.
# $OVANA_SANITIZERS picks the parts (default "address thread flips"); the builds
# use $OVANA_BUILD_JOBS jobs (default: the processor count). Fails on any
# sanitizer report or failed test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
parts=${OVANA_SANITIZERS:-address thread flips}
jobs=${OVANA_BUILD_JOBS:-$(nproc)}
export MONO_DEBUG=no-gdb-backtrace

"$root/tools/install-deps.sh"

# OVANA_SANITIZE compiles with light optimisation and line tables; the lld
# linker links the sanitized test executables far faster (CI runs this on
# two cores).
configure() {
  local build=$1 kind=$2
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DOVANA_SANITIZE="$kind" -DOVANA_BUILD_BENCHMARKS=OFF \
      -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
  fi
}

status=0

run_address() {
  local build=${OVANA_ASAN_BUILD_DIR:-$root/build-asan}
  configure "$build" address
  cmake --build "$build" -j "$jobs"
  echo "== address and undefined-behaviour sanitizers: the whole suite"
  if ! (cd "$build" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j "$jobs"); then
    status=1
  fi
}

# Test executables with threads, relative to the build folder.
threaded_tests=(
  Tests/Runtime/Threads/ThreadsTests
  Tests/Runtime/Allocator/AllocatorTests
  Tests/Runtime/Misc/PreloadTests
  Tests/Runtime/Serialize/PersistentManagerLoadingTests
  Tests/PlatformDependent/CommonWebPlugin/CommonWebPluginTests
  Tests/Runtime/Misc/PlayerTests
  Tests/Runtime/Shaders/Asset/ShaderAssetTests
  Tests/PlatformDependent/Linux/GameCenterTests
  Tests/Runtime/Audio/Kit/AudioKitTests
  Tests/Runtime/Audio/AudioTests
)
# Test executables run for some of their tests: the executable, its filter and
# the runtime's suspend mode ("preemptive", the player's, unless a third word
# says "hybrid"). This sanitizer holds back an asynchronous signal to a thread
# blocked on a lock, so the signal-driven stop of a collection can wait for
# ever on the runtime's finaliser thread while it waits for one of the
# runtime's own locks; under hybrid suspend a thread waiting inside the
# runtime counts as stopped and no signal is needed. Only tests that attach no
# thread waiting in native code (the case the player's default is for) take it.
# The social platform's threaded tests are not here: under this sanitizer
# the runtime's preemptive suspend can wait for ever on its finaliser thread
# while a kit thread waits in native code (seen in about one run in three on
# a loaded machine), and hybrid suspend cannot stop such a thread either;
# the tests stage runs them without the sanitizer.
filtered_threaded_tests=(
  "Tests/Runtime/Mono/ScriptComponentTests FinaliserRace*:CoroutineTest.* hybrid"
  "Tests/Runtime/Dynamics/DynamicsTests BatchedRaycast.EightBatchesAtOnce*"
  "Tests/Runtime/Graphics/ParticleSystem/ParticleSystemTests ParticleSystemUpdate.TheParticlesAreTheSameAtAnyWorkerCount:ParticleCollision.CollidingSystemsAndTheirSubEmittersGiveTheSameParticlesAtAnyWorkerCount"
  "Tests/Runtime/Input/InputTests MotionReadings.*"
  "Tests/PlatformDependent/Linux/PlatformKitsTests CameraCapture.FramesFromTheQueueThreadWhileTheMainThreadReads"
)

# No command of this part may hang the run: past this many seconds it fails.
command_seconds=${OVANA_SANITIZER_COMMAND_SECONDS:-900}

# Runs one command; a sanitizer report (exit code 66, or a warning in the
# log) or a failure marks the part failed and shows the log's end.
run_checked() {
  local name=$1 log=$2
  shift 2
  local ended=0
  timeout --kill-after=10 "$command_seconds" "$@" >"$log" 2>&1 || ended=$?
  if [ "$ended" -eq 0 ] && ! grep -q "WARNING: ThreadSanitizer" "$log"; then
    echo "ok   $name"
  elif [ "$ended" -eq 124 ] || [ "$ended" -eq 137 ]; then
    echo "FAIL $name: still running after ${command_seconds}s, stopped (log in $log)"
    tail -n 20 "$log"
    status=1
  else
    echo "FAIL $name (log in $log)"
    grep -m 5 -A 20 "WARNING: ThreadSanitizer" "$log" || tail -n 40 "$log"
    status=1
  fi
}

run_thread() {
  local build=${OVANA_TSAN_BUILD_DIR:-$root/build-tsan}
  local repeat=${OVANA_TSAN_REPEAT:-20} player_runs=${OVANA_TSAN_PLAYER_RUNS:-5}
  configure "$build" thread
  local targets=(ovana-player ovana_demo_data)
  for test in "${threaded_tests[@]}"; do targets+=("$(basename "$test")"); done
  for entry in "${filtered_threaded_tests[@]}"; do targets+=("$(basename "${entry%% *}")"); done
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
  echo "== thread sanitizer: threaded tests x$repeat, player x$player_runs"
  local logs="$build/sanitizer-logs"
  mkdir -p "$logs"
  # The libraries built without the sanitizer: their own accesses are left
  # out, their locks still order ours (Tests/TestSupport/thread-sanitizer.supp).
  TSAN_OPTIONS="exitcode=66 second_deadlock_stack=1 $(cat "$root/Tests/TestSupport/thread-sanitizer.options")"
  export TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$root/Tests/TestSupport/thread-sanitizer.supp"
  for test in "${threaded_tests[@]}"; do
    local name
    name=$(basename "$test")
    run_checked "$name x$repeat" "$logs/$name.log" \
      bash -c 'cd "$(dirname "$1")" && "./$(basename "$1")" --gtest_repeat="$2"' _ "$build/$test" "$repeat"
  done
  for entry in "${filtered_threaded_tests[@]}"; do
    local test filter suspend name
    read -r test filter suspend <<<"$entry"
    suspend=${suspend:-preemptive}
    name=$(basename "$test")
    run_checked "$name ($filter) x$repeat" "$logs/$name.log" \
      env MONO_THREADS_SUSPEND="$suspend" bash -c 'cd "$(dirname "$1")" && "./$(basename "$1")" --gtest_repeat="$2" --gtest_filter="$3"' _ \
      "$build/$test" "$repeat" "$filter"
  done
  for run in $(seq 1 "$player_runs"); do
    run_checked "player demo run $run" "$logs/player-$run.log" \
      "$build/Classes/ovana-player" --data "$build/DemoData/Data" --frames 300 --load-levels --real-time
  done
  # The local game-services kit answers on a thread of its own.
  run_checked "player demo run with the local game services" "$logs/player-game-services.log" \
    "$build/Classes/ovana-player" --data "$build/DemoData/Data" --frames 120 --game-service local
}

# The player and the game's and the demo's data of the one address-sanitizer
# build that the fuzzers share, for every part that runs the player on
# damaged data.
asan_player_build() {
  OVANA_FUZZ_BUILD_DIR=$1 OVANA_BUILD_JOBS=$jobs "$root/tools/asan-build.sh" ovana-player ovana_demo_data ovana_game_data
}

run_flips() {
  local build=${OVANA_FUZZ_BUILD_DIR:-$root/build-fuzz}
  asan_player_build "$build"
  echo "== address and undefined-behaviour sanitizers: the player on single-bit flips of the game's data"
  if ! python3 "$root/tools/flip-bits.py" --player "$build/Classes/ovana-player" --data "$build/Data" \
      --files mainData level0 --count "${OVANA_FLIP_COUNT:-1000}" --seed "${OVANA_FLIP_SEED:-1}" \
      --frames 30 --jobs "$jobs"; then
    status=1
  fi
}

# run_preferences <kind>: the ASan player on the demo folder with a damaged
# preferences file; it must play and leave a good file.
run_preferences() {
  local build=$1 kind=$2 home
  home=$(mktemp -d)
  local file="$home/ovana/Library/Preferences/UserDefaults"
  mkdir -p "$(dirname "$file")"
  case $kind in
    random) head -c 4096 /dev/urandom >"$file" ;;
    folder) mkdir "$file" ;;
    large) head -c 50000000 /dev/urandom >"$file" ;;
    empty) : >"$file" ;;
  esac
  local output ended=0
  output=$(XDG_DATA_HOME="$home" ASAN_OPTIONS=exitcode=86:detect_leaks=0 timeout 30 \
    "$build/Classes/ovana-player" --data "$build/DemoData/Data" --frames 10 2>&1) || ended=$?
  if [ "$ended" -eq 0 ] && [ -f "$file" ] && [ "$(head -n 1 "$file")" = "OvanaUserDefaults 1" ] &&
     ! grep -qE "ERROR: AddressSanitizer|runtime error:" <<<"$output"; then
    echo "ok   $kind preferences file"
  else
    echo "FAIL $kind preferences file: exit $ended"
    tail -n 20 <<<"$output"
    status=1
  fi
  rm -rf "$home"
}

run_hostile() {
  local build=${OVANA_FUZZ_BUILD_DIR:-$root/build-fuzz}
  asan_player_build "$build"
  echo "== address and undefined-behaviour sanitizers: the player on hostile data"
  # Two runs a processor: a run spends most of its time waiting for its
  # frames and its loading thread.
  if ! python3 "$root/tools/flip-bits.py" --player "$build/Classes/ovana-player" --data "$build/DemoData/Data" \
      --files all --kinds flip run truncate --count "${OVANA_HOSTILE_COUNT:-50}" \
      --seed "${OVANA_HOSTILE_SEED:-1}" --frames "${OVANA_HOSTILE_FRAMES:-10}" --timeout 30 --jobs $((jobs * 2)); then
    status=1
  fi
  for kind in random folder large empty; do
    run_preferences "$build" "$kind"
  done
}

failed=()
for part in $parts; do
  status=0
  case "$part" in
    address) run_address ;;
    thread) run_thread ;;
    flips) run_flips ;;
    hostile) run_hostile ;;
    *) echo "unknown sanitizer part '$part' (address, thread, flips, hostile)"; exit 2 ;;
  esac
  [ "$status" -eq 0 ] || failed+=("$part")
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "sanitizer parts FAILED: ${failed[*]} (see the FAIL lines above)"
  exit 1
fi
