#include "Tests/TestSupport/RecordingGLESFunctions.h"

#include <cstring>
#include <type_traits>

#include "Tests/TestSupport/GLCallText.h"

namespace
{
RecordingGLESFunctions* gCurrent = nullptr;

template <class... Args>
void Record(const char* name, Args... args)
{
    if (gCurrent == nullptr)
        return;
    ++gCurrent->callCount;
    if (gCurrent->record)
        gCurrent->calls.push_back(FormatGLCall(name, args...));
}

#define OVANA_GLES_FUNCTION(ret, name, params)                   \
    struct Tag##name                                             \
    {                                                            \
        static constexpr const char* kName = "gl" #name;         \
    };
#include "Runtime/GfxDevice/opengles/GLESFunctionList.h"
#include "Runtime/GfxDevice/opengles/GLESExtensionList.h"
#undef OVANA_GLES_FUNCTION

template <class Tag, class Pointer>
struct RecordingEntry;
template <class Tag, class Ret, class... Args>
struct RecordingEntry<Tag, Ret(GL_APIENTRY*)(Args...)>
{
    static Ret GL_APIENTRY Call(Args... args)
    {
        Record(Tag::kName, args...);
        if constexpr (!std::is_void_v<Ret>)
            return Ret();
    }
};

GLuint gNextName = 1;

// ---- Calls recorded with their values ----
template <class Tag, class... Leading>
struct VectorEntry
{
    static void GL_APIENTRY Call(Leading... leading, const GLfloat* v)
    {
        Record(Tag::kName, leading..., v[0], v[1], v[2], v[3]);
    }
};
void GL_APIENTRY LoadMatrixf(const GLfloat* m)
{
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
    if (gCurrent != nullptr && n > 0)
        gCurrent->lastGeneratedName = names[n - 1];
}
GLenum GL_APIENTRY CheckFramebufferStatusOES(GLenum target)
{
    Record("glCheckFramebufferStatusOES", target);
    return GL_FRAMEBUFFER_COMPLETE_OES;
}
void GL_APIENTRY GetIntegerv(GLenum pname, GLint* value)
{
    Record("glGetIntegerv", pname);
    *value = 0;
    if (gCurrent == nullptr)
        return;
    auto found = gCurrent->integers.find(pname);
    if (found != gCurrent->integers.end())
        *value = found->second;
}
void GL_APIENTRY GetFloatv(GLenum pname, GLfloat* values)
{
    Record("glGetFloatv", pname);
    std::memset(values, 0, 16 * sizeof(GLfloat));
}
const GLubyte* GL_APIENTRY GetString(GLenum name)
{
    Record("glGetString", name);
    if (gCurrent == nullptr)
        return nullptr;
    const std::string* text = name == GL_RENDERER ? &gCurrent->renderer
                              : name == GL_VENDOR ? &gCurrent->vendor
                              : name == GL_VERSION ? &gCurrent->version
                                                   : &gCurrent->extensions;
    return reinterpret_cast<const GLubyte*>(text->c_str());
}
} // namespace

RecordingGLESFunctions::RecordingGLESFunctions()
{
#define OVANA_GLES_FUNCTION(ret, name, params) \
    m_Table.name = &RecordingEntry<Tag##name, decltype(GLESFunctions::name)>::Call;
#include "Runtime/GfxDevice/opengles/GLESFunctionList.h"
#include "Runtime/GfxDevice/opengles/GLESExtensionList.h"
#undef OVANA_GLES_FUNCTION
    m_Table.Lightfv = &VectorEntry<TagLightfv, GLenum, GLenum>::Call;
    m_Table.Materialfv = &VectorEntry<TagMaterialfv, GLenum, GLenum>::Call;
    m_Table.LightModelfv = &VectorEntry<TagLightModelfv, GLenum>::Call;
    m_Table.Fogfv = &VectorEntry<TagFogfv, GLenum>::Call;
    m_Table.TexEnvfv = &VectorEntry<TagTexEnvfv, GLenum, GLenum>::Call;
    m_Table.LoadMatrixf = &LoadMatrixf;
    m_Table.GenBuffers = &GenerateNames<TagGenBuffers>;
    m_Table.GenTextures = &GenerateNames<TagGenTextures>;
    m_Table.GenFramebuffersOES = &GenerateNames<TagGenFramebuffersOES>;
    m_Table.GenRenderbuffersOES = &GenerateNames<TagGenRenderbuffersOES>;
    m_Table.GenVertexArraysOES = &GenerateNames<TagGenVertexArraysOES>;
    m_Table.CheckFramebufferStatusOES = &CheckFramebufferStatusOES;
    m_Table.GetIntegerv = &GetIntegerv;
    m_Table.GetFloatv = &GetFloatv;
    m_Table.GetString = &GetString;
    integers = {{GL_MAX_TEXTURE_UNITS, 8}, {GL_MAX_TEXTURE_SIZE, 8192}, {GL_MAX_RENDERBUFFER_SIZE_OES, 8192}};
    gNextName = 1;
    gCurrent = this;
    SetGLESFunctions(&m_Table);
}

RecordingGLESFunctions::~RecordingGLESFunctions()
{
    SetGLESFunctions(nullptr);
    gCurrent = nullptr;
}

RecordingGLESFunctions* RecordingGLESFunctions::Current() { return gCurrent; }

std::vector<std::string> RecordingGLESFunctions::Calls(const std::string& prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            matching.push_back(call);
    return matching;
}
