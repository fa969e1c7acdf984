/*
 * Writes the managed frames of an interrupted thread into a buffer the caller owns, one text line
 * for each. The capture function lays a sink over that buffer and hands it to Mono's stack walk,
 * which calls back once per frame; the callback appends through the sink and ends the walk when
 * the buffer is full. The text gets no terminating null, so the returned length alone marks its
 * end, and a last line may be cut off in the middle.
 */
#include "Runtime/Mono/ManagedStackCapture.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"

namespace
{
struct TextSink
{
    char* text;
    size_t capacity;
    size_t length;
};

void Append(TextSink& sink, const char* part)
{
    for (; part != nullptr && *part != '\0' && sink.length < sink.capacity; ++part)
        sink.text[sink.length++] = *part;
}

void AppendNumber(TextSink& sink, unsigned value)
{
    // Ten digits hold the largest 32-bit value. They come out lowest first, so 305 is stored as 5,
    // 0, 3 and the second loop writes them back to front.
    char digits[12];
    int count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 12);
    while (count > 0 && sink.length < sink.capacity)
        sink.text[sink.length++] = digits[--count];
}

mono_bool AppendFrame(MonoMethod* method, MonoDomain*, void*, int offset, void* data)
{
    TextSink& sink = *static_cast<TextSink*>(data);
    // False lets the walk go on, so a frame without a method is skipped.
    if (method == nullptr)
        return false;
    MonoClass* klass = mono_method_get_class(method);
    Append(sink, "  at ");
    if (klass != nullptr)
    {
        const char* nameSpace = mono_class_get_namespace(klass);
        if (nameSpace != nullptr && *nameSpace != '\0')
        {
            Append(sink, nameSpace);
            Append(sink, ".");
        }
        Append(sink, mono_class_get_name(klass));
        Append(sink, ".");
    }
    Append(sink, mono_method_get_name(method));
    Append(sink, " (+");
    // A negative offset would turn into a huge unsigned number, so it is written as 0.
    AppendNumber(sink, static_cast<unsigned>(offset < 0 ? 0 : offset));
    Append(sink, ")\n");
    // Stop at a full buffer.
    return sink.length >= sink.capacity;
}
} // namespace

size_t CaptureManagedStackInSignalHandler(void* signalContext, char* text, size_t capacity)
{
    if (!IsManagedRuntimeRunning())
        return 0;
    TextSink sink{text, capacity, 0};
    mono_stack_walk_async_safe(&AppendFrame, signalContext, &sink);
    return sink.length;
}
