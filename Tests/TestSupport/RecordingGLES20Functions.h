#pragma once
// An OpenGL ES 2.0 function table that draws nothing and records each call
// as "glName(arguments)" (numbers in decimal, strings as written, pointers
// as "ptr"). Queries answer from what the test set up: the GL strings and
// limits, compile and link results, and a program's active uniforms. While
// it lives it is the installed table.

#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Tests/TestSupport/RecordedGLCalls.h"
#include "Tests/TestSupport/RecordingDisplay.h"

class RecordingGLES20Functions : public RecordedGLCalls
{
public:
    struct Uniform
    {
        std::string name;
        GLint size;
        GLenum type;
    };
    // One glTexImage2D, glCompressedTexImage2D or glTexSubImage2D with a copy
    // of the bytes it was given (none for null data).
    struct Upload
    {
        std::string function; // "glTexImage2D", ...
        GLenum target;
        GLint level;
        GLint internalFormat; // 0 for sub-images
        GLsizei width, height;
        GLenum format, type; // 0 for compressed images
        bool hasData;
        std::vector<std::uint8_t> pixels;
    };

    RecordingGLES20Functions();
    ~RecordingGLES20Functions();
    RecordingGLES20Functions(const RecordingGLES20Functions&) = delete;
    RecordingGLES20Functions& operator=(const RecordingGLES20Functions&) = delete;

    // The uploads go with the calls.
    void ClearCalls()
    {
        calls.clear();
        uploads.clear();
    }

    bool compileSucceeds = true;
    bool linkSucceeds = true;
    // The active uniforms every program reports.
    std::vector<Uniform> uniforms;
    // What glMapBufferOES answers (null: the map fails).
    void* mappedMemory = nullptr;
    // Shader texts as given to glShaderSource, by shader name.
    std::map<GLuint, std::string> shaderSources;
    std::vector<Upload> uploads;
    // What glCheckFramebufferStatus answers.
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
    // Installs a recording glDiscardFramebufferEXT (the table has none by default).
    void EnableDiscardFramebuffer();

    static RecordingGLES20Functions* Current();

private:
    GLES20Functions m_Table;
};
