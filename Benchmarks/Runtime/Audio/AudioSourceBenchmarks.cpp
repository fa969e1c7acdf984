// The frame update of playing, looping 3D sources (each source's
// UpdatePlayback, which hands its channel to UpdateChannel3D) against the
// kit's own 3D pass over those channels (System::update: the rolloff of each
// and its speaker gains). The kit has 100 channels: of 10^3 sources the 900
// of lowest standing lose theirs and are walked without one, as a scene's
// silent sources are; 100 sources are the kit's full load alone. The sources
// stand still, as most of a scene's do, so after the first update they hand
// the kit no new place or cone; a moving one also sends those (two more kit
// calls, each under the kit's lock).
// "heap_calls_per_update" counts the heap calls of one warm update of all sources.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

DECLARE_CLASS_ENTRY(Transform)

namespace
{

// On demand: nothing mixes unless rendered, so only the updates are timed.
OpenALLoopbackOutput gOutput;

AudioManager& StartAudio()
{
    static AudioManager* manager = nullptr;
    if (manager != nullptr)
        return *manager;
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_Rigidbody)
        .Add(&RegisterClass_TimeManager)
        .Add(kAudioEntries, kAudioEntryCount);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    SetManagerPtrInContext(kTimeManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                             TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    AudioKit::SetPlatformOutput(&gOutput);
    manager = static_cast<AudioManager*>(CreateObjectFromClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kAudioManager, manager);
    manager->FinishLoad(0);
    return *manager;
}

void BM_SourceUpdatesAgainstTheKits3DPass(benchmark::State& state)
{
    AudioManager& manager = StartAudio();
    AudioClip& clip = *static_cast<AudioClip*>(CreateObjectFromClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateAndRegister));
    clip.SetAudioData(EncodeClip(ClipEncoding::kWAV, MakeSineWave(660.0f, 44100, 4410, 0.5f), 44100));
    clip.SetType(AudioKit::kTypeWAV);
    clip.Set3D(true);
    clip.FinishLoad(0);
    GameObject& ear = CreateGameObject("Ear", "Transform", "AudioListener", nullptr);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i)
    {
        GameObject& gameObject = CreateGameObject("Source", "Transform", nullptr);
        FindComponent<Transform>(gameObject)->SetPosition(Vector3f(float(i % 40) - 20.0f, 0.0f, float(i / 40) + 1.0f));
        AudioSource& source =
            *static_cast<AudioSource*>(CreateObjectFromClassID(kAudioSourceClassID, 0, kMemBaseObject, kCreateAndRegister));
        source.Reset();
        source.SetPlayOnAwake(false);
        source.SetAudioClip(PPtr<AudioClip>(&clip));
        source.SetLoop(true);
        gameObject.AddComponentInternal(&source);
        source.Play();
        sources.push_back(&source);
    }
    manager.Update();
    auto ours = [&] {
        for (AudioSource* source : sources)
            source->UpdatePlayback();
    };
    AudioKit::System& system = *manager.GetSystem();
    auto reference = [&] { system.update(); };
    ours();
    reference();
    const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    ours();
    state.counters["heap_calls_per_update"] = double(GetMemoryManager().GetHeapAllocationCallCount() - before);
    benchmark_support::CompareWithReference(state, ours, reference);
    for (AudioSource* source : sources)
        DestroyGameObjectHierarchy(source->GetGameObject());
    DestroyGameObjectHierarchy(ear);
    DestroyEngineObject(&clip);
}
BENCHMARK(BM_SourceUpdatesAgainstTheKits3DPass)->Arg(1000)->Arg(100)->Unit(benchmark::kMicrosecond);
} // namespace
