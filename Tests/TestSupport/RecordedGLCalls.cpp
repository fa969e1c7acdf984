/*
 * Answers OpenGL queries from values a test has set and filters the list of recorded calls.
 * Nothing here changes the record.
 */
#include "Tests/TestSupport/RecordedGLCalls.h"

namespace
{
// glGetString's names, the same in every OpenGL ES.
const unsigned int kGLVendor = 0x1F00;
const unsigned int kGLRenderer = 0x1F01;
const unsigned int kGLVersion = 0x1F02;
} // namespace

// Keeps the recorded order and duplicates. An empty prefix matches every call.
std::vector<std::string> RecordedGLCalls::Calls(const std::string& prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            matching.push_back(call);
    return matching;
}

// Any name other than the three above gets the extensions string. The pointer belongs to the
// member string and lasts only until that string changes.
const char* RecordedGLCalls::StringAnswer(unsigned int name) const
{
    const std::string* text = name == kGLRenderer ? &renderer
                              : name == kGLVendor ? &vendor
                              : name == kGLVersion ? &version
                                                   : &extensions;
    return text->c_str();
}

int RecordedGLCalls::IntegerAnswer(unsigned int pname) const
{
    auto found = integers.find(pname);
    return found != integers.end() ? found->second : 0;
}

void RecordedGLCalls::AnswerReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type,
                                       void* pixels) const
{
    // Without a handler the caller's pixels stay untouched.
    if (readPixels)
        readPixels(x, y, width, height, format, type, pixels);
}
