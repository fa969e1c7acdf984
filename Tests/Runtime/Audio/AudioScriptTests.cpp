// Script filters, script-made clips and the audio bindings on the real
// managed runtime, over the kit rendering on demand (the loopback output):
// a filter halves what the listener hears, is passed by while disabled,
// keeps a block its script threw on, plays by itself on a source without a
// clip and leaves with its behaviour; a clip's reader is called while the
// clip is made, in calls the clip array holds; the bindings convert delays,
// clear clips, write whole frames and set the master volume.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Tests/Runtime/Audio/RecordingKitSystem.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

using namespace AudioKit;

namespace
{
OVANA_MANAGED_RUNTIME_SETUP(AddManagedRuntimeClassEntries(kAudioEntries, kAudioEntryCount), UseManagedRuntime());

// A 16-bit WAV of a constant level (0.5 is exact in 16 bits).
std::vector<uint8_t> ConstantClip(float level, int frames)
{
    // One float per frame makes the clip mono; a constant level lets the tests read a filter's
    // gain straight from the peak.
    return EncodeClip(ClipEncoding::kWAV, std::vector<float>(size_t(frames), level), 44100);
}

// Reads a static int of a test script class through the class's vtable in the current domain. The
// field must exist and be an int, since the value is copied straight into one.
int StaticInt(const char* className, const char* field)
{
    MonoClass* klass = GetTestClass(className);
    MonoClassField* found = mono_class_get_field_from_name(klass, field);
    MonoVTable* table = mono_class_vtable(mono_domain_get(), klass);
    int value = 0;
    mono_field_static_get_value(table, found, &value);
    return value;
}

// The counterpart of StaticInt, with the same demands on the field; SetUp uses it to zero the
// filters' counters.
void SetStaticInt(const char* className, const char* field, int value)
{
    MonoClass* klass = GetTestClass(className);
    MonoClassField* found = mono_class_get_field_from_name(klass, field);
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), found, &value);
}

