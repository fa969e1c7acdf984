#pragma once
// Sources and listeners on a started manager whose kit renders on demand
// (the loopback output), a time manager on a fake clock, and a transfer that
// sets stored fields by name as a loaded file would.

#include <cstring>
#include <limits>
#include <type_traits>

#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Audio/AudioTestEnvironment.h"
#include "Tests/TestSupport/StoredFieldSetter.h"

// A stored value no source may keep.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Declared before the scope: the output outlives the manager's close.
struct LoopbackHolder
{
    OpenALLoopbackOutput loopback;
};

class AudioSourceFixture : public LoopbackHolder, public AudioFixture
{
protected:
    AudioSourceFixture();
    ~AudioSourceFixture() override;

    // One second of 440 Hz as a WAV clip of `seconds`.
    AudioClip& MakeToneClip(float seconds, bool is3D = true);
    // A source that does not play on awake, with the clip, on a new object at `position`.
    AudioSource& MakeSource(const char* name, AudioClip* clip, const Vector3f& position = Vector3f::zero,
                            Transform* parent = nullptr);
    AudioListener& MakeListener(const char* name, const Vector3f& position = Vector3f::zero);
    // Renders `frames` output frames: the kit's DSP clock moves on.
    void Render(int frames);
    // A frame of `seconds`: the time manager, its fixed steps (the manager's
    // fixed update in each), then the manager's frame update.
    void RunFrame(double seconds);
    TimeManager& Time() { return *m_Time; }

private:
    TimeManager* m_Time = nullptr;
};

