/*
 * Builds an ES 1.1 function table that logs calls into the one live recorder and keeps the data a
 * test may want to inspect: matrices, uploaded bytes and the latest generated name. The
 * constructor fills the slots from the core and extension lists with generic recording entries,
 * then overrides those that need values logged, data kept or an answer given. All entries reach
 * the recorder through gCurrent, which is valid only between construction and destruction.
 */
#include "Tests/TestSupport/RecordingGLESFunctions.h"

#include <cstring>

namespace
{
RecordingGLESFunctions* gCurrent = nullptr;

template <class... Args>
void Record(const char* name, Args... args)
{
    RecordGLCall(gCurrent, name, args...);
}

// Both lists expand into tag types whose kName carries the "gl" prefix, so an extension function
// keeps its suffix in the log, as in "glGenBuffers" beside "glGenFramebuffersOES".
#define OVANA_GLES_FUNCTION(ret, name, params)                   \
    struct Tag##name                                             \
    {                                                            \
        static constexpr const char* kName = "gl" #name;         \
    };
#include "Runtime/GfxDevice/opengles/GLESFunctionList.h"
#include "Runtime/GfxDevice/opengles/GLESExtensionList.h"
#undef OVANA_GLES_FUNCTION

// One counter serves all kinds of object: if two textures take 1 and 2, the next buffer is 3.
// Within one recorder a name therefore points to a single object, until the counter wraps.
GLuint gNextName = 1;

// ---- Calls recorded with their values ----
template <class Tag, class... Leading>
struct VectorEntry
{
    // Leading holds the parameters in front of the vector. Four floats are read whatever the
    // parameter is, so v must point at four even where GL itself would use only one.
    static void GL_APIENTRY Call(Leading... leading, const GLfloat* v)
    {
        Record(Tag::kName, leading..., v[0], v[1], v[2], v[3]);
    }
};
void GL_APIENTRY LoadMatrixf(const GLfloat* m)
{
    // The line carries no values; a test reads the 16 floats from lastMatrix, which each load
    // overwrites.
    Record("glLoadMatrixf");
    if (gCurrent != nullptr)
        std::memcpy(gCurrent->lastMatrix, m, sizeof(gCurrent->lastMatrix));
}

// ---- Answers of the queries ----
template <class Tag>
void GL_APIENTRY GenerateNames(GLsizei n, GLuint* names)
{
    Record(Tag::kName, n);
    for (GLsizei i = 0; i < n; ++i)
        names[i] = gNextName++;
    // With n zero, names[n - 1] would lie before the array, so the previous name is kept.
    if (gCurrent != nullptr && n > 0)
        gCurrent->lastGeneratedName = names[n - 1];
}
GLenum GL_APIENTRY CheckFramebufferStatusOES(GLenum target)
{
    Record("glCheckFramebufferStatusOES", target);
    return gCurrent != nullptr ? gCurrent->framebufferStatus : GL_FRAMEBUFFER_COMPLETE_OES;
}

// ---- Pixels handed to GL and read from it ----
std::size_t PixelBytes(GLsizei width, GLsizei height, GLenum format, GLenum type)
{
    // The channel count matters only for byte data, where each channel takes one byte. Other types
    // are counted as two bytes per whole pixel: 4 by 2 pixels of GL_RGB take 24 bytes as
    // GL_UNSIGNED_BYTE and 16 as GL_UNSIGNED_SHORT_5_6_5.
    const std::size_t channels = format == GL_ALPHA || format == GL_LUMINANCE ? 1
                                 : format == GL_LUMINANCE_ALPHA               ? 2
                                 : format == GL_RGB                           ? 3
                                                                              : 4;
    const std::size_t pixel = type == GL_UNSIGNED_BYTE ? channels : 2;
    return std::size_t(width) * std::size_t(height) * pixel;
}
void KeepUpload(const void* pixels, std::size_t size)
{
    // A call with null pixels adds no entry, so positions in uploads need not match positions
    // among the recorded texture calls. ClearCalls does not empty this list.
    if (gCurrent != nullptr && pixels != nullptr)
    {
        const std::uint8_t* bytes = static_cast<const std::uint8_t*>(pixels);
        // Builds the copy straight from the byte range, as the caller's memory may change after
        // the call.
        gCurrent->uploads.emplace_back(bytes, bytes + size);
    }
}
void GL_APIENTRY TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                            GLint border, GLenum format, GLenum type, const void* pixels)
{
    Record("glTexImage2D", target, level, internalFormat, width, height, border, format, type, pixels);
    KeepUpload(pixels, PixelBytes(width, height, format, type));
}
void GL_APIENTRY TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                               GLenum format, GLenum type, const void* pixels)
{
    Record("glTexSubImage2D", target, level, x, y, width, height, format, type, pixels);
    KeepUpload(pixels, PixelBytes(width, height, format, type));
}
void GL_APIENTRY CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                      GLsizei height, GLint border, GLsizei size, const void* data)
{
    Record("glCompressedTexImage2D", target, level, internalFormat, width, height, border, size, data);
    KeepUpload(data, std::size_t(size));
}
void GL_APIENTRY ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                            void* pixels)
{
    Record("glReadPixels", x, y, width, height, format, type, pixels);
    if (gCurrent != nullptr)
        gCurrent->AnswerReadPixels(x, y, width, height, format, type, pixels);
}
void GL_APIENTRY GetIntegerv(GLenum pname, GLint* value)
{
    Record("glGetIntegerv", pname);
    *value = gCurrent != nullptr ? gCurrent->IntegerAnswer(pname) : 0;
}
void GL_APIENTRY GetFloatv(GLenum pname, GLfloat* values)
{
    Record("glGetFloatv", pname);
    // Writes 16 zeros, enough for a matrix, whatever pname asks for; the caller's array must have
    // room for 16 floats even when it wants one number.
    std::memset(values, 0, 16 * sizeof(GLfloat));
}
const GLubyte* GL_APIENTRY GetString(GLenum name)
{
    Record("glGetString", name);
    return gCurrent != nullptr ? reinterpret_cast<const GLubyte*>(gCurrent->StringAnswer(name)) : nullptr;
}
} // namespace