// Runs real scripts against a manager whose output moves only when a test renders. A test builds
// its objects inactive, adds components, activates them, calls Play and then Render, so what is
// heard and how often scripts are called follow from the frames asked for.
class AudioScriptTest : public ::testing::Test
{
protected:
    // The kit double and the loopback output are installed before the manager is loaded, because
    // FinishLoad is what creates the system and it takes whatever is installed by then.
    void SetUp() override
    {
        GetTestMonoManager();
        SetAudioScriptServices(&GetAudioCustomFilterServices());
        ResetKitDouble();
        SetAudioKitSystemCreator(&CreateKitDouble);
        SetPlatformOutput(&loopback);
        manager = static_cast<AudioManager*>(
            CreateObjectFromClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The bindings and components reach the manager through the context, not through this
        // fixture, so it has to be registered there before they are used.
        SetManagerPtrInContext(kAudioManager, manager);
        manager->FinishLoad(0);
        ASSERT_NE(manager->GetSystem(), nullptr);
        // The counters are statics of the script classes and keep their values from one test to
        // the next while the domain lives.
        for (const char* name : {"HalvingFilter", "ThrowingFilter"})
            SetStaticInt(name, "blocks", 0);
    }

    // Takes things down from the users to the used: game objects with their sources and filters,
    // then clips, then the manager with its system, and last the services and hooks the manager
    // was started with.
    void TearDown() override
    {
        // Newest first, and looked up by instance ID, so an object a test has already destroyed is
        // passed over instead of destroyed twice.
        for (auto id = objects.rbegin(); id != objects.rend(); ++id)
            if (Object* object = Object::IDToPointer(*id))
                DestroyObjectChecked(object);
        // Clips are not in the list of objects, and some are made by scripts, so they are gathered
        // by type. They go before the manager because their sounds belong to its system.
        std::vector<Object*> clips;
        Object::FindObjectsOfType(kAudioClipClassID, &clips);
        for (Object* clip : clips)
            DestroyEngineObject(clip);
        DestroyEngineObject(manager);
        SetManagerPtrInContext(kAudioManager, nullptr);
        SetAudioKitSystemCreator(nullptr);
        // The loopback output is a member of this fixture; the pointer to it must be cleared
        // before the fixture is destroyed.
        SetPlatformOutput(nullptr);
        SetAudioScriptServices(nullptr);
    }

    // Leaves the object inactive, so a test can add its components first and bring them up
    // together with Activate. Its ID is recorded here, which is what makes TearDown destroy it.
    GameObject& MakeObject(const char* name)
    {
        GameObject* gameObject = static_cast<GameObject*>(
            CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->Reset();
        gameObject->SetName(name);
        objects.push_back(gameObject->GetInstanceID());
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        return *gameObject;
    }

    // Uses the class's existing MonoScript and makes one only when there is none, so repeated use
    // of a class shares it. The script is set before the behaviour joins the object, so that it
    // knows its class by then.
    MonoBehaviour& AddScript(GameObject& gameObject, const char* className)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
        behaviour->Reset();
        MonoClass* klass = GetTestClass(className);
        MonoScript* script = GetTestMonoManager().GetScriptForClass(klass);
        if (script == nullptr)
            script = CreateMonoScriptForClass(klass);
        behaviour->SetScript(PPtr<MonoScript>(script));
        gameObject.AddComponentInternal(behaviour);
        return *behaviour;
    }

    // T must be a component with its own kClassID. The new component gets its defaults from Reset
    // before it is added, and settings made by the caller come after.
    template <class T>
    T& Add(GameObject& gameObject)
    {
        T* component = static_cast<T*>(CreateObjectFromClassID(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        component->Reset();
        gameObject.AddComponentInternal(component);
        return *component;
    }

    // The bytes, the type and the 3D flag have to be in place before FinishLoad, which completes
    // the clip from them. Clips are 2D unless asked, so distance does not change the level a test
    // measures.
    AudioClip& LoadedClip(const std::vector<uint8_t>& bytes, bool is3D = false)
    {
        AudioClip* clip = static_cast<AudioClip*>(
            CreateObjectFromClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateAndRegister));
        clip->SetName("clip");
        clip->SetAudioData(bytes);
        clip->SetType(kTypeWAV);
        clip->Set3D(is3D);
        clip->FinishLoad(0);
        return *clip;
    }

    // A 2D source of a constant 0.5 that does not play on awake.
    AudioSource& ConstantSource(GameObject& gameObject)
    {
        // The clip lasts 44100 frames, more than the tests using this source render: the longest,
        // the heap test, takes 20480. The level therefore does not drop because the clip ended.
        AudioSource& source = Add<AudioSource>(gameObject);
        source.SetPlayOnAwake(false);
        source.SetAudioClip(PPtr<AudioClip>(&LoadedClip(ConstantClip(0.5f, 44100))));
        return source;
    }

    // Starts what was scheduled, then renders (interleaved stereo).
    std::vector<float> Render(int frames)
    {
        // Play leaves the start to the manager's next update. Without this call the first render
        // would hold silence.
        manager->Update();
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_TRUE(loopback.Render(out.data(), frames));
        return out;
    }

    // The start is an index into the interleaved floats, not a frame: 2048 skips the first 1024
    // stereo frames, where sound from before a change may still be playing out. A start at or past
    // the end gives 0.
    static float Peak(const std::vector<float>& samples, size_t from)
    {
        float peak = 0.0f;
        for (size_t i = from; i < samples.size(); ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }

    // Calls a method of the test scripts with its integers in the given order and returns the
    // managed result, which the caller must cast to what the method really returns.
    static MonoObject* CallCase(const char* className, const char* method, std::vector<int> ints = {})
    {
        ScriptingInvocation invocation("OvanaTests", className, method);
        for (int value : ints)
            invocation.arguments.AddInt(value);
        return invocation.Invoke();
    }

    // Returns the calls the script clips have recorded since the last time and empties the record,
    // so a test calls it once at its start to drop what earlier tests left.
    static std::string TakeClipCalls()
    {
        return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(CallCase("ScriptClipCases", "TakeCalls")));
    }

    OpenALLoopbackOutput loopback;
    AudioManager* manager = nullptr;
    std::vector<int32_t> objects;
};

// ---- Filters ---------------------------------------------------------------------------------------
TEST_F(AudioScriptTest, AListenersFilterHalvesWhatIsHeardAndIsPassedByWhileDisabled)
{
    // The filter sits beside the listener and so works on the finished mix: the clip's 0.5 is
    // heard as 0.25. The test then disables and enables it in the middle of playing and expects
    // the level to follow.
    GameObject& ear = MakeObject("Ear");
    Add<AudioListener>(ear);
    MonoBehaviour& filter = AddScript(ear, "HalvingFilter");
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = ConstantSource(speaker);
    ear.Activate();
    speaker.Activate();
    ASSERT_NE(filter.GetAudioCustomFilterDSP(), nullptr);
    source.Play();
    EXPECT_NEAR(Peak(Render(4096), 2048), 0.25f, 1e-4f);
    EXPECT_GT(StaticInt("HalvingFilter", "blocks"), 0);
    // The clip is mono, but the filter gets the listener's mix, which has two channels.
    EXPECT_EQ(StaticInt("HalvingFilter", "lastChannels"), 2);

    filter.SetEnabled(false);
    // Read after disabling, so an unchanged count further down means the script was not called at
    // all, not merely that its result was ignored.
    const int blocks = StaticInt("HalvingFilter", "blocks");
    EXPECT_NEAR(Peak(Render(4096), 2048), 0.5f, 1e-4f);
    EXPECT_EQ(StaticInt("HalvingFilter", "blocks"), blocks);
    bool bypassed = false;
    static_cast<DSP*>(filter.GetAudioCustomFilterDSP())->getBypass(&bypassed);
    EXPECT_TRUE(bypassed);
    // A block the kit was already running when the switch came leaves the output alone.
    const std::vector<float> in(64, 0.8f);
    // A level no filter here produces, so any write by the callback would show. The 64 floats are
    // 32 frames of two channels.
    std::vector<float> out(64, -3.0f);
    AudioCustomFilter::ReadCallback(static_cast<DSP*>(filter.GetAudioCustomFilterDSP()), in.data(), out.data(), 32, 2, 2);
    EXPECT_EQ(out, std::vector<float>(64, -3.0f));
    EXPECT_EQ(StaticInt("HalvingFilter", "blocks"), blocks);

    // Enabling must lift the bypass again; the source has kept playing throughout.
    filter.SetEnabled(true);
    EXPECT_NEAR(Peak(Render(4096), 2048), 0.25f, 1e-4f);
}

// The exception is raised while the kit mixes, where no script is waiting to catch it. It has to
// end up in the log, and the block must go on at its untouched level of 0.5.
TEST_F(AudioScriptTest, AFilterThatThrowsIsLoggedAndItsBlockPassesAsItCame)
{
    GameObject& ear = MakeObject("Ear");
    Add<AudioListener>(ear);
    MonoBehaviour& filter = AddScript(ear, "ThrowingFilter");
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = ConstantSource(speaker);
    ear.Activate();
    speaker.Activate();
    source.Play();
    LogCapture log;
    const std::vector<float> heard = Render(4096);
    EXPECT_NEAR(Peak(heard, 2048), 0.5f, 1e-4f);
    // Shows that the script really ran; an untouched level alone could also mean that the filter
    // was never called.
    EXPECT_GT(StaticInt("ThrowingFilter", "blocks"), 0);
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_NE(log.Messages()[0].message.find("filter failed"), std::string::npos);
    (void)filter;
}

// With no clip set, Play looks to the filter on the same object and plays its DSP on a channel.
// Source and filter then point at each other, and Stop has to clear both ends.
TEST_F(AudioScriptTest, ASourceWithoutAClipPlaysItsFilterAsItsOwn3DChannelUntilStopped)
{
    GameObject& speaker = MakeObject("Speaker");
    MonoBehaviour& filter = AddScript(speaker, "ConstantFilter");
    AudioSource& source = Add<AudioSource>(speaker);
    source.SetPlayOnAwake(false);
    speaker.Activate();
    source.Play();
    // Counted before any update or render: a played filter starts within Play itself.
    EXPECT_EQ(CountKitCalls("playDSP"), 1);
    ASSERT_NE(source.GetChannel(), nullptr);
    uint32_t mode = 0;
    source.GetChannel()->getMode(&mode);
    EXPECT_NE(mode & kMode3D, 0u);
    AudioCustomFilter* custom = AudioCustomFilter::FromDSP(static_cast<DSP*>(filter.GetAudioCustomFilterDSP()));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetPlayer(), &source);
    EXPECT_EQ(source.GetPlayedFilterDSP(), custom->GetDSP());
    // A loose bound, since the sound is 3D and its level also depends on more than the filter's
    // output; the point is that something is heard.
    EXPECT_GT(Peak(Render(4096), 2048), 0.1f);

    source.Stop();
    EXPECT_EQ(custom->GetPlayer(), nullptr);
    EXPECT_EQ(source.GetPlayedFilterDSP(), nullptr);
    // What the output had queued plays out first.
    EXPECT_EQ(Peak(Render(8192), 8192), 0.0f);
    int playing = -1;
    manager->GetSystem()->getChannelsPlaying(&playing);
    EXPECT_EQ(playing, 0);
}

// The source refers to the filter's DSP while it plays. Destroying the behaviour must end that
// play first, or the source and the mixer would keep using a DSP that is gone.
TEST_F(AudioScriptTest, DestroyingTheBehaviourStopsTheSourceThatPlaysItsFilterFirst)
{
    GameObject& speaker = MakeObject("Speaker");
    MonoBehaviour& filter = AddScript(speaker, "ConstantFilter");
    AudioSource& source = Add<AudioSource>(speaker);
    source.SetPlayOnAwake(false);
    speaker.Activate();
    source.Play();
    // Puts the filter in the middle of playing, so the destruction meets a DSP the kit has already
    // mixed.
    Render(1024);
    ASSERT_TRUE(source.IsPlaying());
    DestroyObjectChecked(&filter);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetPlayedFilterDSP(), nullptr);
    // What the output had queued plays out first.
    EXPECT_EQ(Peak(Render(8192), 8192), 0.0f);
}

