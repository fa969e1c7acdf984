#pragma once
// An OpenGL ES 1.1 function table that draws nothing and records each call
// as "glName(arguments)" (numbers in decimal, pointers as "ptr"; the
// four-float vector calls as their four values). Queries answer from what
// the test set up: the GL strings and limits. Every extension entry point
// is present. While it lives it is the installed table.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Tests/TestSupport/RecordedGLCalls.h"

class RecordingGLESFunctions : public RecordedGLCalls
{
public:
    RecordingGLESFunctions();
    ~RecordingGLESFunctions();
    RecordingGLESFunctions(const RecordingGLESFunctions&) = delete;
    RecordingGLESFunctions& operator=(const RecordingGLESFunctions&) = delete;

    void ClearCalls() { calls.clear(); }

    // The name the last glGen* call made.
    GLuint lastGeneratedName = 0;
    // The matrix of the last glLoadMatrixf, column-major.
    float lastMatrix[16] = {};

    // What glCheckFramebufferStatusOES answers.
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE_OES;
    // The bytes of each glTexImage2D / glTexSubImage2D / glCompressedTexImage2D with pixels, in call order.
    std::vector<std::vector<std::uint8_t>> uploads;

    static RecordingGLESFunctions* Current();

private:
    GLESFunctions m_Table;
};
