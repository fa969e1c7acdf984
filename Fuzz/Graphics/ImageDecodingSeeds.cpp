// Seeds of the image decoding fuzzers: small PNG files of each colour type
// the encoder writes, and JPEG files of each scan layout (baseline,
// progressive, greyscale), made at run time. Every JPEG seed is decoded here
// once and reported, so a run shows that its inputs reach the JPEG decoder.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DataTools/JPEGWriter/JPEGWriter.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Fuzz/FuzzSeedFile.h"

namespace
{
class SeedTarget : public ImageDecodeTarget
{
public:
    ImageReference PrepareDecodedImage(int width, int height, std::int32_t format) override
    {
        image.reset(new Image(width, height, format));
        return *image;
    }
    std::unique_ptr<Image> image;
};

struct JPEGSeed
{
    const char* name;
    JPEGLayout layout;
    int width, height;
};
// Sizes that are not whole blocks, so the decoder's edge blocks are seeded too.
const JPEGSeed kJPEGSeeds[] = {
    {"baseline", JPEGLayout::kBaseline, 19, 11},
    {"progressive", JPEGLayout::kProgressive, 21, 13},
    {"greyscale", JPEGLayout::kGreyscale, 17, 9},
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string folder = argv[1];
    const std::int32_t formats[] = {kTexFormatRGB24, kTexFormatRGBA32, kTexFormatAlpha8};
    int index = 0;
    for (const std::int32_t format : formats)
    {
        Image image(5, 3, format);
        for (int i = 0; i < image.GetRowBytes() * 3; ++i)
            image.GetImageData()[i] = std::uint8_t(i * 37);
        std::vector<std::uint8_t> png;
        if (!ConvertImageToPNGBuffer(image, png) || !WriteSeedFile(folder + "/seed-" + std::to_string(index++), png))
            return 1;
    }
    for (const JPEGSeed& seed : kJPEGSeeds)
    {
        const int components = seed.layout == JPEGLayout::kGreyscale ? 1 : 3;
        std::vector<std::uint8_t> pixels(std::size_t(seed.width) * seed.height * components);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(i * 29 + (i / 7) * 3);
        std::vector<std::uint8_t> jpeg;
        if (!WriteJPEG(seed.layout, seed.width, seed.height, pixels.data(), 80, jpeg) ||
            !WriteSeedFile(folder + "/seed-jpeg-" + seed.name, jpeg))
            return 1;
        SeedTarget target;
        if (!DecodeJPEGImage(jpeg.data(), jpeg.size(), target) || target.image == nullptr)
        {
            std::fprintf(stderr, "seed-jpeg-%s: the JPEG decoder refused it\n", seed.name);
            return 1;
        }
        std::printf("seed-jpeg-%s: %zu bytes, decoded as %dx%d by the JPEG decoder\n", seed.name, jpeg.size(),
                    target.image->GetWidth(), target.image->GetHeight());
    }
    return 0;
}
