/*
 * Runs HeadlessDisplay against the installed GL driver, checking which context a request yields,
 * what its pixels read back as, and what remains after teardown. The working order is
 * CreateContext, then GL calls on the current context, Present, and ReadPixels; Destroy drops the
 * context, after which CreateContext may run again on the same object. Where later steps depend on
 * a context, its creation is checked with ASSERT, so a failure ends that test before those steps
 * run.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "PlatformDependent/Linux/LoadedModules.h"

namespace
{
TEST(HeadlessDisplay, MakesAnES20ContextWhosePixelsReadBack)
{
    HeadlessDisplay display;
    ASSERT_EQ(display.CreateContext(64, 32, GfxDisplay::kRequestGLES20OrGLES11), GfxDisplay::kContextGLES20);
    EXPECT_EQ(display.GetAPI(), GfxDisplay::kContextGLES20);
    EXPECT_EQ(display.GetWidth(), 64);
    EXPECT_EQ(display.GetHeight(), 32);
    ASSERT_TRUE(display.MakeCurrent());

    // Channel values of 0 and 1 become exactly 0 and 255 in eight bits, so the comparisons below
    // need no tolerance.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    display.Present();
    // Four bytes per pixel for a 2 by 2 block, 16 in all. Read from (62, 30), the block ends at 64
    // and 32, the far corner of the surface.
    std::vector<std::uint8_t> pixels(4 * 2 * 2, 0);
    ASSERT_TRUE(display.ReadPixels(62, 30, 2, 2, pixels.data()));
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        EXPECT_EQ(pixels[i + 0], 255);
        EXPECT_EQ(pixels[i + 1], 0);
        EXPECT_EQ(pixels[i + 2], 255);
        EXPECT_EQ(pixels[i + 3], 255);
    }
}

TEST(HeadlessDisplay, RefusesReadsOutsideTheSurfaceAndEmptySizes)
{
    HeadlessDisplay display;
    // A zero width yields no context, yet the same object can still make one below.
    EXPECT_EQ(display.CreateContext(0, 16, GfxDisplay::kRequestGLES20OrGLES11), GfxDisplay::kNoContext);
    std::uint8_t pixel[4];
    EXPECT_FALSE(display.ReadPixels(0, 0, 1, 1, pixel)) << "no context";

    ASSERT_EQ(display.CreateContext(16, 16, GfxDisplay::kRequestGLES20OrGLES11), GfxDisplay::kContextGLES20);
    EXPECT_FALSE(display.ReadPixels(16, 0, 1, 1, pixel));
    EXPECT_FALSE(display.ReadPixels(0, -1, 1, 1, pixel));
    // The start lies inside, but 8 + 9 = 17 passes the width of 16. The next read ends exactly at
    // 16 and is accepted.
    EXPECT_FALSE(display.ReadPixels(8, 8, 9, 1, pixel));
    EXPECT_TRUE(display.ReadPixels(15, 15, 1, 1, pixel));
}

TEST(HeadlessDisplay, DestroyEndsTheContextAndCreateMayRunAgain)
{
    HeadlessDisplay display;
    ASSERT_EQ(display.CreateContext(8, 8, GfxDisplay::kRequestGLES20OrGLES11), GfxDisplay::kContextGLES20);
    display.Destroy();
    EXPECT_EQ(display.GetAPI(), GfxDisplay::kNoContext);
    EXPECT_FALSE(display.MakeCurrent());
    EXPECT_EQ(display.GetWidth(), 0);
    ASSERT_EQ(display.CreateContext(4, 4, GfxDisplay::kRequestGLES20OrGLES11), GfxDisplay::kContextGLES20);
    EXPECT_TRUE(display.MakeCurrent());
}

// The driver's process-lifetime state lives on only while the driver is
// mapped; a display that unloaded it on teardown would orphan that state.
TEST(HeadlessDisplay, DestroyLeavesTheLibrariesTheDisplayLoadedMapped)
{
    HeadlessDisplay display;
    ASSERT_EQ(display.CreateContext(8, 8, GfxDisplay::kRequestGLES20OrGLES11), GfxDisplay::kContextGLES20);
    const std::vector<std::string> withContext = LoadedModulePaths();
    display.Destroy();
    const std::vector<std::string> afterDestroy = LoadedModulePaths();
    std::vector<std::string> unloaded;
    // set_difference needs both ranges sorted alike, so this relies on the order LoadedModulePaths
    // returns. Only paths present before Destroy and absent afterwards are kept.
    std::set_difference(withContext.begin(), withContext.end(), afterDestroy.begin(), afterDestroy.end(),
                        std::back_inserter(unloaded));
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(unloaded.empty()) << "unloaded: " << unloaded.front();
}

// The ES 1.1 fallback is only a fallback: where ES 2.0 can be made, it is
// made whether or not the fallback is allowed.
TEST(HeadlessDisplay, MakesES20WithOrWithoutTheES11Fallback)
{
    for (GfxDisplay::ContextRequest request : {GfxDisplay::kRequestGLES20, GfxDisplay::kRequestGLES20OrGLES11})
    {
        HeadlessDisplay display;
        EXPECT_EQ(display.CreateContext(8, 8, request), GfxDisplay::kContextGLES20);
        EXPECT_EQ(display.GetAPI(), GfxDisplay::kContextGLES20);
        EXPECT_NE(display.GetDefaultFramebuffer(), 0u);
    }
}
} // namespace

namespace
{
// ES 1.1 on request: its screen is a framebuffer object of the extension,
// bound, and its pixels read back like those of ES 2.0.
TEST(HeadlessDisplay, MakesAnES11ContextOnRequest)
{
    HeadlessDisplay display;
    ASSERT_EQ(display.CreateContext(16, 8, GfxDisplay::kRequestGLES11), GfxDisplay::kContextGLES11);
    EXPECT_EQ(display.GetAPI(), GfxDisplay::kContextGLES11);
    EXPECT_NE(display.GetDefaultFramebuffer(), 0u);
    // glGetString needs a current context, so this relies on CreateContext having left the new one
    // current. The exact match ties the test to one driver version.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))), "OpenGL ES-CM 1.1 Mesa 22.3.6");
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    display.Present();
    std::uint8_t pixel[4] = {};
    ASSERT_TRUE(display.ReadPixels(15, 7, 1, 1, pixel));
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    display.Destroy();
    EXPECT_EQ(display.CreateContext(4, 4, GfxDisplay::kRequestGLES20), GfxDisplay::kContextGLES20);
}
} // namespace
