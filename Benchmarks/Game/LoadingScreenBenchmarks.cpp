// The menu scene as the player runs it (see DemoPlayerSession.h) with its
// loading screen shown, while the playable level loads in the background
// with its activation held back, against the same loading screen idle (no
// load, its entrance over), in rounds of one run, each on a fresh menu
// scene: "ms_per_frame" and "worst_ms" are the mean and the slowest frame
// while the level is read, "reference_ms_per_frame" and
// "reference_worst_ms" those of the idle screen, "ratio" the two means'
// (all wall time, medians of the rounds), "load_frames" the frames a read
// took, and "activation_ms" the frame in which the allowed level joins the
// scene. The data folder is the game's with the loading-benchmark test
// scene, whose host in the menu scene drives the screen and the load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/Game/GamePlayerBenchmark.h"

namespace
{
const int kRounds = 3;
const int kIdleFrames = 120;
const int kMostFrames = 3000;
// Until the loading screen's moves are over, so the idle frames draw it still.
const double kEntranceSeconds = 2.5;

// A call of the menu scene's host; null when it is missing or throws.
MonoObject* CallHost(const char* name)
{
    return CallGamePlayerHost("LoadingBenchmarkHost", name);
}

bool HostSays(const char* name)
{
    return GamePlayerHostAnswer<bool>(CallHost(name), false);
}

// One frame, its wall time in milliseconds.
double TimedFrame()
{
    const double start = GamePlayerWallSeconds();
    DemoPlayerSession::Frame();
    return (GamePlayerWallSeconds() - start) * 1000.0;
}

// Frames until the host says so; false when it never does.
bool FramesUntil(const char* question)
{
    for (int frame = 0; frame < kMostFrames; ++frame)
    {
        if (HostSays(question))
            return true;
        DemoPlayerSession::Frame();
    }
    return false;
}

struct FrameFigures
{
    double meanMs = 0.0;
    double worstMs = 0.0;
    int frames = 0;
};

FrameFigures Figures(const std::vector<double>& times)
{
    FrameFigures figures;
    for (double ms : times)
    {
        figures.meanMs += ms;
        figures.worstMs = std::max(figures.worstMs, ms);
    }
    figures.frames = int(times.size());
    if (figures.frames > 0)
        figures.meanMs /= figures.frames;
    return figures;
}

struct RoundFigures
{
    FrameFigures idle;
    FrameFigures loading;
    double activationMs = 0.0;
};

// One round on a menu scene with the title in; false (with the reason) when the host fails.
bool Round(RoundFigures& round, const char*& failure)
{
    failure = "the loading screen was not shown";
    if (!FramesUntil("ShowLoading"))
        return false;
    const double shown = GamePlayerWallSeconds();
    while (GamePlayerWallSeconds() - shown < kEntranceSeconds)
        DemoPlayerSession::Frame();
    std::vector<double> idle;
    for (int frame = 0; frame < kIdleFrames; ++frame)
        idle.push_back(TimedFrame());
    round.idle = Figures(idle);

    failure = "the level's load was refused";
    if (!HostSays("BeginLoad"))
        return false;
    std::vector<double> loading;
    failure = "the level was not read";
    while (GamePlayerHostAnswer<float>(CallHost("Progress"), -1.0f) < 0.9f)
    {
        if (int(loading.size()) >= kMostFrames)
            return false;
        loading.push_back(TimedFrame());
    }
    round.loading = Figures(loading);

    CallHost("AllowActivation");
    failure = "the allowed level did not join the scene";
    for (int frame = 0; frame < 10 && !HostSays("IsDone"); ++frame)
        round.activationMs = TimedFrame();
    return HostSays("IsDone");
}

void BM_FramesWhileTheLevelLoadsAgainstTheIdleLoadingScreen(benchmark::State& state)
{
    DemoPlayerSession session;
    if (!session.Start(state, OVANA_GAME_BENCHMARK_DATA_FOLDER))
        return;
    std::vector<double> mean, worst, idleMean, idleWorst, frames, activation;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round)
        {
            if (round > 0)
                CallHost("ReloadMenu");
            RoundFigures figures;
            const char* failure = "the menu scene's host did not wake";
            if (!FramesUntil("Ready") || !Round(figures, failure))
            {
                state.SkipWithError(failure);
                return;
            }
            mean.push_back(figures.loading.meanMs);
            worst.push_back(figures.loading.worstMs);
            idleMean.push_back(figures.idle.meanMs);
            idleWorst.push_back(figures.idle.worstMs);
            frames.push_back(figures.loading.frames);
            activation.push_back(figures.activationMs);
        }
    state.counters["ms_per_frame"] = GamePlayerMedian(mean);
    state.counters["worst_ms"] = GamePlayerMedian(worst);
    state.counters["reference_ms_per_frame"] = GamePlayerMedian(idleMean);
    state.counters["reference_worst_ms"] = GamePlayerMedian(idleWorst);
    state.counters["ratio"] = GamePlayerMedian(mean) / GamePlayerMedian(idleMean);
    state.counters["load_frames"] = GamePlayerMedian(frames);
    state.counters["activation_ms"] = GamePlayerMedian(activation);
}
BENCHMARK(BM_FramesWhileTheLevelLoadsAgainstTheIdleLoadingScreen)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