// Mixing runs in time with the output, so the filter path must not allocate once it is warm. The
// heap's call count is taken around the second render only.
TEST_F(AudioScriptTest, MixingAFilterOnAnotherThreadMakesNoHeapCall)
{
    // Probes whether the counter sees global operator new at all. If it does not move for this
    // pair of calls, a count of zero would prove nothing, and the test is skipped.
    const uint64_t probe = GetMemoryManager().GetHeapAllocationCallCount();
    ::operator delete(::operator new(16));
    if (GetMemoryManager().GetHeapAllocationCallCount() == probe)
        GTEST_SKIP() << "global operator new does not go through the memory manager in this build";
    GameObject& ear = MakeObject("Ear");
    Add<AudioListener>(ear);
    AddScript(ear, "HalvingFilter");
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = ConstantSource(speaker);
    ear.Activate();
    speaker.Activate();
    source.Play();
    manager->Update();
    // Sized for the larger render and allocated up front, so the buffer itself adds nothing to the
    // count.
    std::vector<float> out(size_t(1024) * 2 * 16);
    uint64_t calls = 0;
    const int blocksBefore = StaticInt("HalvingFilter", "blocks");
    // Run on a thread of its own, as a mixer would be, so the script is called from a thread other
    // than the test's. The join makes the count safe to read afterwards.
    std::thread mixer([&] {
        // Warm: the kit's buffers grow.
        loopback.Render(out.data(), 1024 * 4);
        const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
        loopback.Render(out.data(), 1024 * 16);
        calls = GetMemoryManager().GetHeapAllocationCallCount() - before;
    });
    mixer.join();
    EXPECT_EQ(calls, 0u);
    // Both renders together are 4 * 1024 + 16 * 1024 = 20480 frames, so 20 calls are reached if
    // the filter gets blocks of 1024 frames or fewer.
    EXPECT_GE(StaticInt("HalvingFilter", "blocks") - blocksBefore, 20);
    // Checked from the first float: the buffer holds the second render alone, and the warm-up has
    // already played out the start.
    EXPECT_NEAR(Peak(out, 0), 0.25f, 1e-4f);
}

