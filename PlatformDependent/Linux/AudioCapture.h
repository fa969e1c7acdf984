#pragma once
// The player's --audio-capture: the audio kit plays into OpenAL Soft's
// loopback device instead of the sound card, and after each frame the time
// that frame covered is rendered into a 16-bit stereo 44.1 kHz WAV file, so a
// run's sound can be checked like its frames.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/OpenALOutput.h"

class AudioCapture
{
public:
    ~AudioCapture();
    // Creates the file (its header is completed by Finish); false with the reason.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_File != nullptr; }
    // What the audio kit should play into while capturing.
    AudioKit::Output& Output() { return m_Output; }
    // Renders up to `seconds` of the run (from its start) into the file.
    void CaptureUntil(double seconds);
    // Completes the header and closes the file; false when a write failed.
    bool Finish();
    int64_t GetFrameCount() const { return m_Frames; }

private:
    void WriteHeader();

    OpenALLoopbackOutput m_Output;
    FILE* m_File = nullptr;
    int64_t m_Frames = 0;
    bool m_Failed = false;
    std::vector<float> m_Floats;
    std::vector<int16_t> m_Samples;
};
