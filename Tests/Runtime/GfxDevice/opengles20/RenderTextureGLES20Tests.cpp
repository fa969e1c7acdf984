// Render surfaces of the OpenGL ES 2.0 device on the recording function
// table: storage by format, one framebuffer object per size, binding and
// returning to the main framebuffer, discards, destruction of bound
// surfaces, incomplete framebuffers, screen copies, the default format and
// the render-to-texture probe.
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Tests/Runtime/GfxDevice/opengles20/GLES20DeviceFixture.h"

namespace
{
// Drives the device's render surface calls and checks the GL calls they leave in the recording
// table as text, so enum values are turned into decimal here, and argument order and spacing
// count. A test usually makes surfaces with the fixture's helpers, empties the record, performs
// one binding, clear or copy, and compares. The driver's answers, such as extensions, renderer
// name, framebuffer status and integer queries, are planted in gl beforehand; those the device
// reads while it is made need another MakeDevice to take effect. Tests create and destroy the
// surfaces themselves, while the framebuffer objects behind them are shared by size.
std::string Text(GLenum value) { return std::to_string(value); }

// Adds a depth texture extension, a main framebuffer with a recognisable name and short forms of
// the surface calls to the device fixture. Tests that make the device again go on using the same
// gl, display and log objects, so values planted there carry over to the new device.
class GLES20RenderTextureTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        // The list is separated by spaces, hence the leading one. It has to be extended before
        // MakeDevice, because the formats and storage the device offers are settled from it at
        // creation.
        gl.extensions += " GL_OES_depth_texture";
        // The main framebuffer the shell made, bound when the device starts.
        gl.integers[GL_FRAMEBUFFER_BINDING] = kMainFramebuffer;
        MakeDevice();
    }
    // The result is null when the capabilities do not list the format. Otherwise the test owns the
    // surface and must hand it to DestroyRenderSurface.
    RenderSurfaceBase* Color(TextureID texture, int width, int height, int format = kRTFormatARGB32,
                             std::uint32_t flags = 0)
    {
        return device->CreateRenderColorSurface(texture, width, height, 1, kTexDim2D, format, flags);
    }
    // Texture 0 asks for a renderbuffer, another name for a depth texture. Depth format 2 wants 24
    // bits and takes 16 where the extensions offer no more, 1 wants 16 for a renderbuffer, and 0
    // without a texture makes a surface that has no storage at all.
    RenderSurfaceBase* Depth(TextureID texture, int width, int height, int depthFormat = 2)
    {
        return device->CreateRenderDepthSurface(texture, width, height, depthFormat, 0);
    }
    // A null colour surface is passed as a count of 0, which together with a null depth surface
    // means the return to the screen. The address of the parameter serves as the array of one
    // target.
    void Bind(RenderSurfaceBase* color, RenderSurfaceBase* depth, int face = 0)
    {
        device->SetRenderTargets(color != nullptr ? 1 : 0, &color, depth, face);
    }
    // The recorded text of a framebuffer bind, for comparison with whole entries of the call list.
    std::string BindFramebuffer(GLuint name) { return "glBindFramebuffer(" + Text(GL_FRAMEBUFFER) + ", " + std::to_string(name) + ")"; }

    // Not 0, so a return to the framebuffer found at start can be told from a plain bind of
    // framebuffer 0.
    static const GLint kMainFramebuffer = 40;
};

