/*
 * Sets up a started audio manager that renders into a loopback output, with a time manager on a
 * clock that moves only when a test says so. RunFrame advances that clock and the managers but
 * renders nothing, while Render moves the mix but not the clock, so a test that needs both calls
 * both. Objects made here come from the scope's Create, which also destroys them.
 */
#include "Tests/Runtime/Audio/AudioSourceTestSupport.h"

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
double gNow = 0.0;

double Now()
{
    return gNow;
}
} // namespace

// The output must be in place before StartManager, which opens the system on it. The clock is a
// global that outlives a test, so it goes back to 0 before the time manager reads it.
AudioSourceFixture::AudioSourceFixture()
{
    AudioKit::SetPlatformOutput(&loopback);
    StartManager();
    gNow = 0.0;
    InstallFunctionClock(&Now);
    m_Time = static_cast<TimeManager*>(Create(kTimeManagerClassID));
    SetManagerPtrInContext(kTimeManager, m_Time);
    m_Time->ResetTime();
}

AudioSourceFixture::~AudioSourceFixture()
{
    SetManagerPtrInContext(kTimeManager, nullptr);
    InstallFunctionClock(nullptr);
}

AudioClip& AudioSourceFixture::MakeToneClip(float seconds, bool is3D)
{
    const int frames = static_cast<int>(seconds * 44100.0f);
    AudioClip& clip = MakeClip(EncodeClip(ClipEncoding::kWAV, MakeSineWave(440.0f, 44100, frames, 0.5f), 44100),
                               AudioKit::kTypeWAV, kDecompressOnLoad, is3D);
    clip.FinishLoad(0);
    return clip;
}

AudioSource& AudioSourceFixture::MakeSource(const char* name, AudioClip* clip, const Vector3f& position,
                                            Transform* parent)
{
    Transform& transform = MakeTransform(name, parent);
    transform.SetPosition(position);
    AudioSource& source = *static_cast<AudioSource*>(Create(kAudioSourceClassID));
    source.Reset();
    source.SetPlayOnAwake(false);
    source.SetAudioClip(PPtr<AudioClip>(clip));
    transform.GetGameObject().AddComponentInternal(&source);
    return source;
}

AudioListener& AudioSourceFixture::MakeListener(const char* name, const Vector3f& position)
{
    Transform& transform = MakeTransform(name);
    transform.SetPosition(position);
    return AddComponent<AudioListener>(transform.GetGameObject());
}

void AudioSourceFixture::Render(int frames)
{
    std::vector<float> out(size_t(frames) * 2);
    loopback.Render(out.data(), frames);
}

// Fixed steps run before the frame update, and one frame may hold none or several.
void AudioSourceFixture::RunFrame(double seconds)
{
    gNow += seconds;
    m_Time->Update();
    while (m_Time->StepFixedTime())
        Manager().FixedUpdate();
    Manager().Update();
}
