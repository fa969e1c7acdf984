// Render surfaces and targets of the ES 1.1 device on the recording table.
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
using RenderTextureGLESTest = GLESDeviceTest;

// A repeated bind is recognised by comparing color surface, depth surface and the third argument
// together. The return value reports whether a bind really took place, so this test follows both
// that value and the recorded GL calls.
TEST_F(RenderTextureGLESTest, BindingTheBoundSurfacesAgainDoesNothing)
{
    // The 5 is the GL texture name; it comes back as the texture argument of
    // glFramebufferTexture2DOES below.
    RenderSurfaceBase* color = device->CreateRenderColorSurface(5, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(0, 16, 16, 2, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(device->BindRenderTargets(color, depth, 0));
    EXPECT_EQ(gl.Count("glFramebufferTexture2DOES(" + N(GL_FRAMEBUFFER_OES) + ", " + N(GL_COLOR_ATTACHMENT0_OES) +
                       ", " + N(GL_TEXTURE_2D) + ", 5, 0)"),
              1);
    EXPECT_EQ(gl.Count("glCheckFramebufferStatusOES("), 1);
    // Clearing the record lets the next bind be judged alone: false must come with an entirely
    // empty call list, status check included.
    gl.ClearCalls();
    EXPECT_FALSE(device->BindRenderTargets(color, depth, 0));
    EXPECT_TRUE(gl.calls.empty());
    EXPECT_TRUE(device->BindRenderTargets(color, depth, 1)); // another face binds
    // Unbinding first means neither surface is active when destroyed, which is why no warning is
    // expected at the end.
    device->BindRenderTargets(nullptr, nullptr, 0);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(log.Count("Destroying active render texture"), 0);
}

// Here the surfaces are destroyed while still bound, so the device has to leave its framebuffer
// before the texture goes away.
TEST_F(RenderTextureGLESTest, DestroyingTheBoundSurfaceReturnsToTheMainFramebufferOnce)
{
    // This answer for the current binding matches the framebuffer 0 expected in the
    // glBindFramebufferOES call after the destroy.
    gl.integers[GL_FRAMEBUFFER_BINDING_OES] = 0;
    RenderSurfaceBase* color = device->CreateRenderColorSurface(5, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(0, 16, 16, 1, 0);
    device->BindRenderTargets(color, depth, 0);
    gl.ClearCalls();
    device->DestroyRenderSurface(color);
    EXPECT_EQ(log.Count("RenderTexture warning: Destroying active render texture. Switching to main context."), 1);
    EXPECT_EQ(gl.Calls("glBindFramebufferOES("),
              std::vector<std::string>{"glBindFramebufferOES(" + N(GL_FRAMEBUFFER_OES) + ", 0)"});
    EXPECT_EQ(gl.Count("glDeleteTextures("), 1);
    EXPECT_EQ(device->GetActiveRenderColorSurface(), nullptr);
    // Depth was bound together with color, but destroying color already switched to the main
    // framebuffer. The depth surface is no longer active, so the warning count stays at 1 and just
    // its renderbuffer is deleted.
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(log.Count("Destroying active render texture"), 1);
    EXPECT_EQ(gl.Count("glDeleteRenderbuffersOES("), 1);
}

// The record is not cleared in this test, so the counts accumulate: one generation at creation,
// none added by binding, a second when the target is unbound and its rendered level 0 has to reach
// the smaller levels.
TEST_F(RenderTextureGLESTest, MipMappedSurfaceRebuildsItsChainWhenUnbound)
{
    RenderSurfaceBase* color =
        device->CreateRenderColorSurface(5, 16, 16, 1, kTexDim2D, kRTFormatARGB32, kRenderSurfaceMipMapsGLES);
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(0, 16, 16, 1, 0);
    EXPECT_EQ(gl.Count("glGenerateMipmapOES("), 1);
    device->BindRenderTargets(color, depth, 0);
    EXPECT_EQ(gl.Count("glGenerateMipmapOES("), 1);
    device->BindRenderTargets(nullptr, nullptr, 0);
    EXPECT_EQ(gl.Count("glGenerateMipmapOES(" + N(GL_TEXTURE_2D) + ")"), 2);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(RenderTextureGLESTest, DepthRenderbufferStorage)
{
    // Both the requested format and the capability decide the storage: format 2 gets 24 bits if
    // the device has them and falls back to 16 otherwise, while format 1 stays at 16 even where 24
    // is available.
    struct Case
    {
        bool depth24;
        int depthFormat;
        GLenum storage;
    };
    for (const Case& c : {Case{true, 2, GL_DEPTH_COMPONENT24_OES}, Case{true, 1, GL_DEPTH_COMPONENT16_OES},
                          Case{false, 2, GL_DEPTH_COMPONENT16_OES}})
    {
        // The capability is read when the surface is created, so changing it between cases works
        // on the same device.
        GetDeviceCapabilities().hasGLESDepth24 = c.depth24;
        gl.ClearCalls();
        RenderSurfaceBase* depth = device->CreateRenderDepthSurface(0, 8, 4, c.depthFormat, 0);
        EXPECT_EQ(gl.Calls("glRenderbufferStorageOES("),
                  std::vector<std::string>{"glRenderbufferStorageOES(" + N(GL_RENDERBUFFER_OES) + ", " + N(c.storage) +
                                           ", 8, 4)"});
        device->DestroyRenderSurface(depth);
    }
    // Depth format 0 still yields a surface object, so a caller can tell "no depth wanted" from
    // the null that means creation failed.
    RenderSurfaceBase* noDepth = device->CreateRenderDepthSurface(0, 8, 4, 0, 0);
    EXPECT_NE(noDepth, nullptr);
    device->DestroyRenderSurface(noDepth);
}

TEST_F(RenderTextureGLESTest, UnsupportedFormatsAndNoRenderTargetsGiveNoSurface)
{
    GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatRGB565] = false;
    EXPECT_EQ(device->CreateRenderColorSurface(5, 8, 8, 1, kTexDim2D, kRTFormatRGB565, 0), nullptr);
    // The format refusal is checked before this switch, so the first null comes from RGB565 alone.
    // From here even ARGB32, which other tests create successfully, and depth surfaces give null.
    GetDeviceCapabilities().hasRenderTargets = false;
    EXPECT_EQ(device->CreateRenderColorSurface(5, 8, 8, 1, kTexDim2D, kRTFormatARGB32, 0), nullptr);
    EXPECT_EQ(device->CreateRenderDepthSurface(0, 8, 8, 1, 0), nullptr);
}

TEST_F(RenderTextureGLESTest, IncompleteFramebufferIsReportedOnce)
{
    // Zero differs from GL_FRAMEBUFFER_COMPLETE_OES, so the status check fails. It appears in the
    // message as four hex digits.
    gl.framebufferStatus = 0;
    RenderSurfaceBase* color = device->CreateRenderColorSurface(5, 16, 8, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceBase* depth = device->CreateRenderDepthSurface(0, 16, 8, 1, 0);
    device->BindRenderTargets(color, depth, 0);
    device->BindRenderTargets(nullptr, nullptr, 0);
    // After the unbind this is a real bind again and not a filtered repeat, yet the error count
    // must remain 1. Unequal sides, 16 and 8, also fix the order of width and height in the
    // message.
    device->BindRenderTargets(color, depth, 0);
    EXPECT_EQ(log.Count("RenderTexture error: framebuffer of 16 x 8 is incomplete (status 0x0000)"), 1);
    device->BindRenderTargets(nullptr, nullptr, 0);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(RenderTextureGLESTest, GrabCopiesIntoTheColourTexture)
{
    RenderSurfaceBase* color = device->CreateRenderColorSurface(5, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    gl.ClearCalls();
    // Without a color surface there is nothing to copy into, and the call must return before
    // touching GL.
    device->GrabIntoRenderTexture(nullptr, nullptr, 0, 0, 4, 4);
    EXPECT_TRUE(gl.calls.empty());
    // Four different numbers show where each argument lands: 1, 2 is the source corner and 3, 4
    // the size, while level and destination offset stay 0.
    device->GrabIntoRenderTexture(color, nullptr, 1, 2, 3, 4);
    EXPECT_EQ(gl.Calls("glCopyTexSubImage2D("),
              std::vector<std::string>{"glCopyTexSubImage2D(" + N(GL_TEXTURE_2D) + ", 0, 0, 0, 1, 2, 3, 4)"});
    device->DestroyRenderSurface(color);
}

TEST_F(RenderTextureGLESTest, DefaultFormatFollowsTheFramebufferBits)
{
    struct Case
    {
        int r, g, b, a;
        bool supported;
        int expected;
    };
    // The two 5-6-5 rows differ just in support: with it the result is RGB565, without it ARGB32.
    // Bit depths with no matching format, such as 10-10-10-2, also end at ARGB32.
    const Case cases[] = {{8, 8, 8, 8, true, kRTFormatARGB32}, {5, 6, 5, 0, true, kRTFormatRGB565},
                          {5, 6, 5, 0, false, kRTFormatARGB32}, {4, 4, 4, 4, true, kRTFormatARGB4444},
                          {5, 5, 5, 1, true, kRTFormatARGB1555}, {10, 10, 10, 2, true, kRTFormatARGB32}};
    for (const Case& c : cases)
    {
        gl.integers[GL_RED_BITS] = c.r;
        gl.integers[GL_GREEN_BITS] = c.g;
        gl.integers[GL_BLUE_BITS] = c.b;
        gl.integers[GL_ALPHA_BITS] = c.a;
        // For rows expecting ARGB32 the flag goes to RGB565, the format that could wrongly be
        // chosen; otherwise it goes to the expected format. Flags persist between rows, so by the
        // last one RGB565, ARGB4444 and ARGB1555 are all supported and ARGB32 follows from the
        // bits alone.
        GetDeviceCapabilities().supportsRenderTextureFormat[c.expected == kRTFormatARGB32 ? kRTFormatRGB565 : c.expected] =
            c.supported;
        EXPECT_EQ(device->GetDefaultRTFormat(), c.expected) << c.r << c.g << c.b << c.a;
        EXPECT_EQ(device->GetDefaultHDRRTFormat(), c.expected);
    }
}

TEST_F(RenderTextureGLESTest, ProbeAnswersAreLoggedAndUsed)
{
    // Capture and framebuffer status must both be in place before MakeDevice, because the formats
    // are probed and logged while the device is created.
    LogCapture fresh;
    gl.framebufferStatus = 0;
    MakeDevice();
    // A probe that finds an incomplete framebuffer clears the capability, the same entry that
    // surface creation and the default format depend on.
    EXPECT_FALSE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_NE(fresh.Console().find("Render textures: RGB565 no, ARGB4444 no, ARGB1555 no\n"), std::string::npos);
}
} // namespace
