// Idle frames of the started player allocate nothing: the real player starts
// on the demo "Data" folder in a process of its own (the class registry is
// process-wide), runs warm-up frames, then every later frame is measured with
// the memory manager's statistics. A scenario reports a failed check on
// standard error and exits with 1.
//
// Sections: test doubles and class list; scenario support; measuring frames;
// scenarios; tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "PlatformDependent/Linux/FrameDriver.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"
#include "Tests/TestSupport/LogCapture.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Tests/TestSupport/FunctionClock.h"

// ---- Test doubles and class list -----------------------------------------------------------
// A behaviour in all three update lists, as a script with Update, FixedUpdate
// and LateUpdate is; it counts its calls. Its class ID is one no engine class uses.
class CountingBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(CountingBehaviour, kFirstTestClassID + 0, Behaviour)
public:
    CountingBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
    {
    }
    ~CountingBehaviour() override {}

    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    void AddToManager() override
    {
        GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
    }
    void RemoveFromManager() override
    {
        m_UpdateNode.RemoveFromList();
        m_FixedUpdateNode.RemoveFromList();
        m_LateUpdateNode.RemoveFromList();
    }

    int executionOrder = 0;
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;

private:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};
IMPLEMENT_OBJECT_CLASS(CountingBehaviour, kConcreteClass)

