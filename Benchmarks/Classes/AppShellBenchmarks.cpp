// The app shell's frame pacing and its message queue, each against its
// reference in the same run: the paced frame period (mean and worst) against
// 1/60 s times the display link's interval; and a message to a script through
// the native-to-script queue (queued, taken, its object found by name,
// delivered) against SendMessageToScripts on the same object, per message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/Support/BenchmarkFrameManagers.h"
#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Classes/SendMessageQueue.h"
#include "PlatformDependent/Linux/FrameDriver.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Tests/TestSupport/FunctionClock.h"

// Measures two parts of the shell. The pacing benchmark passes RecordTick to a FrameDriver,
// collects clock stamps in a PacedRun and turns the gaps between them into counters. The message
// benchmark starts the managed runtime through Runtime(), builds one object with a script on it,
// and times batches that go through a SendMessageQueue, where SceneTarget finds the object and
// delivers, against direct sends. The object has to be activated and past its startup calls before
// timing begins, and it is destroyed afterwards.
DECLARE_CLASS_ENTRY(Transform)

namespace
{
// ---- Pacing -------------------------------------------------------------------------------------
struct PacedRun
{
    std::vector<uint64_t> ticks;
    int frames;
};

// Returns true while fewer than run.frames stamps are stored: with 31, calls 1 to 30 return true
// and the 31st returns false.
bool RecordTick(void* user)
{
    PacedRun& run = *static_cast<PacedRun*>(user);
    run.ticks.push_back(GetAbsoluteTime());
    return static_cast<int>(run.ticks.size()) < run.frames;
}

void BM_PacedPeriodAgainstTheDisplayInterval(benchmark::State& state)
{
    const int interval = static_cast<int>(state.range(0));
    // Seconds per frame: interval 1 gives about 16.67 ms, interval 2 about 33.33 ms.
    const double target = interval / 60.0;
    double mean = 0.0;
    double worst = 0.0;
    for (auto _ : state)
    {
        FrameDriver driver(true);
        driver.SetFrameInterval(interval);
        // 31 stamps bound 30 periods. Reserving room for them keeps push_back from reallocating
        // during the paced run.
        PacedRun run{{}, 31};
        run.ticks.reserve(run.frames);
        driver.Run(run.frames, &RecordTick, &run);
        double sum = 0.0;
        worst = 0.0;
        for (size_t i = 1; i < run.ticks.size(); ++i)
        {
            // The stamps are subtracted as integer nanoseconds and converted afterwards, so a
            // large clock value costs the period no precision.
            const double period = static_cast<double>(run.ticks[i] - run.ticks[i - 1]) * 1e-9;
            sum += period;
            worst = std::max(worst, period);
        }
        mean = sum / static_cast<double>(run.ticks.size() - 1);
    }
    state.counters["target_ms"] = target * 1e3;
    state.counters["mean_ms"] = mean * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["mean_ratio"] = mean / target;
    state.counters["worst_ratio"] = worst / target;
}
BENCHMARK(BM_PacedPeriodAgainstTheDisplayInterval)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Messages --------------------------------------------------------------------------------------
MonoManager& Runtime()
{
    // The initializer runs on the first call alone. The library may call a benchmark function
    // several times to settle its iteration count, and those calls share this one runtime.
    static MonoManager* manager = [] {
        BenchmarkManagedRuntimeOptions options;
        for (const auto& table : {ClassEntries(kInputEntries, kInputEntryCount),
                                  ClassEntries(kGameCodeEntries, kGameCodeEntryCount),
                                  ClassEntries(kMiscEntries, kMiscEntryCount), ClassEntries(kMonoEntries, kMonoEntryCount)})
            options.classes.insert(options.classes.end(), table.begin(), table.end());
        options.classes.push_back(&RegisterClass_Transform);
        options.callClassInitializers = true;
        options.installScriptingHost = true;
        MonoManager* mono = StartBenchmarkManagedRuntime(options);
        StartBenchmarkFrameManagers();
        return mono;
    }();
    return *manager;
}

void BM_QueuedMessageAgainstDirectSend(benchmark::State& state)
{
    const int kMessages = 100;
    MonoClass* klass = Runtime().FindClass("OvanaTests", "Counter");
    MonoScript* script = Runtime().GetScriptForClass(klass);
    if (script == nullptr)
        script = CreateMonoScriptForClass(klass);
    GameObject* target = static_cast<GameObject*>(
        CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
    target->Reset();
    target->SetName("Message Target");
    Transform* transform =
        static_cast<Transform*>(CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->Reset();
    target->AddComponentInternal(transform);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
    behaviour->Reset();
    behaviour->SetScript(PPtr<MonoScript>(script));
    target->AddComponentInternal(behaviour);
    target->Activate();
    // Startup calls and one behaviour update run here, so that the new behaviour's first-frame
    // work stays out of the timed batches.
    GetDelayedCallManager().Update(kRunStartupFrame);
    GetBehaviourManager().Update();

    SendMessageQueue queue;
    class SceneTarget : public SendMessageTarget
    {
    public:
        void* FindObject(const std::string& name) override
        {
            // The object travels as void* and Deliver casts it back to GameObject, so the
            // Transform found must be exchanged for its game object; returning the Transform
            // itself would make that cast wrong. Null means the name found nothing.
            Transform* found = FindActiveGameObjectWithPath(name.c_str());
            return found != nullptr ? found->GetGameObjectPtr() : nullptr;
        }
        bool Deliver(void* object, const std::string& method, const SendMessageValue&) override
        {
            // The queued value is ignored and null is sent, as the reference does, so both sides
            // make the same call.
            return SendMessageToScripts(*static_cast<GameObject*>(object), method.c_str(), nullptr);
        }
    } scene;
    auto ours = [&] {
        for (int i = 0; i < kMessages; ++i)
        {
            SendMessageEntry entry;
            entry.objectName = "Message Target";
            entry.methodName = "Update";
            queue.Push(std::move(entry));
        }
        ProcessSendMessageQueue(queue, scene);
    };
    auto reference = [&] {
        for (int i = 0; i < kMessages; ++i)
            SendMessageToScripts(*target, "Update", nullptr);
    };
    benchmark_support::CompareWithReference(state, ours, reference, kMessages);
    // A later call of this function makes another object of the same name, and the lookup could
    // return this one if it were left behind. The components are destroyed before the object that
    // holds them.
    target->Deactivate(Component::kNormalDeactivate);
    DestroyEngineObject(behaviour);
    DestroyEngineObject(transform);
    DestroyEngineObject(target);
}
BENCHMARK(BM_QueuedMessageAgainstDirectSend);
} // namespace
