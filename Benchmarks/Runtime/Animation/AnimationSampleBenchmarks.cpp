// A sample of 100 Animation components, each driving the positions of 20
// child Transforms, against the floor it is judged by: a plain loop that
// evaluates the same curves at the same times and writes the same fields
// (weighted by the same weights when several states play), and that loop
// with the change notice each Transform gets ("ratio_with_notices"). One state goes
// through the fast path, 8 states too, 33 states through the general path.
// "heap_calls_per_sample" counts the heap calls of a warm sample.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// Builds a Scene for a given number of states and compares three ways to set the same bone
// positions: Animation::Sample, a bare loop over the curves, and that loop plus notices. Both
// sides write to the same Transforms, so the Scene must keep bones, curves and weights in step
// with what the components blend. The states are enabled by hand and their time is never advanced,
// so repeated calls do equal work. The benchmark first warms both sides, then compares them, and
// reads the extra counters after that.
const int kComponentCount = 100;
const int kBoneCount = 20;
// Lies between the keys at 0 and 1 second, so an evaluation has to interpolate and does not merely
// hit a key or clamp at an end.
const float kSampleTime = 0.7f;

void StartObjectModel()
{
    // A Scene is built on each entry to the benchmark, with a different state count too, but the
    // classes are registered once per process.
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassEntryTable().Add(&RegisterClass_Transform).Add(kAnimationEntries, kAnimationEntryCount).RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

// Makes a GameObject with a Transform and appends both to made, the GameObject first. It does not
// activate the node; the Scene does that for the roots.
Transform& MakeNode(const std::string& name, Transform* parent, std::vector<Object*>& made)
{
    GameObject& gameObject =
        *static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.Reset();
    gameObject.SetName(name.c_str());
    Transform& transform =
        *static_cast<Transform*>(CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform.Reset();
    gameObject.AddComponentInternal(&transform);
    if (parent != nullptr)
        transform.SetParent(parent, 0);
    made.push_back(&gameObject);
    made.push_back(&transform);
    return transform;
}

// The clips, the components and, for the floor, each bone with its curves.
class Scene
{
public:
    explicit Scene(int stateCount)
    {
        StartObjectModel();
        for (int s = 0; s < stateCount; ++s)
        {
            AnimationClip& clip = *static_cast<AnimationClip*>(
                CreateObjectFromClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateAndRegister));
            // The number keeps the names apart, so the states built from the clips do not share
            // one.
            clip.SetName(("Clip" + std::to_string(s)).c_str());
            for (int b = 0; b < kBoneCount; ++b)
            {
                Vector3Curve record;
                record.path = "Bone" + std::to_string(b);
                // Values differ by bone and clip, so a mixed-up curve would give another position.
                // Bone 3 in clip 2 gets (5,0,0), (5,1,2) and (5,2,4) at 0, 1 and 2 seconds.
                for (int k = 0; k < 3; ++k)
                    record.curve.AddKey(KeyframeT<Vector3f>(k * 1.0f, Vector3f(float(b + s), float(k), float(k * s))));
                clip.GetPositionCurves().push_back(record);
            }
            clip.NotifyDidModify();
            m_Clips.push_back(&clip);
            m_Made.push_back(&clip);
        }
        for (int c = 0; c < kComponentCount; ++c)
        {
            Transform& root = MakeNode("Root", nullptr, m_Made);
            root.GetGameObject().Activate();
            for (int b = 0; b < kBoneCount; ++b)
                m_Bones.push_back(&MakeNode("Bone" + std::to_string(b), &root, m_Made));
            Animation& animation =
                *static_cast<Animation*>(CreateObjectFromClassID(Animation::kClassID, 0, kMemBaseObject, kCreateAndRegister));
            animation.Reset();
            root.GetGameObject().AddComponentInternal(&animation);
            for (AnimationClip* clip : m_Clips)
                animation.GetAnimations().push_back(PPtr<AnimationClip>(clip));
            // Has to follow the filling of the clip list, as it makes the states that the loop
            // below walks.
            animation.BuildAnimationStates();
            for (AnimationState* state : animation.GetStates())
            {
                state->SetEnabled(true);
                // Equal weights on all states make the blend a plain average, which is what
                // m_Weight reproduces in the reference loop.
                state->SetWeightTargetImmediate(1.0f, false);
                state->SetTime(kSampleTime);
            }
            m_Animations.push_back(&animation);
        }
        // With 8 states a curve counts 0.125 and with 33 about 0.0303, so the weights add up to 1.
        m_Weight = 1.0f / float(stateCount);
    }
    ~Scene()
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if ((*it)->GetClassIDVirtual() != GameObject::kClassID)
                DestroyEngineObject(*it);
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if ((*it)->GetClassIDVirtual() == GameObject::kClassID)
                DestroyEngineObject(*it);
    }

    void Sample()
    {
        for (Animation* animation : m_Animations)
            animation->Sample();
    }
    OVANA_BENCHMARK_SCALAR_FUNCTION void Reference()
    {
        for (size_t bone = 0; bone < m_Bones.size(); ++bone)
        {
            // m_Bones lists the bones component by component, so entry 47 is bone 7 of the third
            // component and takes curve 7 of each clip.
            const size_t curve = bone % kBoneCount;
            Vector3f sum(0.0f, 0.0f, 0.0f);
            for (AnimationClip* clip : m_Clips)
                sum = sum + clip->GetPositionCurves()[curve].curve.EvaluateClamp(kSampleTime) * m_Weight;
            // Leaves out the change notice, whose cost ReferenceWithNotices adds back as a
            // separate step.
            m_Bones[bone]->SetLocalPositionWithoutNotification(sum);
        }
    }
    // The floor with the one change notice per Transform a sample must send.
    void ReferenceWithNotices()
    {
        Reference();
        for (Transform* bone : m_Bones)
            bone->SendTransformChanged(kPositionChanged);
    }
    // The components are set up alike, so the first one answers for the rest.
    bool UsedGeneralPath() const { return m_Animations[0]->UsedGeneralPath(); }

private:
    std::vector<Object*> m_Made;
    std::vector<AnimationClip*> m_Clips;
    // Holds kBoneCount entries in a row for each component, in curve order; Reference depends on
    // that layout.
    std::vector<Transform*> m_Bones;
    std::vector<Animation*> m_Animations;
    float m_Weight = 1.0f;
};