namespace
{
int gRepeatingCalls = 0;
void CountRepeatingCall(Object*, void*)
{
    ++gRepeatingCalls;
}

const std::vector<ClassEntryFunction>& ClassList()
{
    static const std::vector<ClassEntryFunction> entries = [] {
        std::vector<ClassEntryFunction> all(GetPlayerClassEntries(),
                                            GetPlayerClassEntries() + GetPlayerClassEntryCount());
        all.push_back(&RegisterClass_CountingBehaviour);
        return all;
    }();
    return entries;
}

// ---- Scenario support -------------------------------------------------------------------------
// The time manager's clock, moved on by a thirtieth of a second per frame, so
// that each frame grants one or two fixed steps whatever the machine's speed.
double gClockSeconds = 0.0;
double ReadTestClock()
{
    return gClockSeconds;
}

void RunWarmUpFrames(int frameCount)
{
    for (int frame = 0; frame < frameCount; ++frame)
    {
        gClockSeconds += 1.0 / 30.0;
        PlayerLoop();
    }
}

// The demo's falling bodies land on the ground after about 0.75 s (the
// kit's first contacts make its pair caches grow), its debris reaches its
// steady count once its first pieces have lived their 5 s (the chunks that
// draw them grow until then) and the fountain's plane cache holds the cells
// its drops land in; frames of 1/30 s until all that rests, before any
// frame counts as idle.
const int kSettleFrames = 180;

// Starts the player as the shell does: the main thread's temporary stack
// first, then the engine, the graphics and the first level.
void StartPlayerOnDemoFolder(NullGfxDevice& device)
{
    const std::string folder = MakeDataFolder("ovana-idle");
    WriteInSubprocess(ClassList(), folder, [](const std::string& out) { return WriteDemoDataFolder(out); });
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    InstallFunctionClock(&ReadTestClock);
    SetNativeClassList(ClassList().data(), static_cast<int>(ClassList().size()));
    InstallPlayerModules();
    const std::string bundle = folder.substr(0, folder.size() - 5);
    Check(PlayerInitEngineNoGraphics(folder, bundle), "PlayerInitEngineNoGraphics");
    SetGfxDevice(&device);
    Check(PlayerInitEngineGraphics(), "PlayerInitEngineGraphics");
    PlayerLoadFirstLevel();
    // The first frame registers the level's renderers with the scene and
    // culls them for the first time: the scene's lists grow to hold them then.
    RunWarmUpFrames(1);
    RunWarmUpFrames(kSettleFrames);
    device.BeginFrameStats();
}

// ---- Measuring frames ----------------------------------------------------------------------------
struct MemorySnapshot
{
    uint64_t heapCalls;
    size_t liveAllocations; // summed over every allocator
    size_t usedBytes;       // summed over every allocator
    size_t stackLiveAllocations;
    size_t stackUsedBytes;
};

MemorySnapshot TakeSnapshot()
{
    MemoryManager& memory = GetMemoryManager();
    MemorySnapshot snapshot = {memory.GetHeapAllocationCallCount(), 0, 0, 0, 0};
    for (int i = 0; i < memory.GetAllocatorCount(); ++i)
    {
        const BaseAllocator* allocator = memory.GetAllocatorAt(i);
        snapshot.liveAllocations += allocator->GetNumberOfAllocations();
        snapshot.usedBytes += allocator->GetAllocatedMemorySize();
    }
    if (const StackAllocator* stack = memory.GetTempAllocator().GetCurrentAllocator())
    {
        snapshot.stackLiveAllocations = stack->GetNumberOfAllocations();
        snapshot.stackUsedBytes = stack->GetAllocatedMemorySize();
    }
    return snapshot;
}

// Heap allocation calls made inside each step and sub-step, for the failure
// message: the observer sees the start of every step, so a step's calls are
// those counted between its start and the next one.
struct StepAllocations
{
    static constexpr int kSteps = 45;
    static constexpr int kSubsteps = 10;
    uint64_t calls[kSteps][kSubsteps] = {};
    PlayerLoopStepID current = {0, 0};
    uint64_t lastCount = 0;
};
StepAllocations gSteps;

void ObserveStep(PlayerLoopStepID step)
{
    const uint64_t now = GetMemoryManager().GetHeapAllocationCallCount();
    gSteps.calls[gSteps.current.step][gSteps.current.substep] += now - gSteps.lastCount;
    gSteps.current = step;
    gSteps.lastCount = GetMemoryManager().GetHeapAllocationCallCount();
}

std::string DescribeAllocatingSteps()
{
    std::string text;
    for (int step = 0; step < StepAllocations::kSteps; ++step)
        for (int substep = 0; substep < StepAllocations::kSubsteps; ++substep)
            if (gSteps.calls[step][substep] != 0)
                text += " step " + std::to_string(step) + "." + std::to_string(substep) + ": " +
                        std::to_string(gSteps.calls[step][substep]) + " calls;";
    return text;
}

// What the shell's frame function does, so the frame driver runs it as in the player.
bool RunShellFrame(void*)
{
    if (GetPlayerPause() == kPlayerRunning)
        PlayerLoop();
    return !IsQuitRequested();
}

struct IdleReport
{
    uint64_t heapCalls = 0;
    int framesWithHeapCalls = 0;
    int framesChangingLiveMemory = 0;
    int framesGrowingLiveMemory = 0;
    int framesKeepingStackMemory = 0;
    size_t stackPeakBytes = 0; // since the thread's stack was made
};

// Runs the frames one at a time through the frame driver, comparing the
// statistics around each. A temporary stack that overflows goes to the heap,
// so its overflow shows as heap calls.
IdleReport MeasureFrames(int frameCount)
{
    IdleReport report;
    gSteps = StepAllocations();
    gSteps.lastCount = GetMemoryManager().GetHeapAllocationCallCount();
    SetPlayerLoopStepObserver(&ObserveStep);
    FrameDriver driver(false);
    for (int frame = 0; frame < frameCount; ++frame)
    {
        gClockSeconds += 1.0 / 30.0;
        const MemorySnapshot before = TakeSnapshot();
        driver.Run(1, &RunShellFrame, nullptr);
        const MemorySnapshot after = TakeSnapshot();
        report.heapCalls += after.heapCalls - before.heapCalls;
        report.framesWithHeapCalls += after.heapCalls != before.heapCalls ? 1 : 0;
        report.framesChangingLiveMemory +=
            after.liveAllocations != before.liveAllocations || after.usedBytes != before.usedBytes ? 1 : 0;
        report.framesGrowingLiveMemory +=
            after.liveAllocations > before.liveAllocations || after.usedBytes > before.usedBytes ? 1 : 0;
        report.framesKeepingStackMemory += after.stackLiveAllocations != before.stackLiveAllocations ||
                                                   after.stackUsedBytes != before.stackUsedBytes
                                               ? 1
                                               : 0;
    }
    SetPlayerLoopStepObserver(nullptr);
    if (const StackAllocator* stack = GetMemoryManager().GetTempAllocator().GetCurrentAllocator())
        report.stackPeakBytes = stack->GetPeakAllocatedMemorySize();
    return report;
}

// The first frames may still release what loading the first level left
// (its finished operation); later frames neither make nor free anything.
enum class Releases
{
    kAllowed,
    kNone,
};

void CheckIdle(const IdleReport& report, int frameCount, Releases releases)
{
    Check(report.heapCalls == 0, std::to_string(report.heapCalls) + " heap allocation calls in " +
                                     std::to_string(report.framesWithHeapCalls) + " of " +
                                     std::to_string(frameCount) + " frames:" + DescribeAllocatingSteps());
    Check(report.framesGrowingLiveMemory == 0,
          std::to_string(report.framesGrowingLiveMemory) + " frames added live allocations");
    Check(releases == Releases::kAllowed || report.framesChangingLiveMemory == 0,
          std::to_string(report.framesChangingLiveMemory) + " frames changed the live allocations");
    Check(report.framesKeepingStackMemory == 0,
          std::to_string(report.framesKeepingStackMemory) + " frames kept temporary stack memory past their end");
}

const int kWarmUpFrames = 10;
const int kMeasuredFrames = 100;

// ---- Scenarios ----------------------------------------------------------------------------------------
void IdleFramesOfTheDemoFolder()
{
    LogCapture log;
    NullGfxDevice device;
    StartPlayerOnDemoFolder(device);
    // Start-up and the first frame made everything the frames use: not even the next frames allocate.
    CheckIdle(MeasureFrames(kWarmUpFrames), kWarmUpFrames, Releases::kAllowed);
    CheckIdle(MeasureFrames(kMeasuredFrames), kMeasuredFrames, Releases::kNone);
    Check(GetPlayerFrameCounter() == 1 + kSettleFrames + kWarmUpFrames + kMeasuredFrames, "every frame ran");
    Check(log.Messages().empty(), "nothing logged");
    ExitScenario(0);
}

void IdleFramesWithAThousandBehaviours()
{
    const int kBehaviourCount = 1000;
    // A few execution orders, so the lists of more than one order are walked.
    const int kExecutionOrders[] = {-100, 0, 0, 0, 50};

    LogCapture log;
    NullGfxDevice device;
    StartPlayerOnDemoFolder(device);
    std::vector<CountingBehaviour*> behaviours;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        Object* object = CreateObjectFromClassID(CountingBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister);
        Check(object != nullptr, "the counting behaviour is made");
        CountingBehaviour* behaviour = static_cast<CountingBehaviour*>(object);
        behaviour->Reset();
        behaviour->executionOrder = kExecutionOrders[i % (sizeof(kExecutionOrders) / sizeof(kExecutionOrders[0]))];
        // As its game object's activation would.
        behaviour->UpdateEnabledState(true);
        // As a script's repeating invoke: its record is taken out and put
        // back in the delayed-call set in every frame pass.
        CallDelayed(&CountRepeatingCall, behaviour, 0.0f, nullptr, 0.001f, nullptr, kRunDynamicFrameRate);
        behaviours.push_back(behaviour);
    }
    // The lists, the orders and the delayed-call records are all made before the frames.
    CheckIdle(MeasureFrames(kWarmUpFrames), kWarmUpFrames, Releases::kAllowed);

