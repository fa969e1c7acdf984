#include "Runtime/GfxDevice/NullGfxDevice.h"

NullGfxDevice::NullGfxDevice(const DeviceCapabilities& capabilities) { m_Capabilities = capabilities; }

bool NullGfxDevice::CaptureScreenshot(int, int, int, int, std::uint8_t*) { return false; }
