/*
 * Builds an ES 2.0 function table whose entries write each call into the log of the one live
 * recorder and answer queries from its fields. The constructor first points every slot at a
 * generic entry that records and returns zero, then replaces the slots that must hand out names,
 * keep data or give an answer. The entries find the recorder through gCurrent, which the
 * constructor sets and the destructor clears, so one recorder should be destroyed before the next
 * is made. The name counters sit outside the object and start again at 1 with each construction.
 */
#include "Tests/TestSupport/RecordingGLES20Functions.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace
{
// GL entry points are plain function pointers with no object argument, so the recorder must be
// reachable from file scope. It is null whenever no recorder is alive.
RecordingGLES20Functions* gCurrent = nullptr;

// Supplies gCurrent to RecordGLCall, which drops the call when that pointer is null; an entry can
// therefore record without a check of its own.
template <class... Args>
void Record(const char* name, Args... args)
{
    RecordGLCall(gCurrent, name, args...);
}

// Turns each function in the list into a type: GenBuffers becomes TagGenBuffers with kName
// "glGenBuffers". A type is needed because the entry templates take the name as a template
// argument, which a string literal cannot be. The return type and parameters go unused in this
// expansion.
#define OVANA_GLES20_FUNCTION(ret, name, params) \
    struct Tag##name                             \
    {                                            \
        static constexpr const char* kName = "gl" #name; \
    };
#include "Runtime/GfxDevice/opengles20/GLES20FunctionList.h"
#undef OVANA_GLES20_FUNCTION

// Programs and shaders share one name space, as in GL; every other kind of
// object has its own.
GLuint gNextName = 1;
// With a counter for each of these kinds, the first buffer and the first texture are both 1, so a
// name in the log has to be read together with its call.
GLuint gNextBuffer = 1;
GLuint gNextFramebuffer = 1;
GLuint gNextRenderbuffer = 1;
GLuint gNextTexture = 1;

// ---- Answers of the queries ----
// n names from the counter of their kind.
template <class Tag, GLuint& next>
void GL_APIENTRY GenerateNames(GLsizei n, GLuint* names)
{
    Record(Tag::kName, n);
    // The counter is a template argument taken by reference, so each instantiation advances its
    // own: if glGenTextures(2) gave 1 and 2, the next texture is 3. An n of zero is recorded but
    // writes no name.
    for (GLsizei i = 0; i < n; ++i)
        names[i] = next++;
}
GLuint GL_APIENTRY CreateProgram()
{
    Record("glCreateProgram");
    return gNextName++;
}
GLuint GL_APIENTRY CreateShader(GLenum type)
{
    Record("glCreateShader", type);
    return gNextName++;
}
void GL_APIENTRY GenVertexArraysOES(GLsizei n, GLuint* names)
{
    Record("glGenVertexArraysOES", n);
    // Vertex arrays draw from gNextName, the counter of programs and shaders: after one shader
    // named 1, the first vertex array is 2.
    for (GLsizei i = 0; i < n; ++i)
        names[i] = gNextName++;
}
void GL_APIENTRY BindVertexArrayOES(GLuint name) { Record("glBindVertexArrayOES", name); }
void GL_APIENTRY DeleteVertexArraysOES(GLsizei n, const GLuint* names)
{
    // One line per name, each repeating n, because a pointer in the log would hide which arrays
    // went. Deleting 5 and 6 records (2, 5) and then (2, 6), and callCount rises by two; an n of
    // zero leaves no trace.
    for (GLsizei i = 0; i < n; ++i)
        Record("glDeleteVertexArraysOES", n, names[i]);
}
void* GL_APIENTRY MapBufferOES(GLenum target, GLenum access)
{
    Record("glMapBufferOES", target, access);
    // The caller gets the test's own memory, so the test can read what was written there. That
    // memory must be large enough for whatever the caller writes.
    return gCurrent != nullptr ? gCurrent->mappedMemory : nullptr;
}
GLboolean GL_APIENTRY UnmapBufferOES(GLenum target)
{
    Record("glUnmapBufferOES", target);
    return GL_TRUE;
}
GLenum GL_APIENTRY CheckFramebufferStatus(GLenum target)
{
    Record("glCheckFramebufferStatus", target);
    return gCurrent != nullptr ? gCurrent->framebufferStatus : GLenum(GL_FRAMEBUFFER_COMPLETE);
}
void GL_APIENTRY DiscardFramebufferEXT(GLenum target, GLsizei count, const GLenum* attachments)
{
    // The attachments are joined with spaces into one text argument, since the array itself would
    // be logged only as a pointer. Depth and stencil attachments, for example, read as "36096
    // 36128".
    std::ostringstream list;
    for (GLsizei i = 0; i < count; ++i)
        list << (i > 0 ? " " : "") << attachments[i];
    const std::string text = list.str();
    Record("glDiscardFramebufferEXT", target, count, text.c_str());
}

// ---- Uploads, kept with their bytes ----
int BytesPerPixel(GLenum format, GLenum type)
{
    // Any type other than bytes counts as two bytes per pixel whatever the format, which fits the
    // packed types such as GL_UNSIGNED_SHORT_5_6_5.
    if (type != GL_UNSIGNED_BYTE)
        return 2;
    switch (format)
    {
    case GL_ALPHA:
    case GL_LUMINANCE: return 1;
    case GL_RGB: return 3;
    default: return 4;
    }
}
// Adds one entry to the recorder's uploads. When data is not null, it must point at no fewer than
// size readable bytes.
void KeepUpload(const char* function, GLenum target, GLint level, GLint internalFormat, GLsizei width,
                GLsizei height, GLenum format, GLenum type, const void* data, std::size_t size)
{
    if (gCurrent == nullptr)
        return;
    RecordingGLES20Functions::Upload upload{function, target, level, internalFormat, width, height, format, type,
                                            data != nullptr, {}};
    // The bytes are copied because GL lets the caller free or reuse its memory once the call
    // returns. With null data, which only reserves storage, pixels stays empty and hasData is
    // false.
    if (data != nullptr)
        upload.pixels.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    gCurrent->uploads.push_back(std::move(upload));
}
void GL_APIENTRY TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                            GLint border, GLenum format, GLenum type, const void* data)
{
    Record("glTexImage2D", target, level, internalFormat, width, height, border, format, type, data);
    // The size counts tightly packed rows: 3 by 2 pixels of GL_RGB bytes give 3 * 2 * 3 = 18. The
    // casts make the product a size_t, so it is not limited to the range of int.
    KeepUpload("glTexImage2D", target, level, internalFormat, width, height, format, type, data,
               std::size_t(width) * std::size_t(height) * BytesPerPixel(format, type));
}
void GL_APIENTRY CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                                      GLsizei height, GLint border, GLsizei size, const void* data)
{
    Record("glCompressedTexImage2D", target, level, internalFormat, width, height, border, size, data);
    // The caller states the byte count of compressed data, so none is worked out from the
    // dimensions.
    KeepUpload("glCompressedTexImage2D", target, level, GLint(internalFormat), width, height, 0, 0, data,
               std::size_t(size));
}
void GL_APIENTRY TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                               GLenum format, GLenum type, const void* data)
{
    Record("glTexSubImage2D", target, level, x, y, width, height, format, type, data);
    // The x and y offsets are not part of the upload entry; a test that needs them reads the
    // call's text.
    KeepUpload("glTexSubImage2D", target, level, 0, width, height, format, type, data,
               std::size_t(width) * std::size_t(height) * BytesPerPixel(format, type));
}
void GL_APIENTRY ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* data)
{
    Record("glReadPixels", x, y, width, height, format, type, data);
    if (gCurrent != nullptr)
        gCurrent->AnswerReadPixels(x, y, width, height, format, type, data);
}
void GL_APIENTRY ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint*)
{
    Record("glShaderSource", shader, count);
    // Keeps the first string only, read up to its terminating null, as the length array is
    // ignored. A later call for the same shader replaces the text.
    if (gCurrent != nullptr && count > 0)
        gCurrent->shaderSources[shader] = strings[0];
}
void GL_APIENTRY GetShaderiv(GLuint shader, GLenum pname, GLint* value)
{
    Record("glGetShaderiv", shader, pname);
    // A pname other than the two handled here leaves *value as the caller had it.
    if (pname == GL_COMPILE_STATUS)
        *value = gCurrent != nullptr && gCurrent->compileSucceeds ? GL_TRUE : GL_FALSE;
    else if (pname == GL_SHADER_SOURCE_LENGTH)
        *value = gCurrent != nullptr ? GLint(gCurrent->shaderSources[shader].size() + 1) : 0;
}
void GL_APIENTRY GetShaderSource(GLuint shader, GLsizei size, GLsizei* length, GLchar* text)
{
    Record("glGetShaderSource", shader);
    const std::string source = gCurrent != nullptr ? gCurrent->shaderSources[shader] : std::string();
    // Leaves room for the terminator: with size 5 and a source of 8 characters, 4 are copied and
    // the null goes to index 4. With size 0 nothing is written to text. The length handed back
    // leaves out the null.
    const size_t copied = std::min(source.size(), size_t(size > 0 ? size - 1 : 0));
    std::memcpy(text, source.data(), copied);
    if (size > 0)
        text[copied] = '\0';
    if (length != nullptr)
        *length = GLsizei(copied);
}
void GL_APIENTRY GetShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, GLchar* log)
{
    Record("glGetShaderInfoLog", shader);
    // The log follows the same flag as GL_COMPILE_STATUS, so status and log agree: there is an
    // error text only when compiling is set to fail.
    const char* text = gCurrent != nullptr && !gCurrent->compileSucceeds ? "0:1(1): error: syntax error" : "";
    std::strncpy(log, text, size_t(size));
    if (length != nullptr)
        *length = GLsizei(std::strlen(log));
}
void GL_APIENTRY GetProgramInfoLog(GLuint program, GLsizei size, GLsizei* length, GLchar* log)
{
    Record("glGetProgramInfoLog", program);
    const char* text = gCurrent != nullptr && !gCurrent->linkSucceeds ? "error: link failed" : "";
    std::strncpy(log, text, size_t(size));
    if (length != nullptr)
        *length = GLsizei(std::strlen(log));
}
void GL_APIENTRY GetProgramiv(GLuint program, GLenum pname, GLint* value)
{
    Record("glGetProgramiv", program, pname);
    // Queries besides the link status and the uniform count, such as GL_INFO_LOG_LENGTH, answer 0.
    if (pname == GL_LINK_STATUS)
        *value = gCurrent != nullptr && gCurrent->linkSucceeds ? GL_TRUE : GL_FALSE;
    else if (pname == GL_ACTIVE_UNIFORMS)
        *value = gCurrent != nullptr ? GLint(gCurrent->uniforms.size()) : 0;
    else
        *value = 0;
}
void GL_APIENTRY GetActiveUniform(GLuint program, GLuint index, GLsizei size, GLsizei* length, GLint* count,
                                  GLenum* type, GLchar* name)
{
    Record("glGetActiveUniform", program, index);
    // An index at or past the count answered for GL_ACTIVE_UNIFORMS makes at() throw
    // std::out_of_range.
    const RecordingGLES20Functions::Uniform& uniform = gCurrent->uniforms.at(index);
    std::strncpy(name, uniform.name.c_str(), size_t(size));
    // strncpy writes no null when the name fills the buffer, so the last byte is forced: with size
    // 4, "color" comes back as "col". The size must be at least 1.
    name[size - 1] = '\0';
    *length = GLsizei(std::strlen(name));
    *count = uniform.size;
    *type = uniform.type;
}
// A uniform's location: its position in a list of every name asked for, from 1.
GLint GL_APIENTRY GetUniformLocation(GLuint program, const GLchar* name)
{
    Record("glGetUniformLocation", program, name);
    // The list is static and is not reset with the name counters, so a name keeps its location
    // across recorders and programs, and the numbers depend on what was asked for earlier in the
    // process. Tests should ask for a location rather than write the number down.
    static std::map<std::string, GLint> locations;
    // emplace leaves a known name alone, so asking for "a", "b" and "a" gives 1, 2 and 1. No name
    // is ever answered with -1.
    auto inserted = locations.emplace(name, GLint(locations.size() + 1));
    return inserted.first->second;
}
GLint GL_APIENTRY GetAttribLocation(GLuint program, const GLchar* name)
{
    Record("glGetAttribLocation", program, name);
    // GL's answer for an attribute that is not active in the program.
    return -1;
}
void GL_APIENTRY GetIntegerv(GLenum pname, GLint* value)
{
    Record("glGetIntegerv", pname);
    *value = gCurrent != nullptr ? gCurrent->IntegerAnswer(pname) : 0;
}
const GLubyte* GL_APIENTRY GetString(GLenum name)
{
    Record("glGetString", name);
    return gCurrent != nullptr ? reinterpret_cast<const GLubyte*>(gCurrent->StringAnswer(name)) : nullptr;
}
} // namespace

