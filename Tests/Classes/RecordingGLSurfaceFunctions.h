#pragma once
// A recording stand-in for the main surface's GL: every call appended to a
// log as "Name(arguments)", names handed out from 1, and a GL error that a
// test can arm for the next storage call.

#include <string>
#include <vector>

#include "Classes/GLSurfaceFunctions.h"

struct RecordingGLSurface
{
    std::vector<std::string> calls;
    GLuint nextName = 1;
    GLenum pendingError = GL_NO_ERROR;
    bool failNextStorage = false;
    GLint framebufferBinding = 0;
    GLint renderbufferBinding = 0;

    // The calls whose text starts with prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;
    std::string Joined() const;
};

// Installs the recording table (SetGLSurfaceFunctions) for the holder's life.
class RecordingGLSurfaceScope
{
public:
    RecordingGLSurfaceScope();
    ~RecordingGLSurfaceScope();
    RecordingGLSurface& GL();
};
