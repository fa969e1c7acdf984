#pragma once
// CaptureKit: the platform's capture framework as the camera capture
// (CameraCapture.h) calls it: the video capture devices and where they face,
// which session presets the platform has, and capture sessions that take a
// device's input and a video data output whose delegate gets each frame on
// the output's own serial queue (a thread of the kit's).
//
// Linux has no capture device: the NullCaptureKit lists none, has no preset,
// and its sessions never deliver a frame.
//
// Sections: devices and presets; frames and outputs; the session; the
// interface; the absent kit; the installer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// ---- Devices and presets -------------------------------------------------------------------------
enum : int
{
    kCaptureDevicePositionUnspecified = 0,
    kCaptureDevicePositionBack = 1,
    kCaptureDevicePositionFront = 2,
};

struct CaptureDevice
{
    std::string uniqueID;
    int position = kCaptureDevicePositionUnspecified;
};

extern const char kCaptureSessionPresetLow[];
extern const char kCaptureSessionPresetMedium[];
extern const char kCaptureSessionPreset640x480[];
extern const char kCaptureSessionPreset1280x720[];

// ---- Frames and outputs ------------------------------------------------------------------------------
// One frame's pixel buffer, locked while the delegate holds it: rows from the
// top, each bytesPerRow bytes apart (at least width x 4 for 32-bit pixels).
struct CapturePixelBuffer
{
    const std::uint8_t* baseAddress = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;
};

class CaptureVideoDataOutputDelegate
{
public:
    virtual ~CaptureVideoDataOutputDelegate() = default;
    // On the output's queue.
    virtual void CaptureOutputDidOutputSampleBuffer(const CapturePixelBuffer& frame) = 0;
};

// 'BGRA': 32-bit pixels, blue first.
enum : std::uint32_t { kCapturePixelFormat32BGRA = 0x42475241u };

struct CaptureVideoDataOutput
{
    bool alwaysDiscardsLateVideoFrames = false;
    // The shortest time between frames: value / timescale seconds.
    std::int64_t minFrameDurationValue = 0;
    std::int32_t minFrameDurationTimescale = 0;
    std::string queueName;
    std::uint32_t pixelFormat = 0;
    CaptureVideoDataOutputDelegate* delegate = nullptr;
};

// ---- The session -----------------------------------------------------------------------------------
class CaptureSession
{
public:
    // Delivers no frame once it is gone.
    virtual ~CaptureSession() = default;
    // An input the session refuses is left out.
    virtual void AddInput(const CaptureDevice& device) = 0;
    virtual void AddOutput(const CaptureVideoDataOutput& output) = 0;
    virtual bool CanSetSessionPreset(const std::string& preset) = 0;
    virtual void SetSessionPreset(const std::string& preset) = 0;
    virtual std::string GetSessionPreset() = 0;
    virtual void StartRunning() = 0;
    // No frame is delivered once it returns.
    virtual void StopRunning() = 0;
};

// ---- The interface -----------------------------------------------------------------------------------
class CaptureKit
{
public:
    virtual ~CaptureKit() = default;
    virtual int GetVideoDeviceCount() = 0;
    // False for an index with no device.
    virtual bool GetVideoDevice(int index, CaptureDevice& device) = 0;
    // False when the platform lacks that preset's constant.
    virtual bool HasSessionPreset(const std::string& preset) = 0;
    virtual std::unique_ptr<CaptureSession> CreateSession() = 0;
};

// ---- The absent kit ------------------------------------------------------------------------------------
class NullCaptureSession : public CaptureSession
{
public:
    void AddInput(const CaptureDevice&) override {}
    void AddOutput(const CaptureVideoDataOutput&) override {}
    bool CanSetSessionPreset(const std::string&) override { return false; }
    void SetSessionPreset(const std::string&) override {}
    std::string GetSessionPreset() override { return std::string(); }
    void StartRunning() override {}
    void StopRunning() override {}
};

class NullCaptureKit : public CaptureKit
{
public:
    int GetVideoDeviceCount() override { return 0; }
    bool GetVideoDevice(int, CaptureDevice&) override { return false; }
    bool HasSessionPreset(const std::string&) override { return false; }
    std::unique_ptr<CaptureSession> CreateSession() override;
};

// ---- The installer -----------------------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullCaptureKit back.
void SetCaptureKit(CaptureKit* kit);
CaptureKit& GetCaptureKit();
bool IsCaptureKitInstalled();
