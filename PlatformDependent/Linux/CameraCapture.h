#pragma once
// Camera capture for a camera texture: MyAVController runs a capture
// session on one device at the preset nearest the width asked for, and
// copies each frame (on the kit's "cameraQueue" thread) bottom-up into the
// destination the texture sets. The destination is a locked double buffer:
// the capture thread fills one half while the main thread reads the other,
// and a filled half is handed over under the lock. The camera texture that
// would own the buffer and read it is not built in this system.
//
// Sections: presets; the row copy; the double buffer; the controller.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "PlatformDependent/Linux/CaptureKit.h"

// ---- Presets ---------------------------------------------------------------------------------------
struct CapturePresetRow
{
    const char* preset;
    int width;
    int height;
};
enum : int { kCapturePresetCount = 4 };
// Tried in this order.
extern const CapturePresetRow kCapturePresets[kCapturePresetCount];

// The row of the preset taken for a requested width: among the presets the
// platform has and the session accepts, in order, each one strictly nearer
// in width than the one taken so far; -1 when none is accepted.
int ChooseCapturePreset(CaptureKit& kit, CaptureSession& session, int requestedWidth);

// ---- The row copy ------------------------------------------------------------------------------------
// Destination row i (destinationStride bytes apart) gets source row
// sourceHeight - 1 - i: the last source row first. As many rows as both
// have, and of each at most a destination row's bytes, so a source row
// longer than a destination row never runs into the next one.
void CopyRowsBottomUp(const std::uint8_t* source, int sourceHeight, std::size_t sourceBytesPerRow,
                      std::uint8_t* destination, int destinationHeight, std::size_t destinationStride);

// ---- The double buffer -------------------------------------------------------------------------------
// Two halves, each height rows of (width + 1) x 4 bytes. Only the capture
// thread touches the back half; the front half is read under the lock, and
// the swap takes the lock, so a reader never sees a half being written.
class CameraFrameBuffer
{
public:
    // Sizes below 0 count as 0.
    CameraFrameBuffer(int width, int height);
    CameraFrameBuffer(const CameraFrameBuffer&) = delete;
    CameraFrameBuffer& operator=(const CameraFrameBuffer&) = delete;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    std::size_t GetStride() const { return (static_cast<std::size_t>(m_Width) + 1) * 4; }

    // -- The capture thread.
    std::uint8_t* GetBackBuffer() { return m_Halves[1 - m_Front].data(); }
    // The back half, now written, becomes the front one.
    void PublishBack();

    // -- The main thread. The latest published half, read under the lock;
    // false (read not called) before the first one.
    bool ReadFront(const std::function<void(const std::uint8_t* pixels)>& read) const;

private:
    int m_Width;
    int m_Height;
    std::vector<std::uint8_t> m_Halves[2];
    int m_Front = 0;
    bool m_Published = false;
    mutable std::mutex m_Lock;
};

// ---- The controller ------------------------------------------------------------------------------------
class MyAVController : public CaptureVideoDataOutputDelegate
{
public:
    MyAVController() = default;
    // The session goes first, so no frame arrives during the rest.
    ~MyAVController() override;
    MyAVController(const MyAVController&) = delete;
    MyAVController& operator=(const MyAVController&) = delete;

    // A session on the device at that index (none when there is no such
    // device) with a BGRA output at most fps frames a second, at the preset
    // nearest the width; the session's default preset when none is accepted.
    void InitCapture(int deviceIndex, int width, int height, int fps);
    void Start();
    void Pause();
    // Stopped and released.
    void Stop();

    // On "cameraQueue": the frame's size recorded and, with a destination,
    // its rows copied bottom-up into the destination's back half, which then
    // becomes its front; a frame is then marked written.
    void CaptureOutputDidOutputSampleBuffer(const CapturePixelBuffer& frame) override;

    CaptureSession* GetCaptureSession() const { return m_CaptureSession.get(); }
    void SetCaptureSession(std::unique_ptr<CaptureSession> session);

    // Not owned (null: none). Returns once no frame copies into the previous
    // one, so the camera texture may free it then.
    void SetImageBuffer(CameraFrameBuffer* buffer);
    bool IsFrontFacing() const { return m_IsFrontFacing; }
    // The last frame's size, and whether a frame was written since the
    // reader last cleared the flag.
    int GetWidth() const { return m_Width.load(); }
    int GetHeight() const { return m_Height.load(); }
    bool IsUpdated() const { return m_IsUpdated.load(); }
    void SetUpdated(bool updated) { m_IsUpdated.store(updated); }

    static constexpr const char* kQueueName = "cameraQueue";

private:
    std::unique_ptr<CaptureSession> m_CaptureSession;
    // Held while a frame is copied and while the destination changes.
    std::mutex m_FrameLock;
    CameraFrameBuffer* m_ImageBuffer = nullptr;
    std::atomic<bool> m_IsUpdated{false};
    bool m_IsFrontFacing = false;
    std::atomic<int> m_Width{0};
    std::atomic<int> m_Height{0};
};
