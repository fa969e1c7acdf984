// The tracker-module decoder: MOD, S3M, XM and IT through libxmp, rendered
// once through (no loop) as mono at the kit's module rate.
#include <xmp.h>

#include <cstring>
#include <vector>

#include "Runtime/Audio/Kit/Decoder.h"

namespace AudioKit
{
namespace
{
const int kModuleRate = 44100;
// More than a module of any sane length: a hostile one that never ends stops here.
const uint64_t kMaxModuleFrames = uint64_t(kModuleRate) * 60 * 30;

class ModuleDecoder : public Decoder
{
public:
    // Teardown runs in the reverse order of Open: player, then module, then context. The two flags
    // record how far Open got, so a decoder dropped halfway through a failed Open releases only
    // what it had acquired.
    ~ModuleDecoder() override
    {
        if (m_Context == nullptr)
            return;
        if (m_Playing)
            xmp_end_player(m_Context);
        if (m_Loaded)
            xmp_release_module(m_Context);
        xmp_free_context(m_Context);
    }

    Result Open(ByteSource& source, SoundType suggested)
    {
        const int64_t size = source.Size();
        if (size <= 0 || size > (int64_t(1) << 30))
            return kErrFormat;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (source.ReadAt(0, bytes.data(), size) != size)
            return kErrFileBad;
        m_Context = xmp_create_context();
        if (m_Context == nullptr)
            return kErrMemory;
        if (xmp_load_module_from_memory(m_Context, bytes.data(), static_cast<long>(size)) != 0)
            return kErrFormat;
        m_Loaded = true;
        // The player must be running before the frame info below is asked for the module's length.
        if (!Restart())
            return kErrFormat;
        xmp_frame_info info;
        xmp_get_frame_info(m_Context, &info);
        m_Format.type = suggested != kTypeUnknown ? suggested : kTypeMOD;
        m_Format.format = kFormatPCM16;
        m_Format.bits = 16;
        m_Format.channels = 1;
        m_Format.sampleRate = kModuleRate;
        // The total time is in milliseconds, so 2500 ms gives 2500 * 44100 / 1000 = 110250 frames.
        // The product is taken in 64 bits before the division; a negative time counts as 0 and is
        // refused at the end.
        uint64_t frames = uint64_t(info.total_time > 0 ? info.total_time : 0) * kModuleRate / 1000;
        m_Format.frames = frames < kMaxModuleFrames ? frames : kMaxModuleFrames;
        return m_Format.frames > 0 ? kOK : kErrFormat;
    }

    int64_t Read(float* interleaved, int64_t frames) override
    {
        // This unsigned difference cannot wrap: each read is clamped to what is left, and only
        // Restart moves the position back, to 0.
        const uint64_t left = m_Format.frames - m_Position;
        if (frames > static_cast<int64_t>(left))
            frames = static_cast<int64_t>(left);
        int64_t done = 0;
        while (done < frames)
        {
            // A refill that fails ends the read early, and the caller sees a count shorter than it
            // asked for.
            if (m_Pending.empty() && !Refill())
                break;
            // A first request for 1500 frames takes all 1024 of one refill, then 476 of the next;
            // the other 548 stay pending for the following call.
            const int64_t take = std::min<int64_t>(frames - done, static_cast<int64_t>(m_Pending.size() - m_PendingAt));
            for (int64_t i = 0; i < take; ++i)
                interleaved[done + i] = m_Pending[m_PendingAt + i] / 32768.0f;
            done += take;
            m_PendingAt += take;
            if (m_PendingAt == m_Pending.size())
            {
                m_Pending.clear();
                m_PendingAt = 0;
            }
        }
        m_Position += done;
        return done;
    }

    // There is no jump: the module restarts and is rendered and thrown away up to the target, so
    // the cost grows with the distance from the start. Frame 10000 takes reads of 4096, 4096 and
    // 1808. A target past the length runs out of frames and returns false.
    bool Seek(uint64_t frame) override
    {
        if (!Restart())
            return false;
        std::vector<float> skip(4096);
        while (m_Position < frame)
        {
            const int64_t chunk = std::min<uint64_t>(frame - m_Position, skip.size());
            if (Read(skip.data(), chunk) <= 0)
                break;
        }
        return m_Position == frame;
    }

private:
    bool Restart()
    {
        if (m_Playing)
            xmp_end_player(m_Context);
        m_Playing = xmp_start_player(m_Context, kModuleRate, XMP_FORMAT_MONO) == 0;
        // Samples rendered before the restart belong to the old position and would otherwise be
        // heard first.
        m_Pending.clear();
        m_PendingAt = 0;
        m_Position = 0;
        return m_Playing;
    }

    bool Refill()
    {
        m_Pending.resize(1024);
        // The size is in bytes, 2048 for 1024 mono samples. The last argument makes libxmp report
        // the end once the module has looped, instead of playing on.
        if (xmp_play_buffer(m_Context, m_Pending.data(), static_cast<int>(m_Pending.size() * sizeof(int16_t)), 1) != 0)
        {
            // Left at 1024 entries, the buffer would look full to Read, which tests for empty
            // before refilling.
            m_Pending.clear();
            return false;
        }
        return true;
    }

    xmp_context m_Context = nullptr;
    bool m_Loaded = false;
    bool m_Playing = false;
    std::vector<int16_t> m_Pending;
    size_t m_PendingAt = 0;
    uint64_t m_Position = 0;
};
} // namespace

// The source is needed only during Open, which reads it whole, so it is released on return. The
// output pointer is written on success alone.
Result OpenModuleDecoder(std::unique_ptr<ByteSource> source, SoundType suggested, std::unique_ptr<Decoder>& decoder)
{
    std::unique_ptr<ModuleDecoder> opened(new ModuleDecoder());
    const Result result = opened->Open(*source, suggested);
    if (result != kOK)
        return result;
    decoder = std::move(opened);
    return kOK;
}
} // namespace AudioKit
