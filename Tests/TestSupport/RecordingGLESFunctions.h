#pragma once
// An OpenGL ES 1.1 function table that draws nothing and records each call
// as "glName(arguments)" (numbers in decimal, pointers as "ptr"; the
// four-float vector calls as their four values). Queries answer from what
// the test set up: the GL strings and limits. Every extension entry point
// is present. While it lives it is the installed table.

#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/GLESFunctions.h"

class RecordingGLESFunctions
{
public:
    RecordingGLESFunctions();
    ~RecordingGLESFunctions();
    RecordingGLESFunctions(const RecordingGLESFunctions&) = delete;
    RecordingGLESFunctions& operator=(const RecordingGLESFunctions&) = delete;

    // The calls whose text starts with prefix (all calls for "").
    std::vector<std::string> Calls(const std::string& prefix = "") const;
    int Count(const std::string& prefix) const { return int(Calls(prefix).size()); }
    void ClearCalls() { calls.clear(); }

    std::vector<std::string> calls;
    // Every call counts; with record false none is kept as text (benchmarks).
    bool record = true;
    long long callCount = 0;
    std::string renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    std::string vendor = "Mesa/X.org";
    std::string version = "OpenGL ES-CM 1.1 Mesa 22.3.6";
    std::string extensions = "GL_OES_framebuffer_object GL_OES_vertex_array_object GL_OES_depth24";
    std::map<GLenum, GLint> integers;
    // The name the last glGen* call made.
    GLuint lastGeneratedName = 0;
    // The matrix of the last glLoadMatrixf, column-major.
    float lastMatrix[16] = {};

    static RecordingGLESFunctions* Current();

private:
    GLESFunctions m_Table;
};
