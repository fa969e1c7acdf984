/*
 * Exercises the screenshot path from a queued name to the PNG on disk. A test queues a name and a
 * super size, runs UpdateCaptureScreenshot once to read the pixels, then calls
 * WaitForScreenshotWriter before opening the file, because storing finishes apart from the
 * capture. The fake device stamps position and read number into the pixels, so a decoded file
 * shows which read produced a pixel. The fake render side records how cameras and textures looked
 * during rendering. The fixture installs both through global setters and takes them out again,
 * since the request, the device and the services outlive a single test.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/GfxDevice/GUIRepaint.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolderTest.h"

// Sections: doubles of the device and the render side; queueing; single
// capture; super-size capture; the writer.

namespace
{
// ---- Doubles -----------------------------------------------------------------------------
// Each read fills pixel (column, row) with (column, row, read number, 255).
class ScriptedGfxDevice : public NullGfxDevice
{
public:
    bool CaptureScreenshot(int left, int bottom, int width, int height, std::uint8_t* rgba32) override
    {
        // The read is counted before the failure check, so a refused read is included in reads and
        // lastRect still shows what was asked for.
        const int read = reads++;
        lastRect = Rectf(float(left), float(bottom), float(width), float(height));
        if (read == failingRead)
            return false;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column, rgba32 += 4)
            {
                // The cast keeps the low eight bits, so column 300 is stored as 44. Tests that
                // compare red or green use small windows; those at 480 by 320 look at blue.
                rgba32[0] = std::uint8_t(column);
                rgba32[1] = std::uint8_t(row);
                rgba32[2] = std::uint8_t(read);
                rgba32[3] = 255;
            }
        return true;
    }

    int reads = 0;
    // Read numbers start at 0, so -1 matches none and no read fails unless a test picks one.
    int failingRead = -1;
    Rectf lastRect;
};

// Keeps the implicit projection apart from the current one. The implicit flag turns false when a
// matrix is set and true on a reset, which lets a test see how the capture left the camera.
class FakeCamera : public SuperSizeCamera
{
public:
    FakeCamera(bool ortho, const Rectf& pixels) : orthographic(ortho), screenRect(pixels)
    {
        implicitProjection.SetScale(Vector3f(1.5f, 2.0f, -1.0f));
    }
    Rectf GetNormalizedViewportRect() override { return viewport; }
    void SetNormalizedViewportRect(const Rectf& rect) override { viewport = rect; }
    void ResetToImplicitProjection() override
    {
        implicit = true;
        projection = implicitProjection;
    }
    Rectf GetScreenViewportRect() override { return screenRect; }
    bool IsOrthographic() override { return orthographic; }
    Matrix4x4f GetProjectionMatrix() override { return projection; }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        implicit = false;
        projection = matrix;
    }

    bool orthographic;
    Rectf screenRect;
    Rectf viewport{0.0f, 0.0f, 1.0f, 1.0f};
    bool implicit = true;
    Matrix4x4f implicitProjection;
    Matrix4x4f projection;
    // Gains one matrix per RenderCameras call, so in a super-size capture index n is the
    // projection used for tile n.
    std::vector<Matrix4x4f> rendered;
};

class FakeTexture : public SuperSizeTexture
{
public:
    FakeTexture(float bias, bool mips) : mipBias(bias), hasMips(mips) {}
    float GetMipBias() override { return mipBias; }
    void SetMipBias(float bias) override { mipBias = bias; }
    bool HasMipMap() override { return hasMips; }
    // Records the bias in force at the moment of the call. A restore that applied the settings
    // before setting the bias would leave the wrong last entry.
    void ApplySettings() override { applied.push_back(mipBias); }

    float mipBias;
    bool hasMips;
    std::vector<float> applied;
};

class FakeRenderSide : public NullCaptureServices, public NullTextureServices, public NullGUIRepaint
{
public:
    Rectf GetWindowRect() override { return window; }
    // The ids come from cameraOrder while ResolveCamera looks in the cameras map, so a test can
    // list an id that resolves to null.
    void GetOnScreenCameras(dynamic_array<std::int32_t>& ids) override
    {
        for (std::int32_t id : cameraOrder)
            ids.push_back(id);
    }
    SuperSizeCamera* ResolveCamera(std::int32_t id) override
    {
        auto found = cameras.find(id);
        return found == cameras.end() ? nullptr : found->second;
    }
    void FindTextures(dynamic_array<std::int32_t>& ids) override
    {
        for (auto& entry : textures)
            ids.push_back(entry.first);
    }
    SuperSizeTexture* ResolveTexture(std::int32_t id) override
    {
        auto found = textures.find(id);
        return found == textures.end() ? nullptr : found->second;
    }
    void GetAnisoLimits(int& minimum, int& maximum) override
    {
        minimum = anisoMin;
        maximum = anisoMax;
    }
    void SetAnisoLimits(int minimum, int maximum) override
    {
        anisoMin = minimum;
        anisoMax = maximum;
    }
    // Takes the snapshots that tests compare once the capture has put things back. Cameras gain an
    // entry per call, whereas the bias and aniso values are overwritten and show the last render.
    void RenderCameras() override
    {
        ++renders;
        for (auto& entry : cameras)
            entry.second->rendered.push_back(entry.second->projection);
        for (auto& entry : textures)
            biasWhileRendering[entry.first] = entry.second->mipBias;
        anisoWhileRendering = anisoMax;
    }
    void RepaintGUI() override { ++repaints; }

    Rectf window{0.0f, 0.0f, 480.0f, 320.0f};
    std::vector<std::int32_t> cameraOrder;
    std::map<std::int32_t, FakeCamera*> cameras;
    std::map<std::int32_t, FakeTexture*> textures;
    std::map<std::int32_t, float> biasWhileRendering;
    int anisoMin = 1, anisoMax = 4, anisoWhileRendering = 0;
    int renders = 0, repaints = 0;
};

struct DecodedPNG
{
    unsigned width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // Pixel (column, row) counted from the bottom, as the device stores rows.
    const std::uint8_t* PixelFromBottom(unsigned column, unsigned row) const
    {
        // PNG rows run from the top, so the row is mirrored before indexing three bytes per pixel.
        // In a 6 by 4 image, pixel (5, 3) gives ((4 - 1 - 3) * 6 + 5) * 3 = 15, the last pixel of
        // the first stored row. The arguments must lie inside the image.
        return &rgb[((height - 1 - row) * width + column) * 3];
    }
};

// Returns false if the file cannot be opened or decoded. A failure in the final read leaves out
// with a size and a buffer already set, so callers must check the result first.
bool ReadPNG(const std::string& path, DecodedPNG& out)
{
    png_image header;
    // libpng's simplified reader needs a zeroed control structure with its version filled in
    // before the first call.
    std::memset(&header, 0, sizeof(header));
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str()))
        return false;
    // PNG_IMAGE_SIZE depends on the format, so this must come before the buffer is sized. A 6 by 4
    // image needs 72 bytes as RGB.
    header.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(header));
    out.width = header.width;
    out.height = header.height;
    // A row stride of 0 lets libpng use the smallest stride for the format, top row first. The
    // call also releases what the begin call allocated.
    return png_image_finish_read(&header, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

// The fake answers for the cameras, the textures and the GUI at once; null
// puts every Null back.
void InstallRenderSide(FakeRenderSide* side)
{
    SetCaptureServices(side);
    SetTextureServices(side);
    SetGUIRepaint(side);
}

class ScreenshotTest : public TemporaryFolderTest
{
protected:
    void SetUp() override
    {
        TemporaryFolderTest::SetUp();
        m_PreviousFolders = GetPlatformFolders();
        PlatformFolders folders;
        folders.documents = Path("Documents");
        SetPlatformFolders(folders);
        SetGfxDevice(&m_Device);
        InstallRenderSide(&m_RenderSide);
    }
    void TearDown() override
    {
        // Waiting comes first so that no file is still being written while the folders are
        // switched back and the temporary folder is torn down.
        WaitForScreenshotWriter();
        // A failed test may leave a request behind for the next one.
        InstallRenderSide(nullptr);
        // With no render side the update fails the capture, which clears the request without
        // reading the device. The order also matters because cameras and textures registered by a
        // test were its locals and are gone by now. The log capture takes the failure message this
        // provokes.
        if (IsScreenshotQueued())
        {
            LogCapture quiet;
            UpdateCaptureScreenshot();
        }
        // The device is a member of the fixture, so the global pointer has to be dropped before
        // the fixture is destroyed.
        SetGfxDevice(nullptr);
        SetPlatformFolders(m_PreviousFolders);
        TemporaryFolderTest::TearDown();
    }
    std::string Documents(const std::string& name) const { return Path("Documents/" + name); }

    PlatformFolders m_PreviousFolders;
    ScriptedGfxDevice m_Device;
    FakeRenderSide m_RenderSide;
};
} // namespace

// ---- Queueing ----------------------------------------------------------------------------------
TEST_F(ScreenshotTest, NamesAreAlwaysTakenInsideTheDocumentsFolder)
{
    // A leading slash is dropped rather than read as an absolute path, and two dots inside a file
    // name do not count as a climb.
    const struct
    {
        const char* name;
        const char* path;
    } cases[] = {
        {"shot.png", "shot.png"},
        {"sub/shot.png", "sub/shot.png"},
        {"/shot.png", "shot.png"},
        {"a..b.png", "a..b.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QueueScreenshot(c.name, 0);
        ASSERT_TRUE(IsScreenshotQueued());
        EXPECT_EQ(GetQueuedScreenshotPath(), Documents(c.path));
    }
}

TEST_F(ScreenshotTest, ANameThatClimbsOutOfTheDocumentsFolderIsRefused)
{
    // "sub/../../shot.png" goes down one level and up two, so it ends one level above the folder.
    // The list also covers a bare ".." and a climb behind a leading slash.
    for (const char* name : {"../shot.png", "sub/../../shot.png", "..", "/../etc/shot.png"})
    {
        SCOPED_TRACE(name);
        LogCapture log;
        QueueScreenshot(name, 0);
        EXPECT_FALSE(IsScreenshotQueued());
        EXPECT_TRUE(log.Contains("must stay inside the documents folder"));
    }
}

TEST_F(ScreenshotTest, WithoutADocumentsFolderNothingIsQueued)
{
    // Default-constructed folders name no documents folder. TearDown puts the saved ones back.
    SetPlatformFolders(PlatformFolders());
    LogCapture log;
    QueueScreenshot("shot.png", 0);
    EXPECT_FALSE(IsScreenshotQueued());
    EXPECT_TRUE(log.Contains("No documents folder"));
}

TEST_F(ScreenshotTest, SuperSizeIsClampedAndASecondRequestReplacesTheFirst)
{
    // Pairs of requested and stored size. Negative values become 0 and values above 16 become 16,
    // so 17 and 1000 give the same result.
    const int cases[][2] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {16, 16}, {17, 16}, {1000, 16}};
    for (const auto& c : cases)
    {
        QueueScreenshot("shot.png", c[0]);
        EXPECT_EQ(GetQueuedScreenshotSuperSize(), c[1]) << c[0];
    }
    // The replacement covers both the path and the size; a leftover 2 would turn the second
    // request into a super-size capture.
    QueueScreenshot("first.png", 2);
    QueueScreenshot("second.png", 0);
    EXPECT_EQ(GetQueuedScreenshotPath(), Documents("second.png"));
    EXPECT_EQ(GetQueuedScreenshotSuperSize(), 0);
}

// ---- Single capture -----------------------------------------------------------------------------
TEST_F(ScreenshotTest, SingleCaptureWritesTheWindowAsRGB)
{
    // The fractions are cut off field by field, not rounded: 2.9 becomes 2 and 6.7 becomes 6. A
    // super size of 1 takes the plain path, which reads the screen without rendering the cameras
    // again.
    m_RenderSide.window = Rectf(2.9f, 1.2f, 6.7f, 4.0f);
    QueueScreenshot("shot.png", 1);
    UpdateCaptureScreenshot();
    EXPECT_FALSE(IsScreenshotQueued());
    WaitForScreenshotWriter();

    EXPECT_EQ(m_Device.lastRect, Rectf(2, 1, 6, 4));
    EXPECT_EQ(m_RenderSide.renders, 0);
    DecodedPNG png;
    ASSERT_TRUE(ReadPNG(Documents("shot.png"), png));
    EXPECT_EQ(png.width, 6u);
    EXPECT_EQ(png.height, 4u);
    // The top right pixel of the window. If the rows were stored without being flipped for PNG,
    // its green value would be 0 instead of 3.
    const std::uint8_t* pixel = png.PixelFromBottom(5, 3);
    EXPECT_EQ(pixel[0], 5);
    EXPECT_EQ(pixel[1], 3);
}

TEST_F(ScreenshotTest, ADeviceThatCannotReadFailsTheCaptureAndClearsTheRequest)
{
    NullGfxDevice nullDevice;
    SetGfxDevice(&nullDevice);
    LogCapture log;
    QueueScreenshot("shot.png", 0);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    // One message and no request left: a failed capture is dropped, not tried again on the next
    // update.
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 1);
    EXPECT_FALSE(IsScreenshotQueued());
    EXPECT_FALSE(IsFileCreated(Documents("shot.png")));
}

TEST_F(ScreenshotTest, AnEmptyWindowOrNoRenderSideFailsTheCapture)
{
    LogCapture log;
    // A width of 0 leaves nothing to read. This request and the later one without services end in
    // the same message, hence the count of 2.
    m_RenderSide.window = Rectf(0, 0, 0, 320);
    QueueScreenshot("empty.png", 0);
    UpdateCaptureScreenshot();
    InstallRenderSide(nullptr);
    QueueScreenshot("none.png", 0);
    UpdateCaptureScreenshot();
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 2);
    EXPECT_FALSE(IsScreenshotQueued());
}

TEST_F(ScreenshotTest, NothingQueuedDoesNothing)
{
    LogCapture log;
    UpdateCaptureScreenshot();
    EXPECT_EQ(m_Device.reads, 0);
    EXPECT_TRUE(log.Messages().empty());
}

// ---- Super-size capture ----------------------------------------------------------------------------
TEST_F(ScreenshotTest, SuperSizeTwoOf480x320Writes960x640)
{
    QueueScreenshot("big.png", 2);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();

    // A factor of 2 gives two by two tiles, each with its own camera render, GUI repaint and
    // device read.
    EXPECT_EQ(m_Device.reads, 4);
    EXPECT_EQ(m_RenderSide.renders, 4);
    EXPECT_EQ(m_RenderSide.repaints, 4);
    DecodedPNG png;
    ASSERT_TRUE(ReadPNG(Documents("big.png"), png));
    EXPECT_EQ(png.width, 960u);
    EXPECT_EQ(png.height, 640u);
    // Blue holds the tile: row 0 first, columns inside it.
    EXPECT_EQ(png.PixelFromBottom(0, 0)[2], 0);
    // Neighbouring result pixels come from different tiles. Pixel (1, 0) belongs to tile column 1
    // of row 0, which is read 1, and (0, 1) opens tile row 1, which is read 2.
    EXPECT_EQ(png.PixelFromBottom(1, 0)[2], 1);
    EXPECT_EQ(png.PixelFromBottom(0, 1)[2], 2);
    EXPECT_EQ(png.PixelFromBottom(1, 1)[2], 3);
}

TEST_F(ScreenshotTest, EveryTilePixelLandsInterleaved)
{
    // An odd factor and a window that is not square would expose swapped axes, and the small
    // window keeps positions within a byte.
    const int S = 3;
    m_RenderSide.window = Rectf(0, 0, 5, 4);
    QueueScreenshot("woven.png", S);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();

    DecodedPNG png;
    ASSERT_TRUE(ReadPNG(Documents("woven.png"), png));
    ASSERT_EQ(png.width, 15u);
    ASSERT_EQ(png.height, 12u);
    for (unsigned row = 0; row < png.height; ++row)
        for (unsigned column = 0; column < png.width; ++column)
        {
            const std::uint8_t* pixel = png.PixelFromBottom(column, row);
            ASSERT_EQ(pixel[0], column / S) << column << "," << row;
            ASSERT_EQ(pixel[1], row / S) << column << "," << row;
            // Pixel (7, 4) comes from window pixel (2, 1), since 7 / 3 = 2 and 4 / 3 = 1. Its tile
            // is column 1 of row 1, so blue is 1 * 3 + 1 = 4.
            ASSERT_EQ(pixel[2], (row % S) * S + column % S) << column << "," << row;
        }
}

TEST_F(ScreenshotTest, CamerasAreShiftedPerTileAndRestoredAfterwards)
{
    FakeCamera perspective(false, Rectf(0, 0, 480, 320));
    FakeCamera orthographic(true, Rectf(0, 0, 200, 100));
    perspective.viewport = Rectf(0.1f, 0.2f, 0.5f, 0.5f);
    orthographic.SetProjectionMatrix(Matrix4x4f()); // a custom projection before the capture
    m_RenderSide.cameraOrder = {10, 12, 14};       // 14 no longer resolves
    m_RenderSide.cameras = {{10, &perspective}, {12, &orthographic}};

    QueueScreenshot("shifted.png", 2);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();

    ASSERT_EQ(perspective.rendered.size(), 4u);
    ASSERT_EQ(orthographic.rendered.size(), 4u);
    // Offsets in window pixels, tile index / 2 - 0.5 on each axis, in the order the tiles are
    // read.
    const float offsets[4][2] = {{-0.5f, -0.5f}, {0.0f, -0.5f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
    for (int tile = 0; tile < 4; ++tile)
    {
        SCOPED_TRACE(tile);
        const float dx = offsets[tile][0], dy = offsets[tile][1];
        const Matrix4x4f& p = perspective.rendered[tile];
        // Elements 8 and 9 are multiplied by depth, so the shift stays constant on screen after
        // the perspective divide. One pixel of 480 spans 2 / 480 = 1 / 240 of the clip range, so
        // an offset of -0.5 adds about -0.0021.
        EXPECT_FLOAT_EQ(p[8], perspective.implicitProjection[8] + dx / 240.0f);
        EXPECT_FLOAT_EQ(p[9], perspective.implicitProjection[9] + dy / 160.0f);
        EXPECT_FLOAT_EQ(p[12], perspective.implicitProjection[12]);
        const Matrix4x4f& o = orthographic.rendered[tile];
        // An orthographic projection has no such divide, so the shift goes into the translation
        // elements with the opposite sign. For a 200 pixel viewport the step is 1 / 100, and -0.5
        // adds 0.005.
        EXPECT_FLOAT_EQ(o[12], orthographic.implicitProjection[12] - dx / 100.0f);
        EXPECT_FLOAT_EQ(o[13], orthographic.implicitProjection[13] - dy / 50.0f);
        EXPECT_FLOAT_EQ(o[8], orthographic.implicitProjection[8]);
    }
    EXPECT_TRUE(perspective.implicit);
    // The custom matrix set before the capture does not come back: the tiles are built on the
    // implicit projection and the camera is left on it.
    EXPECT_TRUE(orthographic.implicit);
    EXPECT_EQ(perspective.viewport, Rectf(0.1f, 0.2f, 0.5f, 0.5f));
}

TEST_F(ScreenshotTest, TexturesAreSharpenedWhileRenderingAndGivenTheirBiasBack)
{
    FakeTexture mipmapped(0.25f, true);
    FakeTexture flat(0.5f, false);
    m_RenderSide.textures = {{20, &mipmapped}, {22, &flat}};

    QueueScreenshot("sharp.png", 4);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();

    EXPECT_FLOAT_EQ(m_RenderSide.biasWhileRendering[20], 0.25f - 3.0f); // 1 + log2(4)
    // A texture without mip levels keeps its bias during rendering, while the mipmapped one drops
    // from 0.25 to -2.75.
    EXPECT_FLOAT_EQ(m_RenderSide.biasWhileRendering[22], 0.5f);
    EXPECT_EQ(m_RenderSide.anisoWhileRendering, 16);
    EXPECT_FLOAT_EQ(mipmapped.mipBias, 0.25f);
    EXPECT_FLOAT_EQ(flat.mipBias, 0.5f);
    // The restored bias must also have been applied, not just stored, so the last applied value is
    // checked too.
    ASSERT_FALSE(mipmapped.applied.empty());
    EXPECT_FLOAT_EQ(mipmapped.applied.back(), 0.25f);
    EXPECT_EQ(m_RenderSide.anisoMin, 1);
    EXPECT_EQ(m_RenderSide.anisoMax, 4);
}

TEST_F(ScreenshotTest, AFailedTileReadFailsTheSuperSizeCaptureAndStillRestores)
{
    FakeCamera camera(false, Rectf(0, 0, 480, 320));
    FakeTexture texture(0.0f, true);
    m_RenderSide.cameraOrder = {10};
    m_RenderSide.cameras = {{10, &camera}};
    m_RenderSide.textures = {{20, &texture}};
    // Read 2 is the third tile, column 0 of tile row 1, so the capture breaks off halfway with
    // cameras and textures still changed.
    m_Device.failingRead = 2;

    LogCapture log;
    QueueScreenshot("broken.png", 2);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();

    EXPECT_EQ(log.Count("Failed to capture screen shot"), 1);
    EXPECT_EQ(m_Device.reads, 3); // no rendering after the failed tile
    EXPECT_FALSE(IsScreenshotQueued());
    EXPECT_FALSE(IsFileCreated(Documents("broken.png")));
    EXPECT_TRUE(camera.implicit);
    EXPECT_FLOAT_EQ(texture.mipBias, 0.0f);
    EXPECT_EQ(m_RenderSide.anisoMax, 4);
}

// A result position is the window position times the factor plus the tile index: 3 * 2 + 1 = 7 and
// 5 * 2 + 0 = 10. With factor 16 the last tile of window pixel 0 lands on 15, just before pixel 1
// starts at 16.
TEST(SuperSizeResultPixel, TileOffsetsInterleave)
{
    int column, row;
    SuperSizeResultPixel(3, 5, 1, 0, 2, column, row);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 10);
    SuperSizeResultPixel(0, 0, 15, 15, 16, column, row);
    EXPECT_EQ(column, 15);
    EXPECT_EQ(row, 15);
}

// ---- The writer --------------------------------------------------------------------------------------
TEST_F(ScreenshotTest, CapturesInConsecutiveFramesWriteTwoFiles)
{
    // There is no wait between the two captures, so the first file may still be in progress when
    // the second read happens. Blue values of 0 and 1 show that each file kept its own pixels.
    QueueScreenshot("one.png", 0);
    UpdateCaptureScreenshot();
    QueueScreenshot("two.png", 0);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    DecodedPNG one, two;
    ASSERT_TRUE(ReadPNG(Documents("one.png"), one));
    ASSERT_TRUE(ReadPNG(Documents("two.png"), two));
    EXPECT_EQ(one.PixelFromBottom(0, 0)[2], 0);
    EXPECT_EQ(two.PixelFromBottom(0, 0)[2], 1);
}

TEST_F(ScreenshotTest, AMissingSubfolderFailsTheStore)
{
    // The capture does not create folders. The pixels are read successfully, so the store message
    // appears and the capture message does not.
    LogCapture log;
    QueueScreenshot("missing/shot.png", 0);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_EQ(log.Count("Failed to store screen shot"), 1);
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 0);
}

TEST_F(ScreenshotTest, ANameWithFoldersLandsInTheMatchingSubfolder)
{
    ASSERT_TRUE(CreateDirectoryTree(Documents("sub")));
    QueueScreenshot("sub/shot.png", 0);
    UpdateCaptureScreenshot();
    WaitForScreenshotWriter();
    EXPECT_TRUE(IsFileCreated(Documents("sub/shot.png")));
}
