/*
 * Runs the GL surface code against a recording GL that keeps each call as text, so whole presents
 * can be compared with an exact list of calls. Most tests describe a surface, let
 * CreateMainBuffers build its framebuffers and pick the default one, then call PreparePresent or
 * UpdateSurfaceAfterPresent and read the record. The record also holds the creation calls, so
 * tests clear it just before the step they examine. Extension flags, the default framebuffer and
 * the list of stretches are shared state outside the surface, which the fixture resets around each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "Classes/iPhone_GlesSupport.h"
#include "Tests/Classes/RecordingGLSurfaceFunctions.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// GL values as the recording prints them.
const std::string kFramebuffer = "36160", kRenderbuffer = "36161", kRead = "36008", kDraw = "36009";
// Several attachments in one discard call are printed with a space between them, so their order in
// an expected string matters.
const std::string kColor0 = "36064", kDepth = "36096", kStencil = "36128";

// Settings 3 and 4 scale the surface by a factor that depends on the generation, settings 5 to 7
// give a fixed size whatever the surface is, and 0 and 9 leave the surface size as it is. Setting
// 3 on generation 8 takes 0.6: 640x960 becomes 384x576, and 5x3 becomes 3x1 because 1.8 is cut,
// not rounded.
TEST(GLSurface, TargetSizeOfEachSettingAndDevice)
{
    const struct
    {
        int setting;
        // The same setting scales differently per generation: setting 3 gives 0.6 on 8, a half on
        // 7 and three quarters on 12.
        int generation;
        std::uint32_t surfaceWidth, surfaceHeight;
        std::uint32_t width, height;
    } cases[] = {
        {3, 8, 640, 960, 384, 576},  {3, 7, 768, 1024, 384, 512}, {3, 12, 640, 960, 480, 720},
        {4, 8, 640, 960, 512, 768},  {4, 7, 768, 1024, 576, 768}, {4, 12, 640, 960, 640, 960},
        {5, 8, 960, 640, 320, 480},  {6, 8, 320, 480, 640, 960},  {7, 12, 1024, 768, 768, 1024},
        {0, 8, 640, 960, 640, 960},  {9, 8, 640, 960, 640, 960},  {3, 8, 5, 3, 3, 1}, // truncated
    };
    for (const auto& c : cases)
    {
        // No expected size is zero, so an output the function left untouched shows up as a
        // mismatch.
        std::uint32_t width = 0, height = 0;
        TargetSizeForResolution(c.setting, c.generation, c.surfaceWidth, c.surfaceHeight, width, height);
        EXPECT_EQ(width, c.width) << c.setting << " on " << c.generation;
        EXPECT_EQ(height, c.height) << c.setting << " on " << c.generation;
    }
}

// The level is used as the sample count, but held between 0 and 4: 8 gives 4, 2 gives 2 and -8
// gives 0.
TEST(GLSurface, SamplesAskedForTheAntiAliasingLevel)
{
    const struct
    {
        // When false the answer is 0 even for level 4, which would otherwise give 4.
        bool loaded;
        int antiAliasing;
        int samples;
    } cases[] = {{false, 4, 0}, {true, 8, 4}, {true, 4, 4}, {true, 2, 2}, {true, 1, 1},
                 {true, 0, 0},  {true, -1, 0}, {true, -8, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DesiredMSAASampleCountFor(c.loaded, c.antiAliasing), c.samples) << c.antiAliasing;
}

// A surface on the recording GL; the lower-resolution stretches are counted.
class GLSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is static and would still hold the stretches of the test before.
        blits.clear();
        // Tests start with both extension flags on; one that needs them off must turn them off
        // before it creates buffers.
        SetGLSurfaceExtensions(true, true);
    }
    void TearDown() override
    {
        // The flags and the default framebuffer belong to the surface code, not to a test's
        // surface, so they would carry over into the next test.
        SetGLSurfaceExtensions(false, false);
        SetDefaultFramebuffer(0);
    }
    // A target size equal to the surface size means no separate target, and 0 samples means no
    // multisampled buffer. The 32-bit colour and 16-bit depth chosen here are what the storage
    // formats 32856 and 33189 in the expected calls come from.
    GLSurfaceDesc Surface(std::uint32_t width, std::uint32_t height, std::uint32_t targetWidth,
                          std::uint32_t targetHeight, int samples)
    {
        GLSurfaceDesc surface;
        surface.use32bitColor = true;
        surface.depthFormat = kSurfaceDepth16;
        surface.samples = samples;
        surface.surfaceWidth = width;
        surface.surfaceHeight = height;
        surface.targetWidth = targetWidth;
        surface.targetHeight = targetHeight;
        return surface;
    }
    // Takes the place of the real stretch and makes no GL call, so a stretch shows up in blits and
    // not in the GL record. It is passed without an object, which is why it and the list are
    // static.
    static void CountBlit(std::uint32_t texture, std::uint32_t tw, std::uint32_t th, std::uint32_t sw, std::uint32_t sh)
    {
        blits.push_back(std::to_string(texture) + " " + std::to_string(tw) + "x" + std::to_string(th) + " onto " +
                        std::to_string(sw) + "x" + std::to_string(sh));
    }
    static std::vector<std::string> blits;
    // Built before SetUp and destroyed after TearDown, so both run with the recording in place.
    RecordingGLSurfaceScope scope;
};
std::vector<std::string> GLSurfaceTest::blits;

// Neither target: the main framebuffer is the screen and a present stretches
// and resolves nothing; only depth and stencil are discarded.
TEST_F(GLSurfaceTest, WithoutEitherTargetTheMainFramebufferIsTheScreen)
{
    GLSurfaceDesc surface = Surface(640, 480, 640, 480, 0);
    CreateMainBuffers(surface);
    ASSERT_NE(surface.framebuffer, 0u);
    EXPECT_EQ(GetDefaultFramebuffer(), surface.framebuffer);
    EXPECT_EQ(surface.targetFramebuffer, 0u);
    EXPECT_EQ(surface.msaaFramebuffer, 0u);
    // The open bracket in the pattern keeps out RenderbufferStorageMultisample, which starts with
    // the same letters.
    EXPECT_EQ(scope.GL().Matching("RenderbufferStorage("),
              (std::vector<std::string>{"RenderbufferStorage(" + kRenderbuffer + ", 32856, 640, 480)",
                                        "RenderbufferStorage(" + kRenderbuffer + ", 33189, 640, 480)"}))
        << "colour of the layer's size, 16-bit depth";
    // Drops the calls made while creating, so that what follows sees the present alone.
    scope.GL().calls.clear();
    PreparePresent(surface, &CountBlit);
    EXPECT_TRUE(blits.empty());
    EXPECT_TRUE(scope.GL().Matching("BlitFramebuffer").empty());
    EXPECT_EQ(scope.GL().Matching("DiscardFramebuffer"),
              (std::vector<std::string>{"DiscardFramebuffer(" + kFramebuffer + ", " + kDepth + " " + kStencil + ")"}));
    EXPECT_EQ(scope.GL().framebufferBinding, GLint(surface.framebuffer));
}

// The lower-resolution target and 4 samples: the engine draws into the
// multisampled buffer; a present resolves it into the target, stretches the
// target over the main framebuffer and discards what is no longer needed.
TEST_F(GLSurfaceTest, ALowerResolutionMultisampledPresent)
{
    GLSurfaceDesc surface = Surface(640, 960, 384, 576, 4);
    CreateMainBuffers(surface);
    ASSERT_NE(surface.targetFramebuffer, 0u);
    ASSERT_NE(surface.msaaFramebuffer, 0u);
    EXPECT_EQ(GetDefaultFramebuffer(), surface.msaaFramebuffer);
    // Both multisampled buffers have the target's 384x576, not the layer's 640x960, as the resolve
    // copies between equal sizes.
    EXPECT_EQ(scope.GL().Matching("RenderbufferStorageMultisample"),
              (std::vector<std::string>{"RenderbufferStorageMultisample(" + kRenderbuffer + ", 4, 32856, 384, 576)",
                                        "RenderbufferStorageMultisample(" + kRenderbuffer + ", 4, 33189, 384, 576)"}));
    EXPECT_EQ(scope.GL().Matching("TexImage2D"),
              (std::vector<std::string>{"TexImage2D(3553, 0, 6408, 384, 576, 0, 6408, 5121)"}));

    scope.GL().calls.clear();
    PreparePresent(surface, &CountBlit);
    // The order matters: the multisampled colour is resolved into the target before it is
    // discarded, and the target is discarded only after the main framebuffer was bound for the
    // stretch, since discarded contents are undefined. The main framebuffer loses only depth and
    // stencil, because its colour is what gets shown. The last bind hands the multisampled buffer
    // back to the engine.
    const std::vector<std::string> expected = {
        "BindFramebuffer(" + kRead + ", " + std::to_string(surface.msaaFramebuffer) + ")",
        "BindFramebuffer(" + kDraw + ", " + std::to_string(surface.targetFramebuffer) + ")",
        "BlitFramebuffer(0, 0, 384, 576, 0, 0, 384, 576, 16384, 9728)",
        "BindFramebuffer(" + kFramebuffer + ", " + std::to_string(surface.framebuffer) + ")",
        "BindFramebuffer(" + kFramebuffer + ", " + std::to_string(surface.msaaFramebuffer) + ")",
        "DiscardFramebuffer(" + kRead + ", " + kColor0 + " " + kDepth + " " + kStencil + ")",
        "BindFramebuffer(" + kFramebuffer + ", " + std::to_string(surface.targetFramebuffer) + ")",
        "DiscardFramebuffer(" + kFramebuffer + ", " + kColor0 + " " + kDepth + " " + kStencil + ")",
        "BindFramebuffer(" + kFramebuffer + ", " + std::to_string(surface.framebuffer) + ")",
        "DiscardFramebuffer(" + kFramebuffer + ", " + kDepth + " " + kStencil + ")",
        "BindFramebuffer(" + kFramebuffer + ", " + std::to_string(surface.msaaFramebuffer) + ")",
    };
    EXPECT_EQ(scope.GL().calls, expected);
    EXPECT_EQ(blits, (std::vector<std::string>{std::to_string(surface.targetTexture) + " 384x576 onto 640x960"}));
    EXPECT_EQ(GetDefaultFramebuffer(), surface.msaaFramebuffer) << "the next frame draws multisampled again";
}

// A queued screenshot reads the frame where the resolve put it (a
// multisampled framebuffer cannot be read), before the stretch; with none
// queued the present binds nothing more.
bool gScreenshotQueued = false;
// Points at the recording's own list, so the marker lands in order among the GL calls. It must be
// set before a present with a queued screenshot, as ReadScreenshot uses it unchecked.
std::vector<std::string>* gScreenshotCalls = nullptr;
bool ScreenshotQueued() { return gScreenshotQueued; }
void ReadScreenshot() { gScreenshotCalls->push_back("screenshot read"); }

// Presents the same surface twice, without and then with a queued screenshot, and shows that the
// second differs only by three neighbouring entries: the bind of the target, the read and the bind
// back.
TEST_F(GLSurfaceTest, AQueuedScreenshotReadsTheResolvedFrame)
{
    GLSurfaceDesc surface = Surface(640, 960, 384, 576, 4);
    CreateMainBuffers(surface);
    const PresentScreenshotStep step = {&ScreenshotQueued, &ReadScreenshot};
    gScreenshotCalls = &scope.GL().calls;

    gScreenshotQueued = false;
    scope.GL().calls.clear();
    PreparePresent(surface, &CountBlit, &step);
    // A copy, because the record is cleared and filled again by the second present.
    const std::vector<std::string> unqueued = scope.GL().calls;

    gScreenshotQueued = true;
    scope.GL().calls.clear();
    PreparePresent(surface, &CountBlit, &step);
    const std::vector<std::string>& calls = scope.GL().calls;
    const auto read = std::find(calls.begin(), calls.end(), "screenshot read");
    ASSERT_NE(read, calls.end()) << scope.GL().Joined();
    // Guarantees that the entries one and two places before the read exist.
    ASSERT_GE(read - calls.begin(), 3);
    EXPECT_EQ(*(read - 2), "BlitFramebuffer(0, 0, 384, 576, 0, 0, 384, 576, 16384, 9728)") << "after the resolve";
    EXPECT_EQ(*(read - 1), "BindFramebuffer(" + kFramebuffer + ", " + std::to_string(surface.targetFramebuffer) + ")");
    ASSERT_NE(read + 1, calls.end());
    EXPECT_EQ(*(read + 1), "BindFramebuffer(" + kFramebuffer + ", " + std::to_string(surface.msaaFramebuffer) + ")")
        << "the engine's framebuffer again";
    // Joins what lies before the target's bind to what follows the bind back. With the read at
    // index 4, entries 3, 4 and 5 are left out.
    std::vector<std::string> withoutTheRead(calls.begin(), read - 1);
    withoutTheRead.insert(withoutTheRead.end(), read + 2, calls.end());
    EXPECT_EQ(withoutTheRead, unqueued) << "the present's other steps are unchanged";
    gScreenshotCalls = nullptr;
}

// Without the extension the sample count is ignored: no multisampled buffer.
TEST_F(GLSurfaceTest, WithoutTheExtensionNoMultisampling)
{
    // Undoes the flags SetUp turned on, before the buffers are made.
    SetGLSurfaceExtensions(false, false);
    GLSurfaceDesc surface = Surface(640, 480, 640, 480, 4);
    CreateMainBuffers(surface);
    EXPECT_EQ(surface.msaaFramebuffer, 0u);
    EXPECT_TRUE(scope.GL().Matching("RenderbufferStorageMultisample").empty());
    // Asking again for the same 4 samples after a present must not bring the multisampled buffer
    // in either.
    UpdateSurfaceAfterPresent(surface, true, 640, 480, 4);
    EXPECT_EQ(surface.msaaFramebuffer, 0u);
    scope.GL().calls.clear();
    PreparePresent(surface, &CountBlit);
    // With both flags off even the depth and stencil discard goes, so a present at full size makes
    // no GL call at all.
    EXPECT_TRUE(scope.GL().calls.empty()) << "no resolve, no discard: " << scope.GL().Joined();
}

// Colour storage that cannot be had: the message, no buffers, nothing bound
// that was not bound before; the next creation tries again.
TEST_F(GLSurfaceTest, StorageThatCannotBeAllocatedLeavesNoBuffers)
{
    LogCapture log;
    GLSurfaceDesc surface = Surface(640, 480, 640, 480, 0);
    // A name the surface did not create, so that restoring the earlier binding can be told from
    // leaving 0 or its own buffer bound.
    scope.GL().renderbufferBinding = 77;
    scope.GL().failNextStorage = true;
    CreateMainBuffers(surface);
    EXPECT_NE(log.Console().find("FAILED allocating render buffer storage from gles context"), std::string::npos);
    EXPECT_EQ(surface.colorRenderbuffer, 0u);
    EXPECT_EQ(surface.framebuffer, 0u);
    EXPECT_EQ(scope.GL().renderbufferBinding, 77);
    // The renderbuffer already generated for the colour is deleted again, so the failure leaks
    // nothing.
    EXPECT_EQ(scope.GL().Matching("DeleteRenderbuffers").size(), 1u);
    // The failure hits one storage call only, and the same description can be used again as it
    // stands.
    CreateMainBuffers(surface);
    EXPECT_NE(surface.colorRenderbuffer, 0u);
    EXPECT_NE(surface.framebuffer, 0u);
}

// Size and sample changes reach the buffers after a present, not before.
TEST_F(GLSurfaceTest, ChangesApplyAfterThePresent)
{
    GLSurfaceDesc surface = Surface(640, 960, 640, 960, 0);
    CreateMainBuffers(surface);
    EXPECT_EQ(surface.targetFramebuffer, 0u);
    scope.GL().calls.clear();
    UpdateSurfaceAfterPresent(surface, true, 640, 960, 0);
    // "Gen" matches the creation of any kind of GL object, so an unneeded rebuild would be
    // noticed.
    EXPECT_TRUE(scope.GL().Matching("Gen").empty()) << "nothing changed, nothing rebuilt";

    // A target smaller than the 640x960 surface brings the separate target into being, and it
    // becomes the framebuffer the engine draws into.
    UpdateSurfaceAfterPresent(surface, true, 320, 480, 0);
    EXPECT_EQ(surface.targetWidth, 320u);
    EXPECT_NE(surface.targetFramebuffer, 0u);
    EXPECT_EQ(GetDefaultFramebuffer(), surface.targetFramebuffer);

    UpdateSurfaceAfterPresent(surface, true, 320, 480, 4);
    EXPECT_EQ(surface.samples, 4);
    EXPECT_NE(surface.msaaFramebuffer, 0u);

    // Going back to full size and no samples in one update drops both extra framebuffers, and the
    // default returns to the main one.
    UpdateSurfaceAfterPresent(surface, true, 640, 960, 0);
    EXPECT_EQ(surface.targetFramebuffer, 0u);
    EXPECT_EQ(surface.msaaFramebuffer, 0u);
    EXPECT_EQ(GetDefaultFramebuffer(), surface.framebuffer);

    const std::uint32_t before = surface.colorRenderbuffer;
    UpdateSurfaceAfterPresent(surface, false, 640, 960, 0);
    EXPECT_NE(surface.colorRenderbuffer, before) << "a new colour depth rebuilds the main buffers";
    // The record still holds earlier storages, so the rebuild's pair is counted from the end:
    // colour second to last, depth last.
    const std::vector<std::string> storages = scope.GL().Matching("RenderbufferStorage(");
    ASSERT_GE(storages.size(), 2u);
    EXPECT_EQ(storages[storages.size() - 2], "RenderbufferStorage(" + kRenderbuffer + ", 36194, 640, 960)")
        << "RGB 565 colour";
}

// A resolve into another framebuffer happens only if the surface has a multisampled buffer and the
// destination is neither that buffer nor the main framebuffer. Otherwise nothing is resolved and
// the call returns false.
TEST_F(GLSurfaceTest, ResolvesForRenderTargetsOnlyFromTheMultisampledBuffer)
{
    GLSurfaceDesc plain = Surface(640, 480, 640, 480, 0);
    CreateMainBuffers(plain);
    EXPECT_FALSE(NeedsMSAAResolveInto(plain, 99));
    EXPECT_FALSE(ResolveMSAAFramebufferInto(plain, 99, 5, 0, 6, 0));
    DestroySurfaceBuffers(plain);

    GLSurfaceDesc surface = Surface(640, 480, 640, 480, 2);
    CreateMainBuffers(surface);
    EXPECT_FALSE(NeedsMSAAResolveInto(surface, surface.msaaFramebuffer));
    EXPECT_FALSE(NeedsMSAAResolveInto(surface, surface.framebuffer));
    ASSERT_TRUE(NeedsMSAAResolveInto(surface, 99));
    // A binding from elsewhere, which the resolve has to put back as its last call.
    scope.GL().framebufferBinding = 42;
    scope.GL().calls.clear();
    // Colour and depth each come as a texture and a renderbuffer, with 0 for the one not used:
    // here colour is renderbuffer 7 and depth is texture 8, as the two attach calls below show.
    EXPECT_TRUE(ResolveMSAAFramebufferInto(surface, 99, 0, 7, 8, 0));
    const std::vector<std::string> expected = {
        "BindFramebuffer(" + kDraw + ", 99)",
        "FramebufferRenderbuffer(" + kDraw + ", " + kColor0 + ", " + kRenderbuffer + ", 7)",
        "FramebufferTexture2D(" + kDraw + ", " + kDepth + ", 3553, 8, 0)",
        "BindFramebuffer(" + kRead + ", " + std::to_string(surface.msaaFramebuffer) + ")",
        "BindFramebuffer(" + kDraw + ", 99)",
        "BlitFramebuffer(0, 0, 640, 480, 0, 0, 640, 480, 16384, 9728)",
        "BindFramebuffer(" + kFramebuffer + ", 42)",
    };
    EXPECT_EQ(scope.GL().calls, expected);
}
} // namespace