// ---- Storage ---------------------------------------------------------------------------------------------
TEST_F(GLES20RenderTextureTest, ColorSurfacesGetTextureStorageByFormat)
{
    // What the one texture upload must look like for a surface format. The three 16-bit formats
    // differ from each other in the packed pixel type, and RGB565 also in having no alpha in its
    // internal format.
    struct StorageCase
    {
        int format;
        GLenum internalFormat, type;
    };
    const StorageCase cases[] = {{kRTFormatARGB32, GL_RGBA, GL_UNSIGNED_BYTE},
                                 {kRTFormatRGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
                                 {kRTFormatARGB4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
                                 {kRTFormatARGB1555, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}};
    for (const StorageCase& c : cases)
    {
        // This empties the recorded uploads as well as the calls, which is why each pass can
        // expect exactly one upload.
        gl.ClearCalls();
        RenderSurfaceBase* surface = Color(7, 32, 16, c.format);
        ASSERT_NE(surface, nullptr) << c.format;
        ASSERT_EQ(gl.uploads.size(), 1u);
        EXPECT_EQ(gl.uploads[0].internalFormat, GLint(c.internalFormat));
        EXPECT_EQ(gl.uploads[0].type, c.type);
        // The upload reserves storage without pixels; the contents are undefined until something
        // is rendered or copied into the texture.
        EXPECT_FALSE(gl.uploads[0].hasData);
        // A new GL texture has a minifying filter that reads mip levels. With level 0 alone it
        // would be incomplete and could not be sampled, so the filter has to be set when the
        // storage is made.
        EXPECT_EQ(gl.Count("glTexParameteri(" + Text(GL_TEXTURE_2D) + ", " + Text(GL_TEXTURE_MIN_FILTER) + ", " +
                           Text(GL_NEAREST) + ")"), 1);
        device->DestroyRenderSurface(surface);
    }
    // Unsupported formats give no surface.
    GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatRGB565] = false;
    // The capability is switched off after the device was made, so this shows that the table is
    // consulted for each new surface and not just at start. The half-float format is refused
    // without touching its flag.
    EXPECT_EQ(Color(7, 32, 16, kRTFormatRGB565), nullptr);
    EXPECT_EQ(Color(7, 32, 16, kRTFormatARGBHalf), nullptr);
}

TEST_F(GLES20RenderTextureTest, ADepthFormatColorSurfaceIsAnRGBA8Renderbuffer)
{
    gl.ClearCalls();
    // Texture 7 is named but gets no storage: the depth values of such a target live in its depth
    // surface, and the colour side is there to give the framebuffer a colour attachment of the
    // same size.
    RenderSurfaceBase* surface = Color(7, 32, 16, kRTFormatDepth);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(gl.Calls("glRenderbufferStorage("),
              std::vector<std::string>{"glRenderbufferStorage(" + Text(GL_RENDERBUFFER) + ", " + Text(GL_RGBA8_OES) +
                                       ", 32, 16)"});
    EXPECT_TRUE(gl.uploads.empty());
    device->DestroyRenderSurface(surface);
    // The destruction must follow the kind of storage, deleting a renderbuffer here where an
    // ordinary colour surface deletes its texture.
    EXPECT_EQ(gl.Count("glDeleteRenderbuffers(1, ptr)"), 1);
}

TEST_F(GLES20RenderTextureTest, DepthStorageFollowsTheFormatAndCapabilities)
{
    struct DepthCase
    {
        // Appended to the depth texture extension, so each piece begins with a space and an empty
        // string leaves that one alone.
        const char* extensions;
        int depthFormat;
        GLenum storage;
    };
    // Read the rows as a preference order for format 2: with both extensions it is 24 bits of
    // depth alone, without GL_OES_depth24 it is the packed format, and with neither it is 16 bits.
    // The last row shows that format 1 stays at 16 bits even though a packed format is on offer.
    const DepthCase cases[] = {
        // Depth alone wherever the device has 24 bits that way.
        {" GL_OES_packed_depth_stencil GL_OES_depth24", 2, GL_DEPTH_COMPONENT24_OES},
        {" GL_OES_packed_depth_stencil", 2, GL_DEPTH24_STENCIL8_OES},
        {" GL_OES_depth24", 2, GL_DEPTH_COMPONENT24_OES},
        {"", 2, GL_DEPTH_COMPONENT16},
        {" GL_OES_packed_depth_stencil", 1, GL_DEPTH_COMPONENT16},
    };
    for (const DepthCase& c : cases)
    {
        gl.extensions = std::string("GL_OES_depth_texture") + c.extensions;
        // The storage choice depends on what the device found at creation, so each row needs a new
        // device after its extension string is in place.
        MakeDevice();
        RenderSurfaceBase* buffer = Depth(0, 8, 8, c.depthFormat);
        EXPECT_EQ(gl.Calls("glRenderbufferStorage("),
                  std::vector<std::string>{"glRenderbufferStorage(" + Text(GL_RENDERBUFFER) + ", " + Text(c.storage) +
                                           ", 8, 8)"})
            << c.extensions;
        device->DestroyRenderSurface(buffer);
    }
    // With a texture: a depth texture, linear, clamped; format 0 without one has no storage.
    gl.ClearCalls();
    // The device is still the one of the last row, which has the packed extension. A texture of
    // format 1 is nevertheless plain depth, with no stencil half in its format or type.
    RenderSurfaceBase* texture = Depth(9, 8, 8, 1);
    ASSERT_EQ(gl.uploads.size(), 1u);
    EXPECT_EQ(gl.uploads[0].format, GLenum(GL_DEPTH_COMPONENT));
    EXPECT_EQ(gl.uploads[0].type, GLenum(GL_UNSIGNED_INT));
    EXPECT_EQ(gl.Count("glTexParameteri(" + Text(GL_TEXTURE_2D) + ", " + Text(GL_TEXTURE_MAG_FILTER) + ", " +
                       Text(GL_LINEAR) + ")"), 1);
    gl.ClearCalls();
    // The surface object exists, but no renderbuffer is generated or given storage. It can still
    // be bound and destroyed like the others.
    RenderSurfaceBase* none = Depth(0, 8, 8, 0);
    EXPECT_EQ(gl.Count("glRenderbuffer"), 0);
    EXPECT_EQ(gl.Count("glGenRenderbuffers("), 0);
    device->DestroyRenderSurface(texture);
    device->DestroyRenderSurface(none);
}

// A depth clear must clear the whole surface: a packed one's stencil half is
// attached beside its depth and cleared with it; the next surface of that size
// without one, and the return to the screen, let it go.
TEST_F(GLES20RenderTextureTest, APackedDepthSurfaceIsBoundAndClearedWithItsStencilHalf)
{
    // The stencil field says whether the chosen storage is packed, and so whether a stencil
    // attachment and a stencil clear are expected. Texture 0 tests the renderbuffer path and 9 the
    // texture path.
    struct PackedCase
    {
        const char* extensions;
        TextureID texture;
        bool stencil;
    };
    const PackedCase cases[] = {{" GL_OES_packed_depth_stencil", 0, true},
                                {" GL_OES_packed_depth_stencil", 9, true},
                                {" GL_OES_packed_depth_stencil GL_OES_depth24", 0, false},
                                {" GL_OES_packed_depth_stencil GL_OES_depth24", 9, false}};
    const std::string attachStencil = "(" + Text(GL_FRAMEBUFFER) + ", " + Text(GL_STENCIL_ATTACHMENT) + ", ";
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (const PackedCase& c : cases)
    {
        const std::string label = std::string(c.extensions) + (c.texture != 0 ? " texture" : " renderbuffer");
        gl.extensions = std::string("GL_OES_depth_texture") + c.extensions;
        gl.integers[GL_FRAMEBUFFER_BINDING] = kMainFramebuffer;
        MakeDevice();
        // A depth texture is paired with a depth-format colour surface, which is a renderbuffer
        // and needs no texture name; a depth renderbuffer is paired with an ordinary colour
        // texture.
        RenderSurfaceBase* color = Color(c.texture != 0 ? 0 : 1, 32, 32, c.texture != 0 ? kRTFormatDepth : kRTFormatARGB32);
        RenderSurfaceBase* depth = Depth(c.texture, 32, 32);
        // The plain pair has the same 32 x 32 size on purpose. It lands on the same framebuffer
        // object, where the stencil half of the packed surface would otherwise stay attached.
        RenderSurfaceBase* plainColor = Color(2, 32, 32);
        RenderSurfaceBase* plainDepth = Depth(0, 32, 32, 1);
        gl.ClearCalls();
        Bind(color, depth);
        // A texture's attach call is known in full. The name of a renderbuffer is generated, so
        // that text stops before it, and the count below cuts off the trailing comma and space
        // too. It then matches an attach as well as a detach, so the expected 0 also rules out a
        // needless detach for plain depth.
        const std::string stencilTarget =
            c.texture != 0 ? "glFramebufferTexture2D" + attachStencil + Text(GL_TEXTURE_2D) + ", 9, 0)"
                           : "glFramebufferRenderbuffer" + attachStencil + Text(GL_RENDERBUFFER) + ", ";
        EXPECT_EQ(gl.Count(c.texture != 0 ? stencilTarget : stencilTarget.substr(0, stencilTarget.size() - 2)),
                  c.stencil ? 1 : 0)
            << label;
        device->Clear(kGfxClearDepth, black, 1.0f, 0);
        // The call asks for depth alone. With a packed surface the mask widens to 256 + 1024 =
        // 1280; with plain depth it stays 256.
        const GLbitfield mask = c.stencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_DEPTH_BUFFER_BIT;
        EXPECT_EQ(gl.Calls("glClear("), std::vector<std::string>{"glClear(" + std::to_string(mask) + ")"}) << label;

        // The same framebuffer object with a surface that has no stencil half.
        gl.ClearCalls();
        Bind(plainColor, plainDepth);
        // GL detaches through either call when the object name is 0. The test accepts both forms
        // but wants one call in total, and none where no stencil half was attached.
        const std::string detach = "glFramebufferRenderbuffer" + attachStencil + Text(GL_RENDERBUFFER) + ", 0)";
        const std::string detachTexture = "glFramebufferTexture2D" + attachStencil + Text(GL_TEXTURE_2D) + ", 0, 0)";
        EXPECT_EQ(gl.Count(detach) + gl.Count(detachTexture), c.stencil ? 1 : 0) << label;
        device->Clear(kGfxClearDepth, black, 1.0f, 0);
        EXPECT_EQ(gl.Calls("glClear("), std::vector<std::string>{"glClear(" + std::to_string(GL_DEPTH_BUFFER_BIT) + ")"})
            << label;

        // Back to the screen from the packed surface.
        Bind(color, depth);
        // Leaving for the screen queries the current binding, and the answer comes from this
        // planted value. It has to name the 32 x 32 object so that the device sees its own
        // framebuffer and not the main one as bound.
        gl.integers[GL_FRAMEBUFFER_BINDING] = GLint(GetFramebufferForSizeGLES20(32, 32));
        gl.ClearCalls();
        Bind(nullptr, nullptr);
        // Here the renderbuffer form is expected even if the stencil half was a texture, since a
        // zero name removes whatever image is attached.
        EXPECT_EQ(gl.Count(detach), c.stencil ? 1 : 0) << label;
        // The widened mask must end with the packed surface. On the main framebuffer a depth clear
        // is back to the depth bit alone.
        device->Clear(kGfxClearDepth, black, 1.0f, 0);
        EXPECT_EQ(gl.Calls("glClear("), std::vector<std::string>{"glClear(" + std::to_string(GL_DEPTH_BUFFER_BIT) + ")"})
            << label;
        for (RenderSurfaceBase* surface : {color, depth, plainColor, plainDepth})
            device->DestroyRenderSurface(surface);
    }
}

TEST_F(GLES20RenderTextureTest, AMipMappedSurfaceWarnsAndRebuildsItsChainWhenLeft)
{
    // The mip-map flag is enough to bring the warning at creation, before the surface is ever
    // bound.
    RenderSurfaceBase* color = Color(7, 16, 16, kRTFormatARGB32, kRenderSurfaceMipMaps);
    EXPECT_NE(log.Console().find("WARNING: Render target created with mip-map chain - potential performance penalty!"),
              std::string::npos);
    RenderSurfaceBase* depth = Depth(0, 16, 16);
    Bind(color, depth);
    // Emptied after the binding, so the one mip-map call below must come from leaving the surface.
    gl.ClearCalls();
    Bind(nullptr, nullptr);
    // Rendering changes level 0 only. The smaller levels would still show the old picture if the
    // chain were not built again once the surface is no longer the target.
    EXPECT_EQ(gl.Calls("glGenerateMipmap("), std::vector<std::string>{"glGenerateMipmap(" + Text(GL_TEXTURE_2D) + ")"});
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

// ---- Framebuffers and binding ---------------------------------------------------------------------------------
TEST_F(GLES20RenderTextureTest, SurfacesOfOneSizeShareAFramebufferObject)
{
    // The first two pairs are 64 x 32 and the third is 16 x 16, so three bindings need two
    // framebuffer objects.
    RenderSurfaceBase* colors[3] = {Color(1, 64, 32), Color(2, 64, 32), Color(3, 16, 16)};
    RenderSurfaceBase* depths[3] = {Depth(0, 64, 32), Depth(0, 64, 32), Depth(0, 16, 16)};
    gl.ClearCalls();
    for (int i = 0; i < 3; ++i)
        Bind(colors[i], depths[i]);
    // The objects are generated when a size is first bound, not when the surfaces are made: the
    // record was emptied after the creation and still shows both.
    EXPECT_EQ(gl.Count("glGenFramebuffers("), 2);
    const std::vector<std::string> binds = gl.Calls("glBindFramebuffer(");
    ASSERT_EQ(binds.size(), 3u);
    EXPECT_EQ(binds[0], binds[1]);
    EXPECT_NE(binds[1], binds[2]);
    // With the object shared, the switch from the first pair to the second consists of attaching
    // texture 2 in place of texture 1.
    EXPECT_EQ(gl.Count("glFramebufferTexture2D(" + Text(GL_FRAMEBUFFER) + ", " + Text(GL_COLOR_ATTACHMENT0) + ", " +
                       Text(GL_TEXTURE_2D) + ", 2, 0)"), 1);
    EXPECT_EQ(device->GetStats().counters.renderTargetChanges, 3);

    // The same binding again costs nothing.
    gl.ClearCalls();
    // The third pair is still bound from the loop, so the device must recognise it before it
    // touches GL.
    Bind(colors[2], depths[2]);
    EXPECT_TRUE(gl.Calls().empty());
    for (int i = 0; i < 3; ++i)
    {
        // Unbinding first keeps the destruction of the last pair from taking the path for bound
        // surfaces. After the first pass it merely repeats the current binding.
        Bind(nullptr, nullptr);
        device->DestroyRenderSurface(colors[i]);
        device->DestroyRenderSurface(depths[i]);
    }
    // A new context forgets the framebuffer objects.
    device->ReloadResources();
    // The first lookup after the reload has to generate a name, because the old one belonged to
    // the lost context. The second lookup finds it, so two equal results cost one generation.
    gl.ClearCalls();
    EXPECT_EQ(GetFramebufferForSizeGLES20(64, 32), GetFramebufferForSizeGLES20(64, 32));
    EXPECT_EQ(gl.Count("glGenFramebuffers("), 1);
}

TEST_F(GLES20RenderTextureTest, AColorSurfaceWithoutDepthReturnsToTheMainFramebuffer)
{
    RenderSurfaceBase* color = Color(1, 64, 32);
    RenderSurfaceBase* depth = Depth(0, 64, 32);
    Bind(color, depth);
    // Looked up before the record is emptied, so that the lookup cannot add to the exact list
    // compared below.
    const GLuint object = GetFramebufferForSizeGLES20(64, 32);
    // The return to the main framebuffer begins with a query of the binding. The planted answer
    // makes it find the size's own object, whose attachments then have to be released while it is
    // still bound.
    gl.integers[GL_FRAMEBUFFER_BINDING] = GLint(object);
    gl.ClearCalls();
    Bind(color, nullptr);
    // The object's attachments are let go before the main framebuffer is bound.
    const std::vector<std::string> expected = {
        "glGetIntegerv(" + Text(GL_FRAMEBUFFER_BINDING) + ")",
        "glFramebufferTexture2D(" + Text(GL_FRAMEBUFFER) + ", " + Text(GL_COLOR_ATTACHMENT0) + ", " + Text(GL_TEXTURE_2D) +
            ", 0, 0)",
        "glFramebufferRenderbuffer(" + Text(GL_FRAMEBUFFER) + ", " + Text(GL_DEPTH_ATTACHMENT) + ", " +
            Text(GL_RENDERBUFFER) + ", 0)",
        BindFramebuffer(kMainFramebuffer)};
    // The whole record is compared, so the order and the absence of other calls are part of the
    // rule. Detaching after the bind would act on the main framebuffer instead.
    EXPECT_EQ(gl.Calls(), expected);
    // Although GL now draws to the main framebuffer, the device goes on naming this surface as the
    // active one.
    EXPECT_EQ(device->GetActiveRenderColorSurface(), color);
    device->DestroyRenderSurface(depth);
    device->DestroyRenderSurface(color);
}

TEST_F(GLES20RenderTextureTest, ADepthSurfaceWithoutStorageDetachesTheDepthAttachment)
{
    RenderSurfaceBase* color = Color(1, 8, 8);
    RenderSurfaceBase* depth = Depth(0, 8, 8, 0);
    gl.ClearCalls();
    Bind(color, depth);
    // The object is shared by size and could still hold the depth buffer of an earlier pair.
    // Storage of zero bits therefore means an explicit detach, not a skipped attach.
    EXPECT_EQ(gl.Count("glFramebufferRenderbuffer(" + Text(GL_FRAMEBUFFER) + ", " + Text(GL_DEPTH_ATTACHMENT) + ", " +
                       Text(GL_RENDERBUFFER) + ", 0)"), 1);
    // A cube surface attaches the face it is bound with.
    RenderSurfaceBase* cube = device->CreateRenderColorSurface(3, 8, 8, 1, kTexDimCUBE, kRTFormatARGB32, 0);
    gl.ClearCalls();
    // Faces count from positive X in the order of the GL enums, so face 4 is positive Z.
    Bind(cube, depth, 4);
    EXPECT_EQ(gl.Count("glFramebufferTexture2D(" + Text(GL_FRAMEBUFFER) + ", " + Text(GL_COLOR_ATTACHMENT0) + ", " +
                       Text(GL_TEXTURE_CUBE_MAP_POSITIVE_X + 4) + ", 3, 0)"), 1);
    Bind(nullptr, nullptr);
    for (RenderSurfaceBase* surface : {color, depth, cube})
        device->DestroyRenderSurface(surface);
}

TEST_F(GLES20RenderTextureTest, DestroyingTheBoundSurfaceReturnsToTheMainFramebuffer)
{
    RenderSurfaceBase* color = Color(1, 8, 8);
    RenderSurfaceBase* depth = Depth(0, 8, 8);
    Bind(color, depth);
    gl.ClearCalls();
    // The pointer is taken by reference and set to null. Deleting the texture while it is attached
    // would leave the device with a dead target, so it switches to the main framebuffer as part of
    // the destruction.
    device->DestroyRenderSurface(color);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(log.Count("RenderTexture warning: Destroying active render texture. Switching to main context."), 1);
    EXPECT_EQ(gl.Count("glDeleteTextures(1, ptr)"), 1);
    EXPECT_EQ(gl.Count(BindFramebuffer(kMainFramebuffer)), 1);
    EXPECT_EQ(device->GetActiveRenderColorSurface(), nullptr);
    // The switch let go of the whole pair. The depth surface counts as unbound by now, and its
    // destruction adds no second warning.
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(log.Count("RenderTexture warning"), 1) << "the depth surface was no longer bound";
}

TEST_F(GLES20RenderTextureTest, AnIncompleteFramebufferIsReportedOnceWithItsStatus)
{
    // Planted after the device was made, so the format probe has already passed with the earlier
    // status and just the bindings below see this one.
    gl.framebufferStatus = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    RenderSurfaceBase* colors[2] = {Color(1, 8, 8), Color(2, 8, 8)};
    RenderSurfaceBase* depth = Depth(0, 8, 8);
    // Both colour surfaces go through the same 8 x 8 object. Two bindings find it incomplete, yet
    // the message must appear once; 0x8CD6 is the status planted above, in hexadecimal.
    Bind(colors[0], depth);
    Bind(colors[1], depth);
    EXPECT_EQ(log.Count("RenderTexture error: framebuffer of 8 x 8 is incomplete (status 0x8CD6)"), 1);
    Bind(nullptr, nullptr);
    for (RenderSurfaceBase* surface : {colors[0], colors[1], depth})
        device->DestroyRenderSurface(surface);
}

// ---- Discards -------------------------------------------------------------------------------------------------
TEST_F(GLES20RenderTextureTest, DiscardsHintTheDriverAndClearOnlyOnTileBasedGPUs)
{
    // One binding with chosen surfaces marked for discard. The attachments field is a keyword that
    // is expanded below into the recorded enum list.
    struct DiscardCase
    {
        const char* renderer;
        bool discardColor, discardDepth;
        const char* attachments; // the discard list, "" for none
        int clearMask;           // GL clear bits, 0 for no clear
    };
    const int colorBit = GL_COLOR_BUFFER_BIT, depthBits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // Discarding the depth surface names its stencil too, as two entries separated by a space, the
    // way the recorder prints the list.
    const std::string color = Text(GL_COLOR_ATTACHMENT0), depthList = Text(GL_DEPTH_ATTACHMENT) + " " +
                                                                    Text(GL_STENCIL_ATTACHMENT);
    const std::string all = color + " " + depthList;
    // The first and fourth rows differ in the renderer alone. Both give the hint, but the clear of
    // 16384 + 256 + 1024 = 17664 is issued for the tile-based one and not for the software
    // renderer.
    const DiscardCase cases[] = {
        {"PowerVR SGX 543", true, true, "all", colorBit | depthBits},
        {"Adreno (TM) 320", true, false, "color", colorBit},
        {"Mali-400 MP", false, true, "depth", depthBits},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true, true, "all", 0},
        {"PowerVR SGX 543", false, false, "", 0},
    };
    for (const DiscardCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.renderer) + (c.discardColor ? " colour" : "") + (c.discardDepth ? " depth" : ""));
        gl.renderer = c.renderer;
        gl.extensions = "GL_EXT_discard_framebuffer GL_OES_depth_texture";
        // The extension string alone does not supply the function, so the table's entry has to be
        // enabled as well before the device is made.
        gl.EnableDiscardFramebuffer();
        MakeDevice();
        RenderSurfaceBase* colorSurface = Color(1, 8, 8);
        RenderSurfaceBase* depthSurface = Depth(0, 8, 8);
        // This marks the surface and leaves the GL work to the next binding, when the attachments
        // are in place. The record is emptied after the marking for that reason.
        if (c.discardColor)
            device->DiscardContents(colorSurface);
        if (c.discardDepth)
            device->DiscardContents(depthSurface);
        gl.ClearCalls();
        Bind(colorSurface, depthSurface);
        const std::string list = std::string(c.attachments) == "all"     ? all
                                 : std::string(c.attachments) == "color" ? color
                                 : std::string(c.attachments) == "depth" ? depthList
                                                                          : "";
        // A colour discard is one attachment and a depth discard two, so both together give a
        // count of 3.
        const int count = (c.discardColor ? 1 : 0) + (c.discardDepth ? 2 : 0);
        const std::vector<std::string> discards =
            list.empty() ? std::vector<std::string>()
                         : std::vector<std::string>{"glDiscardFramebufferEXT(" + Text(GL_FRAMEBUFFER) + ", " +
                                                    std::to_string(count) + ", " + list + ")"};
        EXPECT_EQ(gl.Calls("glDiscardFramebufferEXT("), discards);
        const std::vector<std::string> clears =
            c.clearMask == 0 ? std::vector<std::string>()
                             : std::vector<std::string>{"glClear(" + std::to_string(c.clearMask) + ")"};
        EXPECT_EQ(gl.Calls("glClear("), clears);

        // The flags are spent by the binding.
        Bind(nullptr, nullptr);
        // The second binding of the same pair must carry no hint: a discard that stayed set would
        // throw away what was rendered in the meantime.
        gl.ClearCalls();
        Bind(colorSurface, depthSurface);
        EXPECT_EQ(gl.Count("glDiscardFramebufferEXT("), 0);
        Bind(nullptr, nullptr);
        device->DestroyRenderSurface(colorSurface);
        device->DestroyRenderSurface(depthSurface);
    }
}

