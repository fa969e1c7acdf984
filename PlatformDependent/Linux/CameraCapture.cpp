/*
 * Runs a capture session and carries its frames from the kit's thread to a reader. InitCapture
 * builds the session with the controller as delegate, and Start lets frames flow. Each one is
 * flipped into the back half of the CameraFrameBuffer set by SetImageBuffer, then published for
 * ReadFront. InitCapture clears the destination, so SetImageBuffer has to come after it.
 */
#include "PlatformDependent/Linux/CameraCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// ---- Presets ---------------------------------------------------------------------------------------
const CapturePresetRow kCapturePresets[kCapturePresetCount] = {
    {kCaptureSessionPresetLow, 192, 144},
    {kCaptureSessionPresetMedium, 480, 360},
    {kCaptureSessionPreset640x480, 640, 480},
    {kCaptureSessionPreset1280x720, 1280, 720},
};

int ChooseCapturePreset(CaptureKit& kit, CaptureSession& session, int requestedWidth)
{
    int taken = -1;
    long long takenDistance = 0;
    for (int row = 0; row < kCapturePresetCount; ++row)
    {
        const CapturePresetRow& preset = kCapturePresets[row];
        if (!kit.HasSessionPreset(preset.preset) || !session.CanSetSessionPreset(preset.preset))
            continue;
        const long long distance = std::llabs(static_cast<long long>(preset.width) - requestedWidth);
        // Strictly less, so a tie keeps the earlier row: for width 560, 480 and 640 are both 80
        // away and the 480 row stays.
        if (taken < 0 || distance < takenDistance)
        {
            taken = row;
            takenDistance = distance;
        }
    }
    return taken;
}

// ---- The row copy ------------------------------------------------------------------------------------
void CopyRowsBottomUp(const std::uint8_t* source, int sourceHeight, std::size_t sourceBytesPerRow,
                      std::uint8_t* destination, int destinationHeight, std::size_t destinationStride)
{
    // With 3 source rows and 2 destination rows, the destination gets source rows 2 and 1, and the
    // top one is left out. Bytes beyond rowBytes keep their old content.
    const int rows = std::min(sourceHeight, destinationHeight);
    const std::size_t rowBytes = std::min(sourceBytesPerRow, destinationStride);
    for (int row = 0; row < rows; ++row)
        std::memcpy(destination + static_cast<std::size_t>(row) * destinationStride,
                    source + static_cast<std::size_t>(sourceHeight - 1 - row) * sourceBytesPerRow, rowBytes);
}

// ---- The double buffer -------------------------------------------------------------------------------
CameraFrameBuffer::CameraFrameBuffer(int width, int height)
    : m_Width(std::max(width, 0)), m_Height(std::max(height, 0))
{
    for (std::vector<std::uint8_t>& half : m_Halves)
        half.assign(GetStride() * static_cast<std::size_t>(m_Height), 0);
}

// Flips only the index and copies no pixels. From then on GetBackBuffer returns the half that was
// in front.
void CameraFrameBuffer::PublishBack()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Front = 1 - m_Front;
    m_Published = true;
}

bool CameraFrameBuffer::ReadFront(const std::function<void(const std::uint8_t* pixels)>& read) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Published)
        return false;
    // The callback runs with m_Lock held, so it must not call ReadFront or PublishBack on this
    // buffer, nor wait for a frame copy to end, as SetImageBuffer does. The pixels may be
    // overwritten after it returns, so the pointer must not be kept.
    read(m_Halves[m_Front].data());
    return true;
}

// ---- The controller ------------------------------------------------------------------------------------
MyAVController::~MyAVController()
{
    // Members are destroyed in reverse order, and m_CaptureSession is declared first. Left to
    // that, the mutex and atomics would go while the session could still deliver a frame.
    m_CaptureSession.reset();
}

void MyAVController::InitCapture(int deviceIndex, int width, int, int fps)
{
    SetImageBuffer(nullptr);
    m_Width.store(0);
    m_Height.store(0);

    CaptureKit& kit = GetCaptureKit();
    CaptureDevice device;
    const bool hasDevice = kit.GetVideoDevice(deviceIndex, device);
    m_IsFrontFacing = hasDevice && device.position == kCaptureDevicePositionFront;

    CaptureVideoDataOutput output;
    output.alwaysDiscardsLateVideoFrames = true;
    // One frame lasts at least 1 / fps seconds, so 30 gives 1/30 s.
    output.minFrameDurationValue = 1;
    output.minFrameDurationTimescale = fps;
    output.queueName = kQueueName;
    output.pixelFormat = kCapturePixelFormat32BGRA;
    output.delegate = this;

    std::unique_ptr<CaptureSession> session = kit.CreateSession();
    if (session == nullptr)
    {
        SetCaptureSession(nullptr);
        return;
    }
    if (hasDevice)
        session->AddInput(device);
    session->AddOutput(output);
    // Chosen once the input and output are added, so the session answers for the setup it will run
    // with.
    const int preset = ChooseCapturePreset(kit, *session, width);
    if (preset >= 0)
        session->SetSessionPreset(kCapturePresets[preset].preset);
    SetCaptureSession(std::move(session));
}

void MyAVController::Start()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StartRunning();
}

void MyAVController::Pause()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StopRunning();
}

// Start and Pause do nothing after this until another session is set.
void MyAVController::Stop()
{
    Pause();
    SetCaptureSession(nullptr);
}

void MyAVController::SetCaptureSession(std::unique_ptr<CaptureSession> session)
{
    // The old session stops delivering before the new one is kept.
    m_CaptureSession.reset();
    m_CaptureSession = std::move(session);
}

void MyAVController::SetImageBuffer(CameraFrameBuffer* buffer)
{
    std::lock_guard<std::mutex> lock(m_FrameLock);
    m_ImageBuffer = buffer;
}

void MyAVController::CaptureOutputDidOutputSampleBuffer(const CapturePixelBuffer& frame)
{
    // Held through the whole copy, which is what makes SetImageBuffer wait. PublishBack takes the
    // buffer's own lock inside this one.
    std::lock_guard<std::mutex> lock(m_FrameLock);
    m_Width.store(frame.width);
    m_Height.store(frame.height);
    if (m_ImageBuffer != nullptr && frame.baseAddress != nullptr)
    {
        CameraFrameBuffer& buffer = *m_ImageBuffer;
        CopyRowsBottomUp(frame.baseAddress, frame.height, frame.bytesPerRow, buffer.GetBackBuffer(), buffer.GetHeight(),
                         buffer.GetStride());
        buffer.PublishBack();
    }
    // Set last, after the publish, and also when there was no destination to copy into.
    m_IsUpdated.store(true);
}
