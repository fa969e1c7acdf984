// Encoded images come from scripts and asset files: any bytes must end in a
// decoded image or a failure, never a write past the image, a hang or a
// leak. Images above 1024 x 1024 are refused by the target to keep runs short.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Graphics/ImageDecoding.h"

namespace
{
class FuzzTarget : public ImageDecodeTarget
{
public:
    ImageReference PrepareDecodedImage(int width, int height, std::int32_t format) override
    {
        if (width > 1024 || height > 1024)
            return ImageReference();
        image.reset(new Image(width, height, format));
        return *image;
    }
    std::unique_ptr<Image> image;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzTarget target;
    if (!DecodeJPEGImage(data, size, target))
        DecodePNGImage(data, size, target);
    return 0;
}
