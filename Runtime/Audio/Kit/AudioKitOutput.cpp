/*
 * Paces blocks by wall time without a device, and keeps the process-wide slot for the platform's
 * output. Open makes the first block due at once; each Submit then moves the due time that
 * WaitForRoom waits for.
 */
#include "Runtime/Audio/Kit/AudioKitOutput.h"

#include <thread>

#include "Runtime/Utilities/ServiceSlot.h"

namespace AudioKit
{
namespace
{
ServiceSlot<Output, NullOutput>& Slot()
{
    static ServiceSlot<Output, NullOutput> slot;
    return slot;
}
} // namespace

Result NoSoundOutput::Open(int, const OutputFormat& format, BlockSource&)
{
    // The 64-bit constant comes first so the product cannot overflow an int: 1024 frames at 44100
    // Hz give 23219954 ns.
    m_BlockLength = std::chrono::nanoseconds(1000000000LL * format.blockFrames / format.sampleRate);
    m_NextBlock = std::chrono::steady_clock::now();
    return kOK;
}

bool NoSoundOutput::WaitForRoom(int timeoutMS)
{
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_NextBlock)
        return true;
    const auto limit = now + std::chrono::milliseconds(timeoutMS);
    std::this_thread::sleep_until(m_NextBlock < limit ? m_NextBlock : limit);
    return std::chrono::steady_clock::now() >= m_NextBlock;
}

void NoSoundOutput::Submit(const float*)
{
    // Counted from the old due time, not from now, so small delays don't add up; only a lag beyond
    // four blocks restarts the schedule.
    m_NextBlock += m_BlockLength;
    // After a stall the output does not race to catch up.
    const auto now = std::chrono::steady_clock::now();
    if (m_NextBlock + 4 * m_BlockLength < now)
        m_NextBlock = now;
}

void SetPlatformOutput(Output* output)
{
    Slot().Set(output);
}

Output& GetPlatformOutput()
{
    return Slot().Get();
}

bool IsPlatformOutputInstalled()
{
    return Slot().IsInstalled();
}
} // namespace AudioKit
