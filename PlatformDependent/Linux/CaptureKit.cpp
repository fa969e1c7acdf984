/*
 * Defines the preset names and keeps the installed capture kit in one file-local slot behind the
 * three installer functions.
 */
#include "PlatformDependent/Linux/CaptureKit.h"

#include "Runtime/Utilities/ServiceSlot.h"

const char kCaptureSessionPresetLow[] = "low";
const char kCaptureSessionPresetMedium[] = "medium";
const char kCaptureSessionPreset640x480[] = "640x480";
const char kCaptureSessionPreset1280x720[] = "1280x720";

namespace
{
ServiceSlot<CaptureKit, NullCaptureKit> gCaptureKit;
}

// Not null, so InitCapture keeps the session and Start and Stop run without effect.
std::unique_ptr<CaptureSession> NullCaptureKit::CreateSession()
{
    return std::unique_ptr<CaptureSession>(new NullCaptureSession());
}

void SetCaptureKit(CaptureKit* kit) { gCaptureKit.Set(kit); }
CaptureKit& GetCaptureKit() { return gCaptureKit.Get(); }
bool IsCaptureKitInstalled() { return gCaptureKit.IsInstalled(); }