// ---- Script-made clips --------------------------------------------------------------------------------
TEST_F(AudioScriptTest, CreateWithoutANameThrowsAndMakesNoClip)
{
    std::vector<Object*> before;
    Object::FindObjectsOfType(kAudioClipClassID, &before);
    const std::string answer =
        ScriptingStringToUTF8(reinterpret_cast<MonoString*>(CallCase("ScriptClipCases", "CreateWithNullName")));
    EXPECT_EQ(answer, "NullReferenceException");
    std::vector<Object*> after;
    Object::FindObjectsOfType(kAudioClipClassID, &after);
    EXPECT_EQ(after.size(), before.size());
}

// A clip that is not streamed is filled completely while it is created. The reader writes a
// running index times 0.0001, so any float read back tells its place in the clip.
TEST_F(AudioScriptTest, TheReaderRunsWhileTheClipIsMadeInCallsOfWholeFramesTheClipArrayHolds)
{
    TakeClipCalls();
    // The arguments are the length in frames, the channels, the rate and whether to stream.
    MonoObject* wrapper = CallCase("ScriptClipCases", "Make", {100, 1, 44100, 0});
    AudioClip* clip = TryGetNativeFromManaged<AudioClip>(wrapper);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(TakeClipCalls(), "read 100;");
    std::vector<float> data(4);
    // Asks for 4 frames from frame 10, so in a mono clip the values are those of indices 10 to 13.
    clip->GetData(data.data(), 4, 10);
    EXPECT_FLOAT_EQ(data[0], 10 * 0.0001f);
    EXPECT_FLOAT_EQ(data[3], 13 * 0.0001f);

    // 44100 pairs: 88200 floats, more than the clip array's 4096.
    clip = TryGetNativeFromManaged<AudioClip>(CallCase("ScriptClipCases", "Make", {44100, 2, 44100, 0}));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSampleCount(), 44100u);
    EXPECT_EQ(clip->GetChannelCount(), 2);
    std::string wanted;
    // 21 full calls give 21 * 4096 = 86016 floats; the remaining 88200 - 86016 = 2184 come in a
    // last, shorter call.
    for (int i = 0; i < 21; ++i)
        wanted += "read 4096;";
    wanted += "read 2184;";
    EXPECT_EQ(TakeClipCalls(), wanted);
    // The last frame of a stereo clip: frame 44099 begins at float 44099 * 2 = 88198.
    clip->GetData(data.data(), 2, 44099);
    EXPECT_FLOAT_EQ(data[0], 88198 * 0.0001f);
    EXPECT_FLOAT_EQ(data[1], 88199 * 0.0001f);
}

