#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
GfxDevice* gDevice = nullptr;
}

void SetGfxDevice(GfxDevice* device) { gDevice = device; }
bool IsGfxDevice() { return gDevice != nullptr; }
GfxDevice& GetGfxDevice() { return *gDevice; }
