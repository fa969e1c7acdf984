// The GL queries both devices make: the extension token rule, the cached
// extension text of the current context, and entry points from the program
// or, failing that, from the display.
#include <gtest/gtest.h>

#include <string>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Runtime/Shaders/VertexBuffers/GLExtensions.h"

TEST(GLExtensions, ANameCountsOnlyAsAWholeToken)
{
    struct Case
    {
        const char* extensions;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_OES_texture_npot_2D GL_EXT_a", "GL_OES_texture_npot", false}, // only the start of a longer token
        {"GL_EXT_a GL_OES_texture_npot", "GL_OES_texture_npot", true},     // the last token
        {"GL_OES_texture_npot GL_EXT_a", "GL_OES_texture_npot", true},     // the first
        {"GL_EXT_a GL_OES_texture_npot GL_EXT_b", "GL_OES_texture_npot", true},
        {"XGL_OES_texture_npot", "GL_OES_texture_npot", false},            // the end of a longer token
        {"GL_OES_texture_npotX GL_OES_texture_npot", "GL_OES_texture_npot", true}, // a miss, then a hit
        {"GL_EXT_a GL_EXT_b", "GL_EXT_a GL_EXT_b", false},                 // a name holding a space
        {"GL_EXT_a", "", false},
        {"GL_EXT_a", nullptr, false},
        {nullptr, "GL_EXT_a", false},
        {"", "GL_EXT_a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasGLExtension(c.extensions, c.name), c.found)
            << (c.extensions ? c.extensions : "(null)") << " / " << (c.name ? c.name : "(null)");
}

// One test for the whole cache: it lives for the rest of the process.
TEST(GLExtensions, TheQueryWaitsForAContextThenKeepsItsText)
{
    EXPECT_FALSE(QueryGLExtension("GL_OES_vertex_array_object")); // no context: no text yet

    HeadlessDisplay display;
    ASSERT_EQ(display.CreateContext(16, 16, GfxDisplay::kRequestGLES20), GfxDisplay::kContextGLES20);
    EXPECT_TRUE(QueryGLExtension("GL_OES_vertex_array_object"));
    EXPECT_FALSE(QueryGLExtension("GL_OES_vertex_array"));
    EXPECT_FALSE(QueryGLExtension(""));
    display.Destroy();

    EXPECT_TRUE(QueryGLExtension("GL_OES_vertex_array_object")); // kept after the context went
}

namespace
{
// A display whose GL knows one extension function and counts the questions.
class OneFunctionDisplay : public HeadlessDisplay
{
public:
    void* LookupGLFunction(const char* name) override
    {
        ++lookups;
        return std::string(name) == "glOnlyTheDisplayKnows" ? this : nullptr;
    }
    int lookups = 0;
};
} // namespace

TEST(GLExtensions, EntryPointsComeFromTheProgramElseFromTheDisplay)
{
    EXPECT_NE(GetGLProcAddress("glGetString"), nullptr); // libGLESv2, which the program links
    EXPECT_EQ(GetGLProcAddress("glOnlyTheDisplayKnows"), nullptr);
    EXPECT_EQ(GetGLProcAddress(nullptr), nullptr);

    OneFunctionDisplay display;
    EXPECT_EQ(FindGLEntryPoint(display, "glGetString"), GetGLProcAddress("glGetString"));
    EXPECT_EQ(display.lookups, 0);
    EXPECT_EQ(FindGLEntryPoint(display, "glOnlyTheDisplayKnows"), &display);
    EXPECT_EQ(FindGLEntryPoint(display, "glNeitherKnows"), nullptr);
    EXPECT_EQ(display.lookups, 2);
}

// Under libglvnd an extension's functions are not exported: only the display finds them.
TEST(GLExtensions, TheHeadlessDisplayFindsExtensionFunctionsTheProgramDoesNotExport)
{
    HeadlessDisplay display;
    ASSERT_EQ(display.CreateContext(16, 16, GfxDisplay::kRequestGLES20), GfxDisplay::kContextGLES20);
    EXPECT_NE(FindGLEntryPoint(display, "glBindVertexArrayOES"), nullptr);
    display.Destroy();
}