// A streamed clip has no stored samples to repeat, so looping means telling the script to go back
// to position 0 and reading again. 3000 frames of a 1000-frame clip pass the loop point.
TEST_F(AudioScriptTest, AStreamedScriptClipReadsAsItPlaysAndStartsAgainAtItsLoop)
{
    TakeClipCalls();
    AudioClip* clip = TryGetNativeFromManaged<AudioClip>(CallCase("ScriptClipCases", "Make", {1000, 1, 44100, 1}));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsStreamedSound());
    EXPECT_EQ(clip->GetSampleCount(), 1000u);
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = Add<AudioSource>(speaker);
    source.SetPlayOnAwake(false);
    source.SetAudioClip(PPtr<AudioClip>(clip));
    source.SetLoop(true);
    speaker.Activate();
    source.Play();
    Render(3000);
    const std::string calls = TakeClipCalls();
    EXPECT_NE(calls.find("read 1000;"), std::string::npos) << calls;
    EXPECT_NE(calls.find("position 0;"), std::string::npos) << calls;
    // 4097 floats would be one more than the clip array holds.
    EXPECT_EQ(calls.find("read 4097"), std::string::npos) << calls;
}

TEST_F(AudioScriptTest, AClipWithoutCallbacksKeepsItsSilenceAndAThrowingReaderIsLogged)
{
    // Without a reader nothing fills the clip, and it must read as zeros. The buffer starts at 1,
    // so the zeros are known to come from GetData.
    AudioClip* silent = TryGetNativeFromManaged<AudioClip>(CallCase("ScriptClipCases", "MakeWithoutCallbacks", {64, 2}));
    ASSERT_NE(silent, nullptr);
    std::vector<float> data(8, 1.0f);
    silent->GetData(data.data(), 4, 0);
    EXPECT_EQ(data, std::vector<float>(8, 0.0f));
    LogCapture log;
    AudioClip* throwing = TryGetNativeFromManaged<AudioClip>(CallCase("ScriptClipCases", "MakeThrowing"));
    ASSERT_NE(throwing, nullptr);
    EXPECT_TRUE(log.Contains("reader failed"));
    // The exception is logged and does not undo the clip, which keeps its requested length.
    EXPECT_EQ(throwing->GetSampleCount(), 100u);
}

