// The animation manager's pass over 1000 components, each playing one
// looping state on one child Transform, against the floor it is judged by:
// the components' Sample alone, the work a pass cannot avoid. The ratio is
// the cost of the pass's list walk, layer sync, time and queue steps. The
// time manager's clock moves a 60th of a second before every pass, so each
// pass advances its states as a frame does.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/FunctionClock.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// Builds 1000 small hierarchies, a root with an Animation and one child, all playing a single
// shared clip, then times whole manager passes against direct Sample calls on the same components.
// Time flows one way: the benchmark steps gNow, TimeManager reads it through ReadClock, and
// AnimationManager then advances the states. The object model, the clock and both managers have to
// be in place before the first component plays, and the managers and the clock are taken out again
// at the end.
const int kComponentCount = 1000;

// Seconds. It keeps its value when the library enters the benchmark function again; each run makes
// a new TimeManager and resets it after the clock is installed.
double gNow = 0.0;
double ReadClock() { return gNow; }

void StartManagerObjectModel()
{
    // The library may enter a benchmark function more than once in a process, while the classes
    // are registered a single time.
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassEntryTable()
        .Add(&RegisterClass_Transform)
        .Add(&RegisterClass_TimeManager)
        .Add(kAnimationEntries, kAnimationEntryCount)
        .RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

Transform& MakeAnimatedNode(const char* name, Transform* parent)
{
    GameObject& gameObject =
        *static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.Reset();
    gameObject.SetName(name);
    Transform& transform =
        *static_cast<Transform*>(CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform.Reset();
    gameObject.AddComponentInternal(&transform);
    // The parent is linked before activation, so a child is already in its hierarchy when it
    // becomes active.
    if (parent != nullptr)
        transform.SetParent(parent, 0);
    gameObject.Activate();
    return transform;
}

void BM_ManagerPassAgainstTheSamplesAlone(benchmark::State& state)
{
    StartManagerObjectModel();
    InstallFunctionClock(&ReadClock);
    TimeManager* time =
        static_cast<TimeManager*>(CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    time->Reset();
    time->ResetTime();
    SetManagerPtrInContext(kTimeManager, time);
    AnimationManager* manager = static_cast<AnimationManager*>(
        CreateObjectFromClassID(AnimationManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kAnimationManager, manager);
    AnimationClip& clip = *static_cast<AnimationClip*>(
        CreateObjectFromClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    clip.SetName("Loop");
    Vector3Curve record;
    // The path names the child made below, which is how the curve finds its Transform from the
    // root that holds the Animation.
    record.path = "Bone";
    for (int k = 0; k < 3; ++k)
        record.curve.AddKey(KeyframeT<Vector3f>(k * 1.0f, Vector3f(float(k), 1.0f, 2.0f)));
    clip.GetPositionCurves().push_back(record);
    // The keys end at 2 seconds, which 120 passes of 1/60 s use up; looping keeps the states
    // playing however many passes the library asks for.
    clip.SetWrapMode(kWrapLoop);
    clip.NotifyDidModify();
    std::vector<Animation*> animations;
    for (int c = 0; c < kComponentCount; ++c)
    {
        Transform& root = MakeAnimatedNode("Root", nullptr);
        MakeAnimatedNode("Bone", &root);
        Animation* animation =
            static_cast<Animation*>(CreateObjectFromClassID(Animation::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        animation->Reset();
        animation->GetAnimations().push_back(PPtr<AnimationClip>(&clip));
        root.GetGameObject().AddComponentInternal(animation);
        // Play looks the state up by the clip's name, so this has to match the SetName above.
        animation->Play("Loop", kStopSameLayer);
        animations.push_back(animation);
    }
    // The order matters: the clock moves first, the time manager turns that into a frame step, and
    // the animation manager uses the step. Swapped, a pass would run on the step of the frame
    // before.
    auto frame = [&] {
        gNow += 1.0 / 60.0;
        time->Update();
        manager->Update();
    };
    frame();
    benchmark_support::CompareWithReference(
        state, frame,
        [&] {
            // No clock moves here, so these samples evaluate the states at the time the last full
            // pass left them.
            for (Animation* animation : animations)
                animation->Sample();
        },
        kComponentCount);
    // The components started together and took the same steps, so the first one speaks for them.
    state.counters["clip_time"] = animations[0]->GetState("Loop")->GetWrappedTime();
    SetManagerPtrInContext(kAnimationManager, nullptr);
    SetManagerPtrInContext(kTimeManager, nullptr);
    InstallFunctionClock(nullptr);
}
BENCHMARK(BM_ManagerPassAgainstTheSamplesAlone);
} // namespace

