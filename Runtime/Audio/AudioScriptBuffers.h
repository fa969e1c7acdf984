#pragma once
// The two float arrays scripts read audio through: one for clip reads, one
// for filter reads. With a scripting domain they are managed float arrays,
// pinned for their whole life so the kit's threads may write into them while
// the collector runs; without one, plain memory. Each is made once at its
// full capacity: a callback only sets the length scripts see and copies.
//
// One array serves every callback of its kind: the kit runs all its
// callbacks under its one lock, so two of a kind never run at once.

#include <cstddef>
#include <cstdint>
#include <vector>

class AudioScriptBuffers
{
public:
    AudioScriptBuffers(size_t clipFloats, size_t filterFloats);
    ~AudioScriptBuffers();
    AudioScriptBuffers(const AudioScriptBuffers&) = delete;
    AudioScriptBuffers& operator=(const AudioScriptBuffers&) = delete;

    float* ClipData() const { return m_Clip.data; }
    size_t ClipSize() const { return m_Clip.size; }
    float* FilterData() const { return m_Filter.data; }
    size_t FilterSize() const { return m_Filter.size; }
    // The managed arrays, or null without a domain.
    void* ClipArray() const { return m_Clip.array; }
    void* FilterArray() const { return m_Filter.array; }
    // The managed array with the length scripts see set to `floats`; null
    // without a domain, or for more floats than it holds (never exposed past
    // its allocation).
    void* GetClipArray(size_t floats) { return SetLength(m_Clip, floats); }
    void* GetFilterArray(size_t floats) { return SetLength(m_Filter, floats); }

    // Where a managed array keeps its length, in bytes from its start: found
    // once from an array of known length; -1 when the runtime's layout
    // showed none (the arrays then keep their full length).
    static std::ptrdiff_t LengthWordOffset();

private:
    struct Buffer
    {
        void* array = nullptr;
        uint32_t pin = 0;
        float* data = nullptr;
        size_t size = 0;
        std::vector<float> native;
    };
    static void Make(Buffer& buffer, size_t floats);
    static void Free(Buffer& buffer);
    static void* SetLength(Buffer& buffer, size_t floats);
    Buffer m_Clip;
    Buffer m_Filter;
};
