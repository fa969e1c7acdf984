// The camera capture over a recording capture kit: the preset nearest the
// requested width, the device's facing and the output it is given, frames
// copied bottom-up at (width + 1) x 4 strides (and never past a destination
// row when the source's rows are longer), frames arriving on the kit's
// queue thread while the main thread reads the double buffer, and the
// absent kit Linux has.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <set>
#include <thread>

#include "PlatformDependent/Linux/CameraCapture.h"

namespace
{
// ---- The recording kit ------------------------------------------------------------------------------
// Frames are made by the test: each is width x height pixels, every byte the
// frame's number, rows bytesPerRow apart.
struct FrameSource
{
    int width = 4;
    int height = 3;
    // Equals 4 pixels of 4 bytes, so the default rows carry no padding; a test raises it to
    // imitate padded rows.
    std::size_t bytesPerRow = 16;
    int frames = 0; // delivered by StartRunning's thread; 0: none
};

// Stands in for a platform session: it records what the controller configures and plays the
// output's queue with one thread of its own. The recorded vectors have no lock, so they belong to
// the test's thread; the queue thread shares only the atomics and the unchanging source.
class RecordingSession : public CaptureSession
{
public:
    RecordingSession(const std::set<std::string>& accepted, const FrameSource& source)
        : m_Accepted(accepted), m_Source(source)
    {
    }
    // The thread has to be joined before the members go, since destroying a joinable std::thread
    // terminates the process.
    ~RecordingSession() override { StopRunning(); }

    void AddInput(const CaptureDevice& device) override { inputs.push_back(device.uniqueID); }
    void AddOutput(const CaptureVideoDataOutput& added) override { outputs.push_back(added); }
    bool CanSetSessionPreset(const std::string& preset) override { return m_Accepted.count(preset) != 0; }
    void SetSessionPreset(const std::string& preset) override { presetsSet.push_back(preset); }
    // Reports the most recent preset, or "default" as long as none has been set.
    std::string GetSessionPreset() override { return presetsSet.empty() ? "default" : presetsSet.back(); }

    // The output's queue: a thread delivering the source's frames, each
    // filled with its number, until they are done or the session stops.
    void StartRunning() override
    {
        // Counts every call, including those that launch no thread.
        ++starts;
        // A thread that has delivered its frames stays joinable until it is joined, so a second
        // start without a stop does nothing. Assigning over a joinable thread would terminate the
        // process, and without an output there is no delegate to call.
        if (m_Queue.joinable() || outputs.empty() || m_Source.frames == 0)
            return;
        m_Stop = false;
        // Read here, on the caller's thread, so the queue thread never touches the outputs vector.
        // The delegate must stay alive until the thread is joined.
        CaptureVideoDataOutputDelegate* delegate = outputs.back().delegate;
        m_Queue = std::thread([this, delegate]() {
            std::vector<std::uint8_t> pixels(m_Source.bytesPerRow * m_Source.height);
            for (int frame = 1; frame <= m_Source.frames && !m_Stop; ++frame)
            {
                // One vector serves all frames, so the delegate has to copy the pixels before it
                // returns; the next round overwrites them.
                std::fill(pixels.begin(), pixels.end(), static_cast<std::uint8_t>(frame));
                CapturePixelBuffer buffer;
                buffer.baseAddress = pixels.data();
                buffer.width = m_Source.width;
                buffer.height = m_Source.height;
                buffer.bytesPerRow = m_Source.bytesPerRow;
                delegate->CaptureOutputDidOutputSampleBuffer(buffer);
                // Raised after the delegate returns, so a count of n means that n frames have been
                // handled completely.
                delivered.fetch_add(1);
            }
        });
    }
    void StopRunning() override
    {
        // The flag is set before the join, so the thread ends after the frame in hand instead of
        // delivering the rest. Once this returns, no further delegate call can come from the
        // thread.
        m_Stop = true;
        if (m_Queue.joinable())
            m_Queue.join();
    }
    // Joins without raising the stop flag, so every remaining frame is still delivered. A later
    // StopRunning then finds nothing to join.
    void WaitUntilDone()
    {
        if (m_Queue.joinable())
            m_Queue.join();
    }