void BM_SampleAgainstAPlainLoop(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    // One call of each side before the timing, so that first-call work stays out of the
    // comparison.
    scene.Sample();
    scene.Reference();
    // The divisor is 100 * 20 = 2000, which makes the reported times the cost of one bone.
    benchmark_support::CompareWithReference(
        state, [&] { scene.Sample(); }, [&] { scene.Reference(); }, double(kComponentCount * kBoneCount));
    state.counters["general_path"] = scene.UsedGeneralPath() ? 1 : 0;
    auto withNotices = [&] { scene.ReferenceWithNotices(); };
    std::vector<double> rounds;
    // Spreads the iterations over 15 rounds: 1000 iterations give 66 calls a round. Below 15 the
    // division yields 0, so the lower bound of 1 keeps a round from being empty.
    for (int round = 0; round < 15; ++round)
        rounds.push_back(benchmark_support::NanosecondsPerCall(std::max<int64_t>(1, state.iterations() / 15), withNotices));
    // Reads back the per-bone time that CompareWithReference stored, so it has to run after it.
    // The median is for a whole call and is divided by the same 2000 to match.
    state.counters["ratio_with_notices"] =
        state.counters["ours_ns"] / (benchmark_support::Median(rounds) / double(kComponentCount * kBoneCount));
    // The counter runs for the whole process, so the difference around 20 samples is taken and
    // averaged. By now the scene has been sampled many times.
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    const int samples = 20;
    for (int i = 0; i < samples; ++i)
        scene.Sample();
    state.counters["heap_calls_per_sample"] =
        double(GetMemoryManager().GetHeapAllocationCallCount() - before) / double(samples);
}
BENCHMARK(BM_SampleAgainstAPlainLoop)->Arg(1)->Arg(8)->Arg(33)->Unit(benchmark::kMicrosecond);
} // namespace
