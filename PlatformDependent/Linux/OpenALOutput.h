#pragma once
// The audio kit's outputs over OpenAL Soft: one streaming source that plays
// the kit's mixed blocks. The device output plays on the default device in
// real time (the kit's mixer thread feeds it); the loopback output renders
// on demand into the caller's memory, block for block the frames the kit
// mixed, and is what tests listen to. The only place that includes OpenAL.
//
// Sections: the shared stream; the device output; the loopback output.

#include <cstdint>
#include <vector>

#include "Runtime/Audio/Kit/AudioKitOutput.h"

struct ALCdevice_struct;
using ALCdevice = ALCdevice_struct;
struct ALCcontext_struct;
using ALCcontext = ALCcontext_struct;

// ---- The shared stream ------------------------------------------------------------------------
class OpenALStream
{
public:
    ~OpenALStream();
    // With the device open: a context (with `attributes`, may be null), its
    // source and `format.blockCount` buffers. Owns the device from here on.
    AudioKit::Result Start(ALCdevice* device, const AudioKit::OutputFormat& format, const int* attributes);
    void Stop();
    // Buffers played out are taken back; the count free to queue.
    int Reclaim();
    void Queue(const float* interleaved);
    ALCdevice* Device() const { return m_Device; }
    bool IsStarted() const { return m_Device != nullptr; }

private:
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    unsigned int m_Source = 0;
    std::vector<unsigned int> m_Buffers;
    std::vector<unsigned int> m_Free;
    int m_Format = 0;
    AudioKit::OutputFormat m_OutputFormat;
};

// ---- The device output -----------------------------------------------------------------------
class OpenALDeviceOutput : public AudioKit::Output
{
public:
    // One driver when the default device opens, else none.
    int GetDriverCount() override;
    void GetDriverCaps(int driver, unsigned int& caps, AudioKit::SpeakerMode& controlPanelMode) override;
    AudioKit::Result Open(int driver, const AudioKit::OutputFormat& format, AudioKit::BlockSource& source) override;
    void Close() override;
    bool WantsMixerThread() override { return true; }
    bool WaitForRoom(int timeoutMS) override;
    void Submit(const float* interleaved) override;

private:
    OpenALStream m_Stream;
};

// ---- The loopback output -------------------------------------------------------------------------
class OpenALLoopbackOutput : public AudioKit::Output
{
public:
    int GetDriverCount() override { return 1; }
    void GetDriverCaps(int driver, unsigned int& caps, AudioKit::SpeakerMode& controlPanelMode) override;
    AudioKit::Result Open(int driver, const AudioKit::OutputFormat& format, AudioKit::BlockSource& source) override;
    void Close() override;
    bool WantsMixerThread() override { return false; }
    bool WaitForRoom(int) override { return false; }
    void Submit(const float*) override {}

    // Renders the next `frames` output frames (interleaved floats); the kit
    // mixes the blocks they need first. False when the output is not open.
    bool Render(float* interleaved, int frames);
    int Channels() const { return m_Format.channels; }
    // Output frames rendered since the output opened: the DSP clock's frame
    // (less its start) that the next render begins with.
    int64_t RenderedFrames() const { return m_Rendered; }

private:
    OpenALStream m_Stream;
    AudioKit::BlockSource* m_Source = nullptr;
    AudioKit::OutputFormat m_Format;
    std::vector<float> m_Block;
    int64_t m_Queued = 0;
    int64_t m_Rendered = 0;
};
