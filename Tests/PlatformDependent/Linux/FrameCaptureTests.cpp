/*
 * Checks which presented frames are written as PNG files, where they go and what their pixels
 * hold. A capture is first opened on a folder with an interval and a last frame, and is then
 * handed the display once per presented frame; it counts those calls itself to number the files. A
 * stub display supplies the pixels or refuses the read-back, so no graphics device is needed.
 * Results are judged from the files on disk, the written and failed counts, and the decoded image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "PlatformDependent/Linux/FrameCapture.h"
#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Tests/TestSupport/GoldenImage.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
// A 4 x 2 surface of one colour (or of the pixels it is given); reading back
// can be made to fail.
class SolidDisplay : public GfxDisplay
{
public:
    ContextAPI CreateContext(int, int, ContextRequest) override { return kContextGLES20; }
    ContextAPI GetAPI() const override { return kContextGLES20; }
    bool MakeCurrent() override { return true; }
    void Present() override {}
    // The position is ignored and the buffer is filled even when the read is set to fail, so a
    // caller learns of the failure from the return value alone.
    bool ReadPixels(int, int, int width, int height, std::uint8_t* rgba32) override
    {
        // When pixels is not empty it must hold four bytes for each pixel asked for, 32 for the
        // whole surface.
        for (int i = 0; i < width * height; ++i)
            std::memcpy(rgba32 + 4 * i, pixels.empty() ? "\x33\x66\x99\xff" : &pixels[4 * i], 4);
        return readable;
    }
    int GetWidth() const override { return 4; }
    int GetHeight() const override { return 2; }
    std::uint32_t GetDefaultFramebuffer() const override { return 0; }
    void* LookupGLFunction(const char*) override { return nullptr; }
    void Destroy() override {}

    bool readable = true;
    // The element type is char so that both sides of the conditional in ReadPixels are char
    // pointers.
    std::vector<char> pixels;
};


bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

TEST(FrameCapture, WritesEveryNthFrameOrOnlyTheLastAndTheFirstWhenAsked)
{
    // An interval of 0 writes the last frame alone. With an interval the last frame sets no limit:
    // 7 with a last frame of 20 goes on to 21 and 28, and does not write 20. Asking for the first
    // frame adds frame 1, but does not count it twice when the interval already covers it.
    const struct
    {
        int every;
        int lastFrame;
        bool first;
        std::vector<int> written;
    } cases[] = {{10, 30, false, {10, 20, 30}}, {0, 25, false, {25}},    {7, 20, false, {7, 14, 21, 28}},
                 {10, 30, true, {1, 10, 20, 30}}, {0, 25, true, {1, 25}}, {1, 3, true, {1, 2, 3}}};
    for (const auto& c : cases)
    {
        TemporaryFolder folder;
        ASSERT_TRUE(folder.Create("frame-capture"));
        FrameCapture capture;
        std::string error;
        ASSERT_TRUE(capture.Open(folder.Path() + "/frames", c.every, c.lastFrame, error)) << error;
        capture.SetWritesFirstFrame(c.first);
        SolidDisplay display;
        // An interval of 1 would write all 30 frames, so that case stops after the three it lists.
        const int frames = c.every == 1 ? 3 : 30;
        for (int frame = 1; frame <= frames; ++frame)
            EXPECT_TRUE(capture.FramePresented(display));
        // The count together with the files found below proves that exactly the listed frames were
        // written, with no extra ones.
        EXPECT_EQ(capture.GetWrittenCount(), int(c.written.size()));
        for (int frame : c.written)
            EXPECT_TRUE(Exists(capture.PathForFrame(frame))) << capture.PathForFrame(frame);
    }
}

TEST(FrameCapture, RefusesAFolderItCannotMakeAndReportsAFailedReadBack)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("frame-capture"));
    // A regular file stands where a folder is needed. No folder can be made beneath it whatever
    // rights the user has, so the failure does not depend on who runs the test.
    const std::string file = folder.Path() + "/plain";
    FILE* handle = fopen(file.c_str(), "w");
    ASSERT_NE(handle, nullptr);
    fclose(handle);
    FrameCapture capture;
    std::string error;
    EXPECT_FALSE(capture.Open(file + "/frames", 1, -1, error));
    EXPECT_NE(error.find("capture folder"), std::string::npos);
    EXPECT_FALSE(capture.IsOpen());

    LogCapture log;
    // The same object is opened again, so a refused Open must leave it usable.
    ASSERT_TRUE(capture.Open(folder.Path(), 1, -1, error)) << error;
    SolidDisplay display;
    display.readable = false;
    EXPECT_FALSE(capture.FramePresented(display));
    EXPECT_TRUE(log.Contains("Cannot write the captured frame"));
    // A failed read-back must leave no file behind, and it is counted as failed and not as
    // written.
    EXPECT_FALSE(Exists(capture.PathForFrame(1)));
    EXPECT_EQ(capture.GetFailedCount(), 1);
    EXPECT_EQ(capture.GetWrittenCount(), 0);
}

// The framebuffer's alpha is what blending left (the demo's sky leaves 5):
// a viewer would show such a frame washed out, so the file is opaque and its
// colours are exactly the ones read back.
TEST(FrameCapture, WritesAnOpaqueFrameWithTheColoursReadBack)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("frame-capture"));
    FrameCapture capture;
    std::string error;
    ASSERT_TRUE(capture.Open(folder.Path(), 1, -1, error)) << error;
    SolidDisplay display;
    const unsigned char alphas[] = {0, 5, 128, 254, 255, 1, 77, 200};
    for (int i = 0; i < 8; ++i)
    {
        // Every pixel gets a different colour, which lets the comparison notice swapped rows or
        // columns. The largest values are 210, 255 and 49, so none wraps around.
        const unsigned char pixel[4] = {std::uint8_t(i * 30), std::uint8_t(255 - i), std::uint8_t(i * 7), alphas[i]};
        display.pixels.insert(display.pixels.end(), pixel, pixel + 4);
    }
    ASSERT_TRUE(capture.FramePresented(display));
    int width = 0, height = 0;
    const std::vector<std::uint8_t> written = DecodePNGFile(capture.PathForFrame(1), width, height);
    // 4 x 2 pixels of four bytes; the indexing below relies on it, so the test stops here if it
    // differs.
    ASSERT_EQ(written.size(), 32u);
    // Read back bottom row first; the file has the top row first.
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // Row 0 of the read-back is row 1 of the file: for x = 2, y = 0 the file offset is (4
            // + 2) * 4 = 24, against 8 in the read-back.
            const std::uint8_t* filed = &written[((1 - y) * 4 + x) * 4];
            const char* read = &display.pixels[(y * 4 + x) * 4];
            EXPECT_EQ(std::memcmp(filed, read, 3), 0) << "pixel " << x << ", " << y;
            EXPECT_EQ(filed[3], 255) << "pixel " << x << ", " << y;
        }
    }
}

// The engine's file layer resolves relative paths against the data folder; a
// capture folder given on the command line means the working folder.
TEST(FrameCapture, TakesARelativeFolderFromTheWorkingFolder)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("frame-capture"));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // The working folder belongs to the whole process. The results are therefore kept in variables
    // and asserted after the way back, since an assertion that left the test earlier would strand
    // the later tests in a temporary folder.
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    FrameCapture capture;
    std::string error;
    const bool opened = capture.Open("frames", 1, -1, error);
    SolidDisplay display;
    const bool written = opened && capture.FramePresented(display);
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(opened) << error;
    EXPECT_TRUE(written);
    // Asked for after the return to the old folder, so the path must have been made absolute when
    // the capture was opened. The frame number is padded to five digits.
    EXPECT_EQ(capture.PathForFrame(1), folder.Path() + "/frames/frame-00001.png");
    EXPECT_TRUE(Exists(folder.Path() + "/frames/frame-00001.png"));
    EXPECT_EQ(capture.GetFailedCount(), 0);
}
} // namespace
