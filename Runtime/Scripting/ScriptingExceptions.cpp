/*
 * Moves managed exceptions between native code and scripts. The raising functions build an
 * exception by class, most with a formatted message, and leave it pending in the runtime. The
 * logging path has one managed helper pull message and stack trace out of an exception and a
 * second one rewrite the trace, then searches the result for a source file and line for the log
 * entry. Both helpers come from the script manager's common classes, and without them the entry
 * holds less text.
 */
#include "Runtime/Scripting/ScriptingExceptions.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Raising -------------------------------------------------------------------------------
namespace
{
void SetPending(MonoException* exception)
{
    if (exception != nullptr)
        mono_runtime_set_pending_exception(exception, false);
}

// The caller owns the argument list: it starts the list before the call and ends it after.
// Formatting uses the list up, so it serves for one call only.
void RaiseFormatted(MonoImage* image, const char* nameSpace, const char* className, const char* format,
                    va_list arguments)
{
    char message[kRaiseMessageBufferSize];
    vsnprintf(message, sizeof(message), format, arguments);
    SetPending(mono_exception_from_name_msg(image, nameSpace, className, message));
}
}

void RaiseNullExceptionObject(MonoObject*)
{
    SetPending(mono_get_exception_null_reference());
}

void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFormatted(mono_get_corlib(), nameSpace, className, format, arguments);
    va_end(arguments);
}

void RaiseNullException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFormatted(mono_get_corlib(), "System", "NullReferenceException", format, arguments);
    va_end(arguments);
}

void RaiseOutOfRangeException(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    RaiseFormatted(mono_get_corlib(), "System", "IndexOutOfRangeException", format, arguments);
    va_end(arguments);
}

void RaiseOvanaException(const char* format, ...)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoImage* engine = manager != nullptr ? manager->GetEngineImage() : nullptr;
    va_list arguments;
    va_start(arguments, format);
    // Without the engine image the class library's base exception carries the message.
    if (engine != nullptr && mono_class_from_name(engine, "OvanaEngine", "OvanaException") != nullptr)
        RaiseFormatted(engine, "OvanaEngine", "OvanaException", format, arguments);
    else
        RaiseFormatted(mono_get_corlib(), "System", "Exception", format, arguments);
    va_end(arguments);
}

// ---- Logging ---------------------------------------------------------------------------------
namespace
{
// Null both without a manager and while the common classes are not filled, so callers test the
// result before invoking it.
const MethodHandle* CommonMethod(const MethodHandle* CommonScriptingClasses::*member)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().*member : nullptr;
}
}

void LogScriptingException(MonoObject* exception, int instanceID, const char* prefix)
{
    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    if (const MethodHandle* extract = CommonMethod(&CommonScriptingClasses::extractStringFromExceptionInternal))
    {
        // The helper's second and third parameters are out parameters, so the addresses of the
        // local pointers are passed for it to fill; the exception is passed as is.
        void* arguments[] = {exception, &message, &stackTrace};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(extract->method, nullptr, arguments, &thrown);
        // When the helper itself throws, the class of that second exception is logged and the
        // first one gets no entry of its own.
        if (thrown != nullptr)
        {
            ErrorString(std::string("Couldn't extract exception string from exception (another exception of class '") +
                        mono_class_get_name(mono_object_get_class(thrown)) +
                        "' was thrown while processing the stack trace)");
            return;
        }
    }

    // Without the helper the message is still null, which converts to an empty string, so the
    // entry then holds the prefix alone.
    const std::string text = std::string(prefix ? prefix : "") + ScriptingStringToUTF8(message);
    const bool hasStackTrace = stackTrace != nullptr;
    const std::string unprocessed = hasStackTrace ? ScriptingStringToUTF8(stackTrace) : std::string();
    std::string processed;
    std::string file;
    int line = -1;
    if (!unprocessed.empty())
    {
        processed = ProcessStackTraceForLog(unprocessed);
        FindFileAndLineInStackTrace(processed, file, line);
    }
    LogMessageImpl(text.c_str(), processed.c_str(), hasStackTrace ? unprocessed.c_str() : nullptr, 0, file.c_str(),
                   line, kLogModeManagedException, instanceID, 0);
}

// ---- Stack-trace text -------------------------------------------------------------------------
std::string ProcessStackTraceForLog(const std::string& stackTrace)
{
    const MethodHandle* postprocess = CommonMethod(&CommonScriptingClasses::postprocessStacktrace);
    if (postprocess == nullptr)
        return std::string();
    MonoBoolean strip = 1;
    // The flag is a value type, so the invoke takes its address, while the string is passed as the
    // object pointer itself.
    void* arguments[] = {CreateScriptingString(stackTrace), &strip};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(postprocess->method, nullptr, arguments, &thrown);
    // After a throw the caller gets an empty processed trace and so no file or line, but it still
    // logs the message and the unprocessed trace.
    if (thrown != nullptr)
    {
        PrintfConsole("Failed to postprocess stacktrace\n");
        return std::string();
    }
    return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(result));
}

namespace
{
struct FrameReference
{
    std::string path;
    int line;
};

// The frame reference at or after position, advancing position past it.
bool NextFrameReference(const std::string& text, size_t& position, FrameReference& out)
{
    static const char kMarker[] = "(at ";
    const size_t at = text.find(kMarker, position);
    if (at == std::string::npos)
        return false;
    const size_t pathStart = at + sizeof(kMarker) - 1;
    const size_t colon = text.find(':', pathStart);
    if (colon == std::string::npos)
        return false;
    out.path = text.substr(pathStart, colon - pathStart);
    for (char& c : out.path)
    {
        if (c == '\\')
            c = '/';
    }
    out.line = 0;
    for (size_t i = colon + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        out.line = out.line * 10 + (text[i] - '0');
    position = colon + 1;
    return true;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
}

void FindFileAndLineInStackTrace(const std::string& text, std::string& file, int& line)
{
    file.clear();
    line = -1;
    size_t position = 0;
    FrameReference first;
    if (!NextFrameReference(text, position, first))
        return;
    file = first.path;
    line = first.line;
    const std::string& dataFolder = GetDataFolder();
    // The first frame is final when it lies in the data folder or is relative. The empty test
    // matters because every path starts with an empty prefix, which would end the search here each
    // time.
    if ((!dataFolder.empty() && StartsWith(first.path, dataFolder)) || !StartsWith(first.path, "/"))
        return;
    FrameReference next;
    // The position already stands past the first frame, so only later ones are read. With
    // /build/X.cs:10 followed by Assets/Player.cs:42 the answer becomes Assets/Player.cs and 42;
    // with no relative frame the first one, set above, stays.
    while (NextFrameReference(text, position, next))
    {
        if (!StartsWith(next.path, "/"))
        {
            file = next.path;
            line = next.line;
            return;
        }
    }
}
