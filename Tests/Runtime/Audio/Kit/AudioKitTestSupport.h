#pragma once
// A kit system on the loopback output, rendered on demand, and the sounds the tests play.

#include <memory>
#include <vector>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Audio/Kit/AudioKit.h"
#include "Tests/TestSupport/SignalCorrelation.h"

struct LoopbackKit
{
    // Stereo at 44100 Hz in blocks of `blockFrames`, from DSP clock `clockStart`.
    explicit LoopbackKit(unsigned int blockFrames = 1024, uint64_t clockStart = 0, AudioKit::SpeakerMode mode = AudioKit::kSpeakerStereo);
    ~LoopbackKit();
    // The next `frames` frames, interleaved.
    std::vector<float> Render(int frames);
    // A sound from encoded bytes kept by the fixture; null when creation fails (`result` says why).
    AudioKit::Sound* Create(const std::vector<uint8_t>& bytes, uint32_t mode, int type, AudioKit::Result* result = nullptr);

    OpenALLoopbackOutput output;
    AudioKit::System* system = nullptr;
    std::vector<std::vector<uint8_t>> kept;
};

// Every `stride`-th value from `first` on.
std::vector<float> Deinterleave(const std::vector<float>& frames, int stride, int first);
