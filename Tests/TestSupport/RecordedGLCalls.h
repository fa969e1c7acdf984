#pragma once
// What the recording OpenGL ES function tables (ES 1.1 and ES 2.0) share,
// apart from either API's headers: the call log, the answers of the queries
// both APIs ask alike (the GL strings, the integer limits, the read-back of
// pixels), and the entry that records a call and does nothing else. Numbers
// are the unsigned int (GLenum) and int (GLint, GLsizei) that both APIs
// define them as.

#include <KHR/khrplatform.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Tests/TestSupport/GLCallText.h"

class RecordedGLCalls
{
public:
    // The calls whose text starts with prefix (all calls for "").
    std::vector<std::string> Calls(const std::string& prefix = "") const;
    int Count(const std::string& prefix) const { return int(Calls(prefix).size()); }

    template <class... Args>
    void Record(const char* name, Args... args)
    {
        ++callCount;
        if (record)
            calls.push_back(FormatGLCall(name, args...));
    }

    // glGetString's answer: the renderer, the vendor, the version, else the extensions.
    const char* StringAnswer(unsigned int name) const;
    // glGetIntegerv's answer: the test's value for pname, else 0.
    int IntegerAnswer(unsigned int pname) const;
    // Hands glReadPixels' destination to readPixels, when the test set one.
    void AnswerReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type,
                          void* pixels) const;

    std::vector<std::string> calls;
    // Every call counts; with record false none is kept as text (benchmarks).
    bool record = true;
    long long callCount = 0;
    std::string renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    std::string vendor = "Mesa/X.org";
    std::string version;
    std::string extensions;
    std::map<unsigned int, int> integers;
    // Fills glReadPixels' destination; without it the destination is left alone.
    std::function<void(int x, int y, int width, int height, unsigned int format, unsigned int type, void* pixels)>
        readPixels;
};

// Records the call in the live table, if there is one.
template <class Table, class... Args>
void RecordGLCall(Table* table, const char* name, Args... args)
{
    if (table != nullptr)
        table->Record(name, args...);
}

// The entry of a table whose live recording table is *current, for the GL
// function Tag names (Tag::kName): it records the call and answers the
// return type's zero.
template <class Table, Table*& current, class Tag, class Pointer>
struct RecordingGLEntry;
template <class Table, Table*& current, class Tag, class Ret, class... Args>
struct RecordingGLEntry<Table, current, Tag, Ret(KHRONOS_APIENTRY*)(Args...)>
{
    static Ret KHRONOS_APIENTRY Call(Args... args)
    {
        RecordGLCall(current, Tag::kName, args...);
        if constexpr (!std::is_void_v<Ret>)
            return Ret();
    }
};
