// The playable level as the player runs it (see DemoPlayerSession.h: the
// player's modules, the OpenGL ES 2.0 device, the level's own frames) with
// 50, 200 and 500 copies of its "Peasant Man" walking its grid, against the
// same level with those copies switched off, in alternating rounds of one
// run: "ms_per_frame" and "reference_ms_per_frame" (wall time: the device
// draws on worker threads), their "ratio", and the managed bytes the main
// thread allocated a frame with and without them ("gc_bytes_per_frame",
// "reference_gc_bytes_per_frame"; a walking peasant should allocate
// nothing). The data folder is the game's with the peasant-benchmark test
// scene, whose host in the level makes and switches the copies.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Game/GamePlayerBenchmark.h"

namespace
{
const int kFramesPerRound = 60;
const int kRounds = 7;
const int kWarmFrames = 30;
const char kHost[] = "PeasantBenchmarkHost";

long long Allocated()
{
    return GamePlayerHostAnswer<long long>(CallGamePlayerHost(kHost, "Allocated"), 0);
}

// The copies walking: the number whose movers walk, -1 when the host is missing.
int Walkers(int count)
{
    void* arguments[1] = {&count};
    return GamePlayerHostAnswer<int>(CallGamePlayerHost(kHost, "Walkers", arguments, 1), -1);
}

const int kMostWalkers = 500;

// One session for the process: the level loads once, and the run with the
// most walkers ends it (a session left to the statics' destruction would
// shut down after the player's own statics are gone).
DemoPlayerSession* gSession = nullptr;
int gStarted = 0;

void EndSession()
{
    delete gSession;
    gSession = nullptr;
    gStarted = -1;
}

bool StartLevel(benchmark::State& state)
{
    int& started = gStarted;
    if (started == 0)
    {
        started = -1;
        gSession = new DemoPlayerSession;
        if (!StartGamePlayerLevel(*gSession, state, OVANA_GAME_BENCHMARK_DATA_FOLDER, kHost))
            return false;
        started = 1;
    }
    if (started < 0)
        state.SkipWithError("the player did not start on the peasant benchmark's folder, or its session has ended");
    return started > 0;
}

struct RoundFigures
{
    double msPerFrame;
    double bytesPerFrame;
};

RoundFigures TimeFrames()
{
    const long long bytesBefore = Allocated();
    const double start = GamePlayerWallSeconds();
    for (int frame = 0; frame < kFramesPerRound; ++frame)
        DemoPlayerSession::Frame();
    const double seconds = GamePlayerWallSeconds() - start;
    const long long bytes = Allocated() - bytesBefore;
    return {seconds * 1000.0 / kFramesPerRound, double(bytes) / kFramesPerRound};
}

void BM_PlayableLevelWithWalkingPeasants(benchmark::State& state)
{
    if (!StartLevel(state))
        return;
    const int count = int(state.range(0));
    int walking = Walkers(count);
    if (walking < 0)
    {
        state.SkipWithError("the host's copies could not be made");
        return;
    }
    for (auto _ : state)
        for (int frame = 0; frame < kWarmFrames; ++frame)
            DemoPlayerSession::Frame();
    std::vector<double> ours, reference, oursBytes, referenceBytes;
    for (int round = 0; round < kRounds; ++round)
    {
        walking = Walkers(count);
        const RoundFigures with = TimeFrames();
        Walkers(0);
        const RoundFigures without = TimeFrames();
        ours.push_back(with.msPerFrame);
        oursBytes.push_back(with.bytesPerFrame);
        reference.push_back(without.msPerFrame);
        referenceBytes.push_back(without.bytesPerFrame);
    }
    state.counters["walking"] = walking;
    state.counters["ms_per_frame"] = GamePlayerMedian(ours);
    state.counters["reference_ms_per_frame"] = GamePlayerMedian(reference);
    state.counters["ratio"] = GamePlayerMedian(ours) / GamePlayerMedian(reference);
    state.counters["gc_bytes_per_frame"] = GamePlayerMedian(oursBytes);
    state.counters["reference_gc_bytes_per_frame"] = GamePlayerMedian(referenceBytes);
    if (count == kMostWalkers)
        EndSession();
}
BENCHMARK(BM_PlayableLevelWithWalkingPeasants)
    ->Arg(50)
    ->Arg(200)
    ->Arg(kMostWalkers)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
