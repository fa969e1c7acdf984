/*
 * Answers extension queries by a whole-token search over a cached copy of the GL's text, and finds
 * entry points through the dynamic linker.
 */
#include "Runtime/Shaders/VertexBuffers/GLExtensions.h"

#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

bool HasGLExtension(const char* extensions, const char* name)
{
    if (extensions == nullptr || name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    // Searching on from the next character keeps a rejected hit from hiding a later one: for
    // GL_foo in "GL_foo_bar GL_foo" the first hit is followed by '_', the second by the end.
    for (const char* hit = std::strstr(extensions, name); hit != nullptr; hit = std::strstr(hit + 1, name))
    {
        const bool startsToken = hit == extensions || hit[-1] == ' ';
        // At worst this reads the terminator, since strstr has matched length characters.
        const char after = hit[length];
        if (startsToken && (after == ' ' || after == '\0'))
            return true;
    }
    return false;
}

bool QueryGLExtension(const char* name)
{
    static std::string extensions;
    static bool fetched = false;
    if (!fetched)
    {
        const GLubyte* text = glGetString(GL_EXTENSIONS);
        if (text == nullptr)
            return false;
        extensions = reinterpret_cast<const char*>(text);
        fetched = true;
    }
    return HasGLExtension(extensions.c_str(), name);
}

void* GetGLProcAddress(const char* symbol)
{
    static void* const program = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL);
    if (program == nullptr || symbol == nullptr)
        return nullptr;
    return dlsym(program, symbol);
}
