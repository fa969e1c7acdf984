// Sections: making and freeing; the length scripts see.
#include "Runtime/Audio/AudioScriptBuffers.h"

#include <algorithm>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Arrays of at least this many floats are the collector's large objects,
// each in its own place, whose size it keeps itself: a length set shorter
// never makes it misread the heap after the array.
const size_t kLargeObjectFloats = 2048;
// A length no header word of a small array holds by chance.
const uintptr_t kProbeLength = 0x2A5D;
} // namespace

// ---- Making and freeing ----------------------------------------------------------------------------
AudioScriptBuffers::AudioScriptBuffers(size_t clipFloats, size_t filterFloats)
{
    Make(m_Clip, clipFloats);
    Make(m_Filter, filterFloats);
}

AudioScriptBuffers::~AudioScriptBuffers()
{
    Free(m_Clip);
    Free(m_Filter);
}

void AudioScriptBuffers::Make(Buffer& buffer, size_t floats)
{
    buffer.size = floats;
    MonoDomain* domain = mono_domain_get();
    if (domain != nullptr)
    {
        const size_t allocated = std::max(floats, kLargeObjectFloats);
        MonoArray* array = mono_array_new(domain, mono_get_single_class(), static_cast<uintptr_t>(allocated));
        if (array != nullptr)
        {
            // Pinned: the collector never moves it under the kit's threads.
            buffer.pin = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), true);
            buffer.array = array;
            buffer.data = reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0));
            SetLength(buffer, floats);
            return;
        }
    }
    buffer.native.assign(floats, 0.0f);
    buffer.data = buffer.native.data();
}

void AudioScriptBuffers::Free(Buffer& buffer)
{
    if (buffer.pin != 0)
        mono_gchandle_free(buffer.pin);
    buffer = Buffer();
}

// ---- The length scripts see ------------------------------------------------------------------------
std::ptrdiff_t AudioScriptBuffers::LengthWordOffset()
{
    static const std::ptrdiff_t offset = [] {
        MonoDomain* domain = mono_domain_get();
        if (domain == nullptr)
            return std::ptrdiff_t(-1);
        MonoArray* probe = mono_array_new(domain, mono_get_single_class(), kProbeLength);
        if (probe == nullptr)
            return std::ptrdiff_t(-1);
        const char* start = reinterpret_cast<const char*>(probe);
        const char* data = mono_array_addr_with_size(probe, sizeof(float), 0);
        for (const char* word = start; word + sizeof(uintptr_t) <= data; word += sizeof(uintptr_t))
            if (*reinterpret_cast<const uintptr_t*>(word) == kProbeLength)
                return std::ptrdiff_t(word - start);
        ErrorString("The scripting runtime's arrays keep their length where the audio cannot find it: script "
                    "audio callbacks see whole arrays");
        return std::ptrdiff_t(-1);
    }();
    return offset;
}

void* AudioScriptBuffers::SetLength(Buffer& buffer, size_t floats)
{
    if (buffer.array == nullptr || floats > buffer.size)
        return nullptr;
    const std::ptrdiff_t offset = LengthWordOffset();
    if (offset >= 0)
    {
        uintptr_t& length = *reinterpret_cast<uintptr_t*>(static_cast<char*>(buffer.array) + offset);
        if (length != floats)
            length = floats;
    }
    return buffer.array;
}