RecordingGLESFunctions::RecordingGLESFunctions()
{
// Comes first because the lines after it replace some of these entries. Both lists are expanded,
// so the extension slots are filled as well as the core ones.
#define OVANA_GLES_FUNCTION(ret, name, params) \
    m_Table.name = &RecordingGLEntry<RecordingGLESFunctions, gCurrent, Tag##name, decltype(GLESFunctions::name)>::Call;
#include "Runtime/GfxDevice/opengles/GLESFunctionList.h"
#include "Runtime/GfxDevice/opengles/GLESExtensionList.h"
#undef OVANA_GLES_FUNCTION
    // The types after the tag are the parameters before the vector: glLightfv takes a light and a
    // pname, glFogfv only a pname. A wrong list gives a function of another type, which the slot
    // does not accept at compile time.
    m_Table.Lightfv = &VectorEntry<TagLightfv, GLenum, GLenum>::Call;
    m_Table.Materialfv = &VectorEntry<TagMaterialfv, GLenum, GLenum>::Call;
    m_Table.LightModelfv = &VectorEntry<TagLightModelfv, GLenum>::Call;
    m_Table.Fogfv = &VectorEntry<TagFogfv, GLenum>::Call;
    m_Table.TexEnvfv = &VectorEntry<TagTexEnvfv, GLenum, GLenum>::Call;
    m_Table.LoadMatrixf = &LoadMatrixf;
    // These five differ only in the name they log; they share gNextName and all update
    // lastGeneratedName.
    m_Table.GenBuffers = &GenerateNames<TagGenBuffers>;
    m_Table.GenTextures = &GenerateNames<TagGenTextures>;
    m_Table.GenFramebuffersOES = &GenerateNames<TagGenFramebuffersOES>;
    m_Table.GenRenderbuffersOES = &GenerateNames<TagGenRenderbuffersOES>;
    m_Table.GenVertexArraysOES = &GenerateNames<TagGenVertexArraysOES>;
    m_Table.CheckFramebufferStatusOES = &CheckFramebufferStatusOES;
    m_Table.GetIntegerv = &GetIntegerv;
    m_Table.GetFloatv = &GetFloatv;
    m_Table.GetString = &GetString;
    m_Table.TexImage2D = &TexImage2D;
    m_Table.TexSubImage2D = &TexSubImage2D;
    m_Table.CompressedTexImage2D = &CompressedTexImage2D;
    m_Table.ReadPixels = &ReadPixels;
    version = "OpenGL ES-CM 1.1 Mesa 22.3.6";
    extensions = "GL_OES_framebuffer_object GL_OES_vertex_array_object GL_OES_depth24";
    // Any limit not listed here answers 0 until the test adds it to integers.
    integers = {{GL_MAX_TEXTURE_UNITS, 8}, {GL_MAX_TEXTURE_SIZE, 8192}, {GL_MAX_RENDERBUFFER_SIZE_OES, 8192}};
    // Starts the names at 1 again, so that expected lines do not depend on earlier recorders.
    gNextName = 1;
    gCurrent = this;
    SetGLESFunctions(&m_Table);
}

RecordingGLESFunctions::~RecordingGLESFunctions()
{
    // Withdraws the table before the member that holds it is destroyed; entries called after
    // gCurrent is cleared record nothing.
    SetGLESFunctions(nullptr);
    gCurrent = nullptr;
}

RecordingGLESFunctions* RecordingGLESFunctions::Current() { return gCurrent; }