    std::vector<std::string> inputs;
    std::vector<CaptureVideoDataOutput> outputs;
    std::vector<std::string> presetsSet;
    int starts = 0;
    std::atomic<int> delivered{0};

private:
    // The accepted presets and the source are copies, so changing the kit after CreateSession does
    // not affect a session that already exists.
    std::set<std::string> m_Accepted;
    FrameSource m_Source;
    std::atomic<bool> m_Stop{false};
    std::thread m_Queue;
};

// Keeps two separate preset sets: constants holds those the platform knows, accepted those a
// session agrees to. A test can therefore remove a preset at either stage.
class RecordingCaptureKit : public CaptureKit
{
public:
    RecordingCaptureKit()
    {
        for (const CapturePresetRow& row : kCapturePresets)
        {
            constants.insert(row.preset);
            accepted.insert(row.preset);
        }
    }
    int GetVideoDeviceCount() override { return static_cast<int>(devices.size()); }
    bool GetVideoDevice(int index, CaptureDevice& device) override
    {
        // An index out of range returns false and leaves the device argument untouched.
        if (index < 0 || index >= GetVideoDeviceCount())
            return false;
        device = devices[index];
        return true;
    }
    bool HasSessionPreset(const std::string& preset) override { return constants.count(preset) != 0; }
    std::unique_ptr<CaptureSession> CreateSession() override
    {
        RecordingSession* session = new RecordingSession(accepted, source);
        // The caller owns the session; this pointer only observes the newest one and dangles once
        // the owner has released it.
        lastSession = session;
        return std::unique_ptr<CaptureSession>(session);
    }