// ---- The bindings ---------------------------------------------------------------------------------------
TEST_F(AudioScriptTest, PlaysDelayIsScaledToTheOutputRateAndNoDelayAsksNoMixer)
{
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = ConstantSource(speaker);
    speaker.Activate();
    MonoObject* wrapper = GetManagedWrapper(&source);
    struct Case
    {
        int rate;
        long long delay;
        uint64_t passed;
        int queries;
    };
    for (const Case& c : {Case{44100, 44100, 44100, 1}, Case{48000, 44100, 48000, 1}, Case{48000, 0, 0, 0},
                          Case{48000, 0x100000000ll, 4674794335ull, 1}})
    {
        SCOPED_TRACE(std::to_string(c.delay) + " at " + std::to_string(c.rate) + " Hz");
        // Changed after the manager has started, so the binding must ask the kit for the rate at
        // each delayed Play.
        KitDouble().sampleRate = c.rate;
        KitDouble().softwareFormatQueries = 0;
        ScriptingInvocation invocation("OvanaTests", "AudioBindingCases", "Play");
        invocation.arguments.AddObject(wrapper);
        int64_t delay = c.delay;
        // A 64-bit argument: passed by its address, as the runtime takes it.
        invocation.arguments.AddInt(0);
        // Slot 1 is the placeholder just added, after the source in slot 0. The delay variable
        // must stay alive until Invoke returns, because the call reads through this address.
        invocation.arguments.GetPointers()[1] = &delay;
        invocation.Invoke();
        EXPECT_EQ(KitDouble().softwareFormatQueries, c.queries);
        EXPECT_EQ((uint64_t(source.delayHigh) << 32) | source.delayLow, c.passed);
        // Ends the play, so the next row starts from a stopped source.
        source.Stop();
    }
}

// Clearing the clip of a playing source has to stop it and give up its channel. The script reports
// both the state and the clip as it reads them back.
TEST_F(AudioScriptTest, ANullClipStopsTheSourceAndReadsBackNull)
{
    GameObject& speaker = MakeObject("Speaker");
    AudioSource& source = ConstantSource(speaker);
    speaker.Activate();
    source.Play();
    Render(1024);
    ASSERT_TRUE(source.IsPlaying());
    ScriptingInvocation invocation("OvanaTests", "AudioBindingCases", "ClearClip");
    invocation.arguments.AddObject(GetManagedWrapper(&source));
    EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<MonoString*>(invocation.Invoke())), "playing False clip null");
    EXPECT_EQ(source.GetChannel(), nullptr);
}

// Data is written in whole frames: 5 floats on 2 channels make 5 / 2 = 2 frames, and the fifth
// float is dropped. The third frame therefore keeps the silence the clip was made with.
TEST_F(AudioScriptTest, FiveFloatsOnAStereoClipWriteTwoFrames)
{
    AudioClip* clip = TryGetNativeFromManaged<AudioClip>(CallCase("ScriptClipCases", "MakeWithoutCallbacks", {8, 2}));
    ASSERT_NE(clip, nullptr);
    ScriptingInvocation set("OvanaTests", "AudioBindingCases", "SetFive");
    set.arguments.AddObject(GetManagedWrapper(clip));
    set.arguments.AddFloat(0.5f);
    set.Invoke();
    std::vector<float> data(6);
    clip->GetData(data.data(), 3, 0);
    EXPECT_EQ(data, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f}));
}

// The listener has no volume of its own here: the binding sets the manager's, which goes on to the
// main mix group. A float cannot hold 0.3 exactly, hence the tolerant comparison.
TEST_F(AudioScriptTest, TheListenersVolumeIsTheMasterVolume)
{
    ScriptingInvocation invocation("OvanaTests", "AudioBindingCases", "SetListenerVolume");
    invocation.arguments.AddFloat(0.3f);
    invocation.Invoke();
    EXPECT_FLOAT_EQ(manager->GetVolume(), 0.3f);
    float volume = 0.0f;
    manager->GetMainMixGroup()->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.3f);
}
} // namespace