    CheckIdle(MeasureFrames(kMeasuredFrames), kMeasuredFrames, Releases::kNone);
    for (const CountingBehaviour* behaviour : behaviours)
    {
        Check(behaviour->updates == kWarmUpFrames + kMeasuredFrames, "Update ran once per frame");
        Check(behaviour->lateUpdates == kWarmUpFrames + kMeasuredFrames, "LateUpdate ran once per frame");
        Check(behaviour->fixedUpdates >= kMeasuredFrames, "FixedUpdate ran in every frame");
    }
    Check(gRepeatingCalls >= kBehaviourCount * kMeasuredFrames, "the repeating calls ran in every frame");
    Check(log.Messages().empty(), "nothing logged");
    ExitScenario(0);
}

// What the measuring must see, from a hook on a step the demo folder leaves free (42).
void AllocateAndFreeOnTheHeap()
{
    ::operator delete(::operator new(64));
}

void* gKeptTemporary = nullptr;
void UseTemporaryMemoryAndRelease()
{
    FreeWithLabel(OVANA_MALLOC(kMemDefaultTemp, 4096), kMemDefaultTemp);
}
void KeepTemporaryMemory()
{
    gKeptTemporary = OVANA_MALLOC(kMemDefaultTemp, 64);
}

struct HookCase
{
    const char* name;
    PlayerLoopHookFunction function;
    bool expectHeapCalls;
    bool expectKeptStackMemory;
    size_t expectStackPeakAtLeast;
};