RecordingGLES20Functions::RecordingGLES20Functions()
{
// Must run before the assignments below, which it would otherwise overwrite. The slot's own
// pointer type gives RecordingGLEntry the return type and parameters, so each generated function
// matches its slot exactly.
#define OVANA_GLES20_FUNCTION(ret, name, params) \
    m_Table.name = &RecordingGLEntry<RecordingGLES20Functions, gCurrent, Tag##name, decltype(GLES20Functions::name)>::Call;
#include "Runtime/GfxDevice/opengles20/GLES20FunctionList.h"
#undef OVANA_GLES20_FUNCTION
    // A null slot marks the extension as absent until EnableDiscardFramebuffer fills it.
    m_Table.DiscardFramebufferEXT = nullptr;
    m_Table.BindVertexArrayOES = &BindVertexArrayOES;
    m_Table.DeleteVertexArraysOES = &DeleteVertexArraysOES;
    m_Table.GenVertexArraysOES = &GenVertexArraysOES;
    m_Table.MapBufferOES = &MapBufferOES;
    m_Table.UnmapBufferOES = &UnmapBufferOES;
    m_Table.CreateProgram = &CreateProgram;
    m_Table.CreateShader = &CreateShader;
    // The tag gives the logged name and the counter gives the numbers; both have to be of the same
    // kind of object.
    m_Table.GenBuffers = &GenerateNames<TagGenBuffers, gNextBuffer>;
    m_Table.GenFramebuffers = &GenerateNames<TagGenFramebuffers, gNextFramebuffer>;
    m_Table.GenRenderbuffers = &GenerateNames<TagGenRenderbuffers, gNextRenderbuffer>;
    m_Table.GenTextures = &GenerateNames<TagGenTextures, gNextTexture>;
    m_Table.CheckFramebufferStatus = &CheckFramebufferStatus;
    m_Table.TexImage2D = &TexImage2D;
    m_Table.CompressedTexImage2D = &CompressedTexImage2D;
    m_Table.TexSubImage2D = &TexSubImage2D;
    m_Table.ReadPixels = &ReadPixels;
    m_Table.ShaderSource = &ShaderSource;
    m_Table.GetShaderiv = &GetShaderiv;
    m_Table.GetShaderSource = &GetShaderSource;
    m_Table.GetShaderInfoLog = &GetShaderInfoLog;
    m_Table.GetProgramInfoLog = &GetProgramInfoLog;
    m_Table.GetProgramiv = &GetProgramiv;
    m_Table.GetActiveUniform = &GetActiveUniform;
    m_Table.GetUniformLocation = &GetUniformLocation;
    m_Table.GetAttribLocation = &GetAttribLocation;
    m_Table.GetIntegerv = &GetIntegerv;
    m_Table.GetString = &GetString;
    // Starting answers only: these are public fields, which a test may change after construction.
    // A limit missing from integers answers 0.
    version = "OpenGL ES 3.2 Mesa 22.3.6";
    extensions = "GL_EXT_blend_minmax GL_OES_packed_depth_stencil GL_OES_depth24";
    integers = {{GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 32}, {GL_MAX_TEXTURE_SIZE, 8192},
                {GL_MAX_CUBE_MAP_TEXTURE_SIZE, 8192},      {GL_MAX_RENDERBUFFER_SIZE, 8192},
                {GL_MAX_VARYING_VECTORS, 32},              {GL_MAX_VERTEX_ATTRIBS, 16}};
    // Restarting the counters keeps the names in one test's log independent of the tests that ran
    // before it.
    gNextName = gNextBuffer = gNextFramebuffer = gNextRenderbuffer = gNextTexture = 1;
    // Set before the table is installed, so that a call made through it finds its recorder.
    gCurrent = this;
    SetGLES20Functions(&m_Table);
}

RecordingGLES20Functions::~RecordingGLES20Functions()
{
    // The table is a member and ends with this object, so it is withdrawn first.
    SetGLES20Functions(nullptr);
    gCurrent = nullptr;
}

RecordingGLES20Functions* RecordingGLES20Functions::Current() { return gCurrent; }

void RecordingGLES20Functions::EnableDiscardFramebuffer() { m_Table.DiscardFramebufferEXT = &DiscardFramebufferEXT; }
