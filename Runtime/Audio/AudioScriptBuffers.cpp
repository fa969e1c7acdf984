#include "Runtime/Audio/AudioScriptBuffers.h"

#include "Runtime/Mono/MonoIncludes.h"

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
        MonoArray* array = mono_array_new(domain, mono_get_single_class(), static_cast<uintptr_t>(floats));
        if (array != nullptr)
        {
            // Pinned: the collector never moves it under the kit's threads.
            buffer.pin = mono_gchandle_new(reinterpret_cast<MonoObject*>(array), true);
            buffer.array = array;
            buffer.data = reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0));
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
