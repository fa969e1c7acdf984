// PVRTC data comes from texture files: whatever the size, format and number
// of bytes, the decoder must refuse data shorter than its block grid and
// never read or write outside the buffers (AddressSanitizer watches both).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Graphics/PVRTCDecompressor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int format = 30 + (data[0] & 3) + ((data[0] & 4) ? 4 : 0); // mostly PVRTC, sometimes not
    const int width = 1 << (data[1] % 9), height = 1 << (data[2] % 9);
    std::vector<std::uint8_t> source(data + 3, data + size); // exactly the bytes given
    std::vector<std::uint8_t> destination(std::size_t(width) * std::size_t(height) * 4);
    DecompressPVRTC(format, width, height, source.data(), std::int64_t(source.size()), width, height,
                    destination.data());
    return 0;
}