    std::vector<CaptureDevice> devices = {{"back", kCaptureDevicePositionBack}, {"front", kCaptureDevicePositionFront}};
    std::set<std::string> constants;
    std::set<std::string> accepted;
    FrameSource source;
    RecordingSession* lastSession = nullptr;
};

class CameraCapture : public ::testing::Test
{
protected:
    void SetUp() override { SetCaptureKit(&kit); }
    // Uninstalls the kit while the fixture's member still exists. It also lets the absent-kit test
    // at the end find no kit installed.
    void TearDown() override { SetCaptureKit(nullptr); }
    RecordingCaptureKit kit;
};

// ---- Presets and devices --------------------------------------------------------------------------------
TEST_F(CameraCapture, TheNearestPresetByWidthAmongThoseThePlatformAndSessionHave)
{
    struct Case
    {
        const char* what;
        int width;
        std::set<std::string> missingConstants;
        std::set<std::string> refused;
        const char* preset; // null: the session's default
    };
    // For a width of 1000, the 1280 preset is 280 away and the 640 preset 360, so 1280 wins until
    // it is missing or refused. Equal distances keep the earlier table row. The most negative int
    // is included because subtracting it from a preset width in plain int arithmetic would
    // overflow.
    const Case cases[] = {
        {"500 among all", 500, {}, {}, kCaptureSessionPresetMedium},
        {"1000 among all (280 against 360)", 1000, {}, {}, kCaptureSessionPreset1280x720},
        {"0 among all", 0, {}, {}, kCaptureSessionPresetLow},
        {"a tie keeps the first", 336, {}, {}, kCaptureSessionPresetLow},
        {"1000 without the 1280 constant", 1000, {kCaptureSessionPreset1280x720}, {}, kCaptureSessionPreset640x480},
        {"1000, 1280 refused", 1000, {}, {kCaptureSessionPreset1280x720}, kCaptureSessionPreset640x480},
        {"nothing accepted", 640, {}, {"low", "medium", "640x480", "1280x720"}, nullptr},
        {"a negative width", -2147483647 - 1, {}, {}, kCaptureSessionPresetLow},
    };
    for (const Case& c : cases)
    {
        RecordingCaptureKit caseKit;
        for (const std::string& missing : c.missingConstants)
            caseKit.constants.erase(missing);
        for (const std::string& refused : c.refused)
            caseKit.accepted.erase(refused);
        // Replaces the fixture's kit for this case. The controller is declared after caseKit, so
        // it is destroyed first, while its kit still exists.
        SetCaptureKit(&caseKit);
        MyAVController controller;
        controller.InitCapture(0, c.width, 0, 30);
        ASSERT_NE(caseKit.lastSession, nullptr) << c.what;
        if (c.preset == nullptr)
            EXPECT_TRUE(caseKit.lastSession->presetsSet.empty()) << c.what;
        else
            EXPECT_EQ(caseKit.lastSession->presetsSet, std::vector<std::string>{c.preset}) << c.what;
    }
}

TEST_F(CameraCapture, TheDevicesFacingAndTheOutputTheSessionGets)
{
    MyAVController controller;
    controller.InitCapture(0, 640, 480, 24);
    EXPECT_FALSE(controller.IsFrontFacing()) << "a back camera";
    // Refers to the session of the first InitCapture only. Each later call creates another one, so
    // the checks after that go through kit.lastSession again.
    RecordingSession& session = *kit.lastSession;
    EXPECT_EQ(session.inputs, std::vector<std::string>{"back"});
    ASSERT_EQ(session.outputs.size(), 1u);
    const CaptureVideoDataOutput& output = session.outputs[0];
    EXPECT_TRUE(output.alwaysDiscardsLateVideoFrames);
    EXPECT_EQ(output.minFrameDurationValue, 1);
    // The requested 24 frames per second become a minimum frame duration of 1/24 second, given as
    // value and timescale.
    EXPECT_EQ(output.minFrameDurationTimescale, 24);
    EXPECT_EQ(output.queueName, "cameraQueue");
    EXPECT_EQ(output.pixelFormat, 0x42475241u) << "'BGRA'";
    EXPECT_EQ(output.delegate, &controller);
    EXPECT_EQ(controller.GetCaptureSession(), &session);

    controller.InitCapture(1, 640, 480, 24);
    EXPECT_TRUE(controller.IsFrontFacing());
    // The kit lists two devices, so index 7 finds none: no input is added, and the front-facing
    // result of the previous call must not linger.
    controller.InitCapture(7, 640, 480, 24);
    EXPECT_FALSE(controller.IsFrontFacing()) << "no device at that index";
    EXPECT_TRUE(kit.lastSession->inputs.empty());
    EXPECT_EQ(kit.lastSession->outputs.size(), 1u) << "the output is there without an input";
}

// ---- Frames ---------------------------------------------------------------------------------------------
TEST_F(CameraCapture, RowsLandBottomUpAtWidthPlusOneTimesFourStrides)
{
    // A 3 x 2 source frame whose rows are 12 bytes: row r, byte b holds 16 r + b.
    const int width = 3, height = 2;
    std::vector<std::uint8_t> source(12 * height);
    for (int row = 0; row < height; ++row)
        for (int byte = 0; byte < 12; ++byte)
            source[row * 12 + byte] = static_cast<std::uint8_t>(16 * row + byte);
    CameraFrameBuffer buffer(width, height);
    // (3 + 1) x 4 gives 16 bytes, four more than a source row of 12.
    ASSERT_EQ(buffer.GetStride(), 16u);
    MyAVController controller;
    controller.SetImageBuffer(&buffer);
    EXPECT_FALSE(buffer.ReadFront([](const std::uint8_t*) {})) << "nothing before the first frame";
    CapturePixelBuffer frame{source.data(), width, height, 12};
    // Calls the delegate directly on the test's thread, so neither a session nor InitCapture is
    // needed.
    controller.CaptureOutputDidOutputSampleBuffer(frame);
    EXPECT_TRUE(controller.IsUpdated());
    EXPECT_EQ(controller.GetWidth(), 3);
    EXPECT_EQ(controller.GetHeight(), 2);
    std::vector<std::uint8_t> read;
    ASSERT_TRUE(buffer.ReadFront([&](const std::uint8_t* pixels) { read.assign(pixels, pixels + 32); }));
    for (int row = 0; row < height; ++row)
    {
        // Row 0 read back must be source row 1, so its byte b is 16 x (2 - 1 - 0) + b = 16 + b.
        for (int byte = 0; byte < 12; ++byte)
            EXPECT_EQ(read[row * 16 + byte], 16 * (height - 1 - row) + byte) << "row " << row << " byte " << byte;
        for (int byte = 12; byte < 16; ++byte)
            EXPECT_EQ(read[row * 16 + byte], 0) << "the stride's spare pixel of row " << row;
    }
    controller.SetImageBuffer(nullptr);
}

// The platform may pad a row past (width + 1) x 4 bytes: each copy stops at
// the destination row, so nothing is written past the buffer's last row.
TEST_F(CameraCapture, ARowLongerThanTheDestinationsIsCutAtItsEnd)
{
    const int height = 3;
    // The destination stride is 12 bytes against source rows of 64. An uncut copy into the last
    // row, at offset 24, would end at 88: past the 36 bytes of image but inside the 100 allocated,
    // so the guard bytes reveal it.
    const std::size_t stride = (2 + 1) * 4, sourceBytesPerRow = 64, guard = 64;
    std::vector<std::uint8_t> source(sourceBytesPerRow * height);
    for (int row = 0; row < height; ++row)
        std::fill(source.begin() + row * sourceBytesPerRow, source.begin() + (row + 1) * sourceBytesPerRow,
                  static_cast<std::uint8_t>(row + 1));
    std::vector<std::uint8_t> destination(stride * height + guard, 0xEE);
    CopyRowsBottomUp(source.data(), height, sourceBytesPerRow, destination.data(), height, stride);
    for (int row = 0; row < height; ++row)
        for (std::size_t byte = 0; byte < stride; ++byte)
            ASSERT_EQ(destination[row * stride + byte], height - row) << "row " << row << " byte " << byte;
    for (std::size_t byte = stride * height; byte < destination.size(); ++byte)
        ASSERT_EQ(destination[byte], 0xEE) << "written past the last row at " << byte;

    // A taller source than the destination: only the destination's rows, from the bottom.
    std::vector<std::uint8_t> small(stride * 2 + guard, 0xEE);
    CopyRowsBottomUp(source.data(), height, sourceBytesPerRow, small.data(), 2, stride);
    EXPECT_EQ(small[0], 3);
    EXPECT_EQ(small[stride], 2);
    EXPECT_EQ(small[stride * 2], 0xEE);
}

// The kit's queue writes frames while the main thread reads: every half
// read is one whole frame (all its bytes the frame's number), later frames
// never read as earlier ones, and the thread sanitizer sees no race.
TEST_F(CameraCapture, FramesFromTheQueueThreadWhileTheMainThreadReads)
{
    // Set before InitCapture, because the session takes its own copy of the source when it is
    // created.
    kit.source.width = 64;
    kit.source.height = 48;
    kit.source.bytesPerRow = 64 * 4 + 32;
    // Stays below 256, so each frame's number fits in the byte that fills it and the order check
    // meets no wraparound.
    kit.source.frames = 250;
    // Declared before the controller so that it outlives it; the queue thread writes into this
    // buffer through the controller.
    CameraFrameBuffer buffer(64, 48);
    MyAVController controller;
    controller.InitCapture(0, 640, 480, 30);
    controller.SetImageBuffer(&buffer);
    controller.Start();
    RecordingSession& session = *kit.lastSession;
    int lastSeen = 0, reads = 0;
    bool whole = true, ordered = true;
    // Covers the whole 260-byte stride, including the spare pixel. Source rows are 288 bytes and
    // filled to their end, so the spare pixel carries the frame's number too.
    const std::size_t rowBytes = 64 * 4 + 4;
    // The second condition forces at least one read even if the queue has delivered all its frames
    // before the loop begins.
    while (session.delivered.load() < kit.source.frames || reads == 0)
    {
        buffer.ReadFront([&](const std::uint8_t* pixels) {
            const int frame = pixels[0];
            for (int row = 0; row < 48; ++row)
                for (std::size_t byte = 0; byte < rowBytes; ++byte)
                    whole = whole && pixels[row * buffer.GetStride() + byte] == frame;
            // Equality is allowed, since the reader may see the same frame several times before a
            // new one arrives.
            ordered = ordered && frame >= lastSeen;
            lastSeen = frame;
            ++reads;
        });
        // The results are ignored; the calls make the main thread read the controller's state
        // while the queue thread updates it, so a race would show.
        controller.IsUpdated();
        controller.GetWidth();
    }
    session.WaitUntilDone();
    EXPECT_TRUE(whole) << "a half was read while it was written";
    EXPECT_TRUE(ordered);
    EXPECT_GT(reads, 0);
    // The queue thread has been joined, so the front half must now hold the last frame, number
    // 250.
    ASSERT_TRUE(buffer.ReadFront([&](const std::uint8_t* pixels) { EXPECT_EQ(pixels[0], 250); }));
    controller.Stop();
    EXPECT_EQ(controller.GetCaptureSession(), nullptr);
}

// ---- The absent kit ----------------------------------------------------------------------------------------
TEST(CameraCaptureOnLinux, NoDeviceNoPresetAndNoFrame)
{
    // This is a plain TEST without the fixture, so nothing installs the recording kit.
    ASSERT_FALSE(IsCaptureKitInstalled());
    // A kit can be obtained even when none is installed; it answers with zero devices and refuses
    // each preset, so callers need no null check.
    CaptureKit& kit = GetCaptureKit();
    EXPECT_EQ(kit.GetVideoDeviceCount(), 0);
    CaptureDevice device;
    EXPECT_FALSE(kit.GetVideoDevice(0, device));
    for (const CapturePresetRow& row : kCapturePresets)
        EXPECT_FALSE(kit.HasSessionPreset(row.preset)) << row.preset;
    CameraFrameBuffer buffer(480, 360);
    MyAVController controller;
    // Runs the full sequence from InitCapture to Stop, which must go through without a device and
    // leave the buffer with no frame to read.
    controller.InitCapture(0, 480, 360, 30);
    controller.SetImageBuffer(&buffer);
    controller.Start();
    EXPECT_FALSE(controller.IsFrontFacing());
    EXPECT_FALSE(controller.IsUpdated());
    EXPECT_FALSE(buffer.ReadFront([](const std::uint8_t*) {}));
    controller.Pause();
    controller.Stop();
}
} // namespace
