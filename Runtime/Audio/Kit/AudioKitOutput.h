#pragma once
// The kit's output interface: where mixed blocks go. The platform installs
// its device output; without one the kit knows no driver. The kit's own
// no-sound output takes blocks in real time and drops them.
//
// Sections: the interface; the no-sound output; the installer.

#include <chrono>

#include "Runtime/Audio/Kit/AudioKitTypes.h"

namespace AudioKit
{
// ---- The interface -------------------------------------------------------------------------
// What an output pulls from: the mixer's next block of interleaved floats.
class BlockSource
{
public:
    virtual ~BlockSource() = default;
    virtual void MixBlock(float* interleaved) = 0;
};

struct OutputFormat
{
    int sampleRate = 44100;
    int channels = 2;
    int blockFrames = 1024;
    int blockCount = 4;
};

class Output
{
public:
    virtual ~Output() = default;
    virtual int GetDriverCount() = 0;
    // The driver's capability bits and the speaker mode its settings name.
    virtual void GetDriverCaps(int driver, unsigned int& caps, SpeakerMode& controlPanelMode) = 0;
    // kErrOutputAllocated while another system has it open.
    virtual Result Open(int driver, const OutputFormat& format, BlockSource& source) = 0;
    virtual void Close() = 0;
    // True: the kit's mixer thread feeds it through WaitForRoom and Submit.
    // False: the output pulls blocks from its source when it renders.
    virtual bool WantsMixerThread() = 0;
    // Waits until another block fits, at most `timeoutMS`; true when it fits.
    virtual bool WaitForRoom(int timeoutMS) = 0;
    virtual void Submit(const float* interleaved) = 0;
};

// No device: nothing to open.
class NullOutput : public Output
{
public:
    int GetDriverCount() override { return 0; }
    void GetDriverCaps(int, unsigned int& caps, SpeakerMode& mode) override
    {
        caps = 0;
        mode = kSpeakerStereo;
    }
    Result Open(int, const OutputFormat&, BlockSource&) override { return kErrOutputInit; }
    void Close() override {}
    bool WantsMixerThread() override { return false; }
    bool WaitForRoom(int) override { return false; }
    void Submit(const float*) override {}
};

// ---- The no-sound output ---------------------------------------------------------------------
// Takes one block per block length of wall time, so sounds end as they would on a device.
class NoSoundOutput : public Output
{
public:
    int GetDriverCount() override { return 1; }
    void GetDriverCaps(int, unsigned int& caps, SpeakerMode& mode) override
    {
        caps = 0;
        mode = kSpeakerStereo;
    }
    Result Open(int driver, const OutputFormat& format, BlockSource& source) override;
    void Close() override {}
    bool WantsMixerThread() override { return true; }
    bool WaitForRoom(int timeoutMS) override;
    void Submit(const float*) override;

private:
    std::chrono::steady_clock::time_point m_NextBlock;
    std::chrono::nanoseconds m_BlockLength{0};
};

// ---- The installer -----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullOutput back.
void SetPlatformOutput(Output* output);
Output& GetPlatformOutput();
bool IsPlatformOutputInstalled();
} // namespace AudioKit