TEST_F(GLES20RenderTextureTest, ADepthDiscardWithoutDepthStorageClearsNothing)
{
    // This renderer clears on a depth discard in the table above, so the missing clear below is
    // due to the missing storage and not to the kind of GPU.
    gl.renderer = "Mali-400 MP";
    MakeDevice();
    RenderSurfaceBase* color = Color(1, 8, 8);
    RenderSurfaceBase* depth = Depth(0, 8, 8, 0);
    device->DiscardContents(depth);
    // A null surface is accepted and ignored.
    device->DiscardContents(nullptr);
    gl.ClearCalls();
    Bind(color, depth);
    EXPECT_EQ(gl.Count("glClear("), 0);
    EXPECT_EQ(gl.Count("glDiscardFramebufferEXT("), 0) << "no discard without the extension";
    Bind(nullptr, nullptr);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

// ---- Screen copies -------------------------------------------------------------------------------------------
TEST_F(GLES20RenderTextureTest, CopiesFromTheScreenGoStraightIntoTheTexture)
{
    RenderSurfaceBase* color = Color(5, 64, 32);
    gl.ClearCalls();
    // The source rectangle starts at 2, 3 and is 40 x 20. It is written at offset 0, 0 of the
    // texture, so the position on the screen is not kept.
    device->GrabIntoRenderTexture(color, nullptr, 2, 3, 40, 20);
    EXPECT_EQ(gl.Calls("glCopyTexSubImage2D("),
              std::vector<std::string>{"glCopyTexSubImage2D(" + Text(GL_TEXTURE_2D) + ", 0, 0, 0, 2, 3, 40, 20)"});
    EXPECT_EQ(gl.Count("glPixelStorei(" + Text(GL_UNPACK_ALIGNMENT) + ", 1)"), 1);
    // Without a colour surface there is nothing to copy into, and the count stays at the one copy
    // made before.
    device->GrabIntoRenderTexture(nullptr, nullptr, 0, 0, 1, 1);
    EXPECT_EQ(gl.Count("glCopyTexSubImage2D("), 1);
    device->DestroyRenderSurface(color);
}

TEST_F(GLES20RenderTextureTest, AMultisampledScreenResolvesWholeOrThroughTemporarySurfaces)
{
    display.multisampled = true;
    RenderSurfaceBase* color = Color(5, 640, 480);
    RenderSurfaceBase* depth = Depth(6, 640, 480, 1);
    // Asked for beforehand to learn the name. The resolve uses the same object for this size.
    const GLuint object = GetFramebufferForSizeGLES20(640, 480);
    gl.ClearCalls();
    // The rectangle covers the whole surface, so the display can resolve straight into textures 5
    // and 6 and no copy follows.
    device->GrabIntoRenderTexture(color, depth, 0, 0, 640, 480);
    ASSERT_EQ(display.resolves.size(), 1u);
    EXPECT_EQ(display.resolves[0], (std::vector<std::uint32_t>{object, 5, 0, 6, 0}));
    EXPECT_EQ(gl.Count("glCopyTexSubImage2D("), 0);

    gl.ClearCalls();
    display.resolves.clear();
    // GL cannot copy to a texture from a multisampled framebuffer. A part of the screen is
    // therefore resolved into temporary textures first and then copied from 10, 10 out of them.
    device->GrabIntoRenderTexture(color, depth, 10, 10, 100, 50);
    ASSERT_EQ(display.resolves.size(), 1u);
    EXPECT_NE(display.resolves[0][1], 5u) << "resolved into a temporary texture";
    // The two temporary names come from one call for colour and depth, while they are deleted one
    // at a time, which gives the count of 2 below.
    EXPECT_EQ(gl.Count("glGenTextures(2)"), 1);
    EXPECT_EQ(gl.Calls("glCopyTexSubImage2D("),
              std::vector<std::string>{"glCopyTexSubImage2D(" + Text(GL_TEXTURE_2D) + ", 0, 0, 0, 10, 10, 100, 50)"});
    EXPECT_EQ(gl.Count("glDeleteTextures(1, ptr)"), 2) << "both temporaries are deleted";
    EXPECT_EQ(device->GetActiveRenderColorSurface(), nullptr) << "the previous targets are back";
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(GLES20RenderTextureTest, PartialColourMasksWithBlendingWriteAllChannelsWhereTheWorkaroundApplies)
{
    // Blending by source alpha matters here as well as the mask: the case under test is a partial
    // mask while blending is on.
    GfxBlendState blend;
    blend.srcBlend = kBlendSrcAlpha;
    blend.dstBlend = kBlendOneMinusSrcAlpha;
    blend.renderTargetWriteMask = 14; // no alpha
    const std::string partial = "glColorMask(1, 1, 1, 0)", full = "glColorMask(1, 1, 1, 1)";
    struct MaskCase
    {
        bool workaround, multisampled;
        std::string expected;
    };
    // The rows show that both conditions are needed. The workaround flag on a screen without
    // multisampling, or multisampling without the flag, keeps the mask as asked.
    for (const MaskCase& c : {MaskCase{false, true, partial}, MaskCase{true, false, partial}, MaskCase{true, true, full}})
    {
        display.multisampled = c.multisampled;
        MakeDevice();
        // Set after MakeDevice, because making the device fills in the capabilities and could
        // overwrite a value planted earlier.
        GetDeviceCapabilities().needsColorMaskWorkaround = c.workaround;
        device->SetBlendState(device->CreateBlendState(blend), 0.0f);
        EXPECT_EQ(gl.Calls("glColorMask("), std::vector<std::string>{c.expected}) << c.workaround << c.multisampled;
    }
}

// ---- Formats and the probe ------------------------------------------------------------------------------------
TEST_F(GLES20RenderTextureTest, TheDefaultFormatFollowsTheMainFramebufferBits)
{
    // Bit counts of the main framebuffer and the format they lead to.
    struct BitsCase
    {
        int r, g, b, a, format;
    };
    // A 16-bit format needs all four counts to agree. 5, 6, 5, 8 matches RGB565 except for its
    // alpha and therefore gives 32-bit colour, as does 8, 8, 8, 0.
    const BitsCase cases[] = {{8, 8, 8, 8, kRTFormatARGB32}, {4, 4, 4, 4, kRTFormatARGB4444},
                              {5, 6, 5, 0, kRTFormatRGB565}, {5, 5, 5, 1, kRTFormatARGB1555},
                              {8, 8, 8, 0, kRTFormatARGB32}, {5, 6, 5, 8, kRTFormatARGB32}};
    for (const BitsCase& c : cases)
    {
        // The counts are queried at each call, so new values take effect without making the device
        // again.
        gl.integers[GL_RED_BITS] = c.r;
        gl.integers[GL_GREEN_BITS] = c.g;
        gl.integers[GL_BLUE_BITS] = c.b;
        gl.integers[GL_ALPHA_BITS] = c.a;
        EXPECT_EQ(device->GetDefaultRTFormat(), c.format) << c.r << c.g << c.b << c.a;
        // There is no separate high-range format on this device; both questions get the same
        // answer.
        EXPECT_EQ(device->GetDefaultHDRRTFormat(), c.format);
    }
    // An unsupported format falls back to 32-bit colour; an active surface's format comes first.
    GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatARGB1555] = false;
    EXPECT_EQ(device->GetDefaultRTFormat(), kRTFormatARGB32);
    // The surface's format differs from what the planted bit counts give, so the result below can
    // come only from the active surface.
    RenderSurfaceBase* color = Color(1, 8, 8, kRTFormatARGB4444);
    RenderSurfaceBase* depth = Depth(0, 8, 8);
    Bind(color, depth);
    EXPECT_EQ(device->GetDefaultRTFormat(), kRTFormatARGB4444);
    Bind(nullptr, nullptr);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(GLES20RenderTextureTest, TheProbeTriesThe16BitFormatsAndRestoresTheBindings)
{
    // These flags come from the probe that ran when the fixture made its device, with a
    // framebuffer status that let the formats pass.
    EXPECT_TRUE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_TRUE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatARGB4444]);
    EXPECT_TRUE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatARGB1555]);
    EXPECT_TRUE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatDepth]);

    gl.framebufferStatus = GL_FRAMEBUFFER_UNSUPPORTED;
    // A made-up binding that the probe has to put back. Without it, a probe that simply bound 0 at
    // the end could go unnoticed.
    gl.integers[GL_RENDERBUFFER_BINDING] = 12;
    gl.ClearCalls();
    // The process's device pointer is cleared before the object goes, so that it does not point to
    // a deleted device. The capabilities are then reset to keep the first probe's results out of
    // the second.
    SetGfxDevice(nullptr);
    device.reset();
    GetDeviceCapabilities() = DeviceCapabilities();
    InitGLES20Caps(0.0f);
    EXPECT_FALSE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_FALSE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatARGB4444]);
    EXPECT_FALSE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatARGB1555]);
    // The 32-bit format stays supported although each framebuffer check failed, so it does not
    // depend on the probe.
    EXPECT_TRUE(GetDeviceCapabilities().supportsRenderTextureFormat[kRTFormatARGB32]);
    const std::vector<std::string> uploads = gl.Calls("glTexImage2D(");
    // One upload for each of the 16-bit formats. Together with the single texture deletion below,
    // this means one texture is given new storage three times.
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[0], "glTexImage2D(" + Text(GL_TEXTURE_2D) + ", 0, " + Text(GL_RGB) + ", 8, 8, 0, " + Text(GL_RGB) +
                              ", " + Text(GL_UNSIGNED_SHORT_5_6_5) + ", ptr)");
    // The probe runs while the application's own framebuffer is bound, so the original framebuffer
    // and renderbuffer must both be bound again, and its temporary objects deleted.
    EXPECT_EQ(gl.Count(BindFramebuffer(kMainFramebuffer)), 1);
    EXPECT_EQ(gl.Count("glBindRenderbuffer(" + Text(GL_RENDERBUFFER) + ", 12)"), 1);
    EXPECT_EQ(gl.Count("glDeleteFramebuffers(1, ptr)"), 1);
    EXPECT_EQ(gl.Count("glDeleteRenderbuffers(1, ptr)"), 1);
    EXPECT_EQ(gl.Count("glDeleteTextures(1, ptr)"), 1);
}
} // namespace
