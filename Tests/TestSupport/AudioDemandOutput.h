#pragma once
// An audio kit output that opens on any driver and takes no blocks by
// itself: no mixer thread, so the caller renders blocks on demand and every
// run mixes the same blocks. For benchmarks and fuzzers of the kit.

#include "Runtime/Audio/Kit/AudioKitOutput.h"

class AudioDemandOutput : public AudioKit::Output
{
public:
    int GetDriverCount() override { return 1; }
    void GetDriverCaps(int, unsigned int& caps, AudioKit::SpeakerMode& mode) override
    {
        caps = 0;
        mode = AudioKit::kSpeakerStereo;
    }
    AudioKit::Result Open(int, const AudioKit::OutputFormat&, AudioKit::BlockSource&) override { return AudioKit::kOK; }
    void Close() override {}
    bool WantsMixerThread() override { return false; }
    bool WaitForRoom(int) override { return false; }
    void Submit(const float*) override {}
};
