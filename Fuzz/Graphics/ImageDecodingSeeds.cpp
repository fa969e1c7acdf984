// Seeds of the image decoding fuzzer: small PNG files of each colour type the
// encoder writes, made at run time.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::int32_t formats[] = {kTexFormatRGB24, kTexFormatRGBA32, kTexFormatAlpha8};
    int index = 0;
    for (const std::int32_t format : formats)
    {
        Image image(5, 3, format);
        for (int i = 0; i < image.GetRowBytes() * 3; ++i)
            image.GetImageData()[i] = std::uint8_t(i * 37);
        std::vector<std::uint8_t> png;
        if (!ConvertImageToPNGBuffer(image, png))
            return 1;
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(index++);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return 1;
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
    return 0;
}
