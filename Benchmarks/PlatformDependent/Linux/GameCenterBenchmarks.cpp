// A result through the Game Center queue (queued, then delivered by the
// frame's drain) against a direct CallStaticMethod of the same entry point;
// 1000 GcScoreData records converted to Score objects against the same
// scores made from managed values; the native fill of those records against
// making their strings alone.
#include <benchmark/benchmark.h>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "PlatformDependent/Linux/GameCenter.h"
#include "PlatformDependent/Linux/GameCenterScriptBridge.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"

namespace
{
const int kScoreCount = 1000;

MonoManager& Runtime()
{
    static MonoManager* manager = [] {
        BenchmarkManagedRuntimeOptions options;
        options.classes = ClassEntries(kMonoEntries, kMonoEntryCount);
        options.callClassInitializers = true;
        return StartBenchmarkManagedRuntime(options);
    }();
    return *manager;
}

MonoClass* Platform()
{
    return mono_class_from_name(Runtime().GetEngineImage(), "OvanaEngine.SocialPlatforms.GameCenter", "GameCenterPlatform");
}

MonoMethod* Loop(const char* name)
{
    return mono_class_get_method_from_name(Runtime().FindClass("OvanaTests", "SocialLoops"), name, 1);
}

void BM_QueuedResultAgainstDirectCall(benchmark::State& state)
{
    Runtime();
    static GameCenterScriptBridge bridge;
    static NullGameServicesKit kit;
    static GameCenter service(kit, bridge);
    MonoClass* platform = Platform();
    auto queued = [] {
        service.GetQueue().QueueWithValue("ScoreCallbackWrapper", 1);
        service.ProcessCallbacks();
    };
    auto direct = [platform] {
        int32_t value = 1;
        void* arguments[] = {&value};
        CallStaticMethod(platform, "ScoreCallbackWrapper", arguments);
    };
    benchmark_support::CompareWithReference(state, queued, direct);
}
BENCHMARK(BM_QueuedResultAgainstDirectCall);

std::vector<GameServicesScore> Scores()
{
    std::vector<GameServicesScore> scores(kScoreCount);
    for (int i = 0; i < kScoreCount; ++i)
    {
        scores[i].category = "board";
        scores[i].value = i;
        scores[i].date = i;
        scores[i].playerID = "player-" + std::to_string(i);
        scores[i].formattedValue = std::to_string(i) + " points";
        scores[i].rank = i + 1;
    }
    return scores;
}

// The managed conversion of 1000 filled records against making the same
// scores from managed values.
void BM_ScoreRecordsToScoresAgainstManagedScores(benchmark::State& state)
{
    Runtime();
    int count = kScoreCount;
    void* countArgument[] = {&count};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(Loop("Prepare"), nullptr, countArgument, &thrown);
    // Kept alive (and in place) by a pinned handle across the runs.
    MonoArray* records = GameCenterScriptBridge::MakeScoreArray(Scores());
    const uint32_t handle = mono_gchandle_new(reinterpret_cast<MonoObject*>(records), 1);
    MonoMethod* convert = Loop("Convert");
    MonoMethod* direct = Loop("MakeDirect");
    auto ours = [records, convert] {
        void* arguments[] = {records};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(convert, nullptr, arguments, &exception);
    };
    auto reference = [direct, &countArgument] {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(direct, nullptr, countArgument, &exception);
    };
    benchmark_support::CompareWithReference(state, ours, reference, kScoreCount);
    mono_gchandle_free(handle);
}
BENCHMARK(BM_ScoreRecordsToScoresAgainstManagedScores)->Unit(benchmark::kMicrosecond);

// The native fill of 1000 records (by field name, through the write
// barriers) against its floor: the same 3000 strings made alone.
void BM_ScoreRecordFillAgainstItsStrings(benchmark::State& state)
{
    Runtime();
    const std::vector<GameServicesScore> scores = Scores();
    auto ours = [&scores] { benchmark::DoNotOptimize(GameCenterScriptBridge::MakeScoreArray(scores)); };
    auto reference = [&scores] {
        for (const GameServicesScore& score : scores)
        {
            benchmark::DoNotOptimize(mono_string_new_len(mono_domain_get(), score.category.data(), score.category.size()));
            benchmark::DoNotOptimize(
                mono_string_new_len(mono_domain_get(), score.formattedValue.data(), score.formattedValue.size()));
            benchmark::DoNotOptimize(mono_string_new_len(mono_domain_get(), score.playerID.data(), score.playerID.size()));
        }
    };
    benchmark_support::CompareWithReference(state, ours, reference, kScoreCount);
}
BENCHMARK(BM_ScoreRecordFillAgainstItsStrings)->Unit(benchmark::kMicrosecond);
} // namespace