void MeasuringSeesWhatAStepAllocates()
{
    const HookCase cases[] = {
        {"heap", &AllocateAndFreeOnTheHeap, true, false, 0},
        {"released temporary", &UseTemporaryMemoryAndRelease, false, false, 4096},
        {"kept temporary", &KeepTemporaryMemory, false, true, 64},
    };
    LogCapture log;
    NullGfxDevice device;
    StartPlayerOnDemoFolder(device);
    RunWarmUpFrames(kWarmUpFrames);
    for (const HookCase& c : cases)
    {
        SetPlayerLoopHook(kHookGameCenterCallbacks, c.function);
        const IdleReport report = MeasureFrames(kMeasuredFrames);
        SetPlayerLoopHook(kHookGameCenterCallbacks, nullptr);
        const std::string name = c.name;
        Check((report.heapCalls == kMeasuredFrames) == c.expectHeapCalls, name + ": heap calls counted");
        Check((gSteps.calls[42][0] == kMeasuredFrames) == c.expectHeapCalls, name + ": heap calls found in step 42");
        Check((report.framesKeepingStackMemory == kMeasuredFrames) == c.expectKeptStackMemory,
              name + ": kept temporary memory seen");
        Check(report.stackPeakBytes >= c.expectStackPeakAtLeast, name + ": served by the temporary stack");
        FreeWithLabel(gKeptTemporary, kMemDefaultTemp);
        gKeptTemporary = nullptr;
    }
    ExitScenario(0);
}

// ---- Tests ------------------------------------------------------------------------------------------------
class IdleFrame : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(IdleFrame, MeasuringSeesHeapCallsAndTemporaryMemoryKeptPastTheFrame)
{
    // Without the engine's global operator new (address-sanitizer builds) the
    // heap calls of plain C++ code never reach the memory manager.
    const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    ::operator delete(::operator new(16));
    if (GetMemoryManager().GetHeapAllocationCallCount() == before)
        GTEST_SKIP() << "global operator new does not go through the memory manager in this build";
    EXPECT_EXIT(MeasuringSeesWhatAStepAllocates(), ::testing::ExitedWithCode(0), "");
}

TEST_F(IdleFrame, OfTheDemoFolderMakesNoHeapAllocationAndReleasesItsTemporaryMemory)
{
    EXPECT_EXIT(IdleFramesOfTheDemoFolder(), ::testing::ExitedWithCode(0), "");
}

TEST_F(IdleFrame, WithAThousandBehavioursInTheUpdateListsMakesNoHeapAllocation)
{
    EXPECT_EXIT(IdleFramesWithAThousandBehaviours(), ::testing::ExitedWithCode(0), "");
}
} // namespace
