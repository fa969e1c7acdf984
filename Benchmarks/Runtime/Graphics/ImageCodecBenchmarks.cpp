// Image decoding against its floors, in the same run (the "ratio" counter):
// a 512 x 512 PVRTC 4 bpp decode against memcpy of its RGBA bytes, and the
// PNG and JPEG decoders against the bare library decode of the same file
// (target: at most 1.1).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/PVRTCDecompressor.h"

namespace
{
// Prepares compressed input in memory, then times the engine's decoder against a reference that
// ends with the same number of pixels. The PVRTC input is a byte pattern, while the PNG and JPEG
// inputs are encoded from generated gradients, so no image files are needed. Inputs and output
// buffers are made before the timing starts, and the engine's PNG and JPEG decoders write into a
// target that keeps its image between calls.
const int kSize = 512;

// Owns the decoded image and hands out a reference to it, which holds until a request with another
// size or format replaces the image. Repeated decodes of one file therefore allocate the image
// once, as the bare decodes reuse one buffer.
class ReusedTarget : public ImageDecodeTarget
{
public:
    ImageReference PrepareDecodedImage(int width, int height, std::int32_t format) override
    {
        // The null test comes first, so the first call creates the image without reading its size.
        if (!image || image->GetWidth() != width || image->GetHeight() != height || image->GetFormat() != format)
            image.reset(new Image(width, height, format));
        return *image;
    }
    std::unique_ptr<Image> image;
};

void BM_PVRTCDecodeAgainstMemcpy(benchmark::State& state)
{
    std::vector<std::uint8_t> source(std::size_t(CalculateImageSize(kSize, kSize, kTexFormatPVRTC_RGBA4)));
    // i * 131 alone repeats every 256 bytes; the shifted term moves each repeat on, so byte 0 is 0
    // and byte 256 is 2.
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = std::uint8_t(i * 131 + (i >> 7));
    std::vector<std::uint8_t> rgba(std::size_t(kSize) * kSize * 4), copy(rgba.size());
    benchmark_support::CompareWithReference(
        state,
        [&] {
            DecompressPVRTC(kTexFormatPVRTC_RGBA4, kSize, kSize, source.data(), std::int64_t(source.size()), kSize,
                            kSize, rgba.data());
            benchmark::DoNotOptimize(rgba.data());
        },
        [&] {
            // Copies the 1048576 bytes that the decode writes, so both sides produce the same
            // amount of output.
            std::memcpy(copy.data(), rgba.data(), rgba.size());
            benchmark::DoNotOptimize(copy.data());
        });
}
BENCHMARK(BM_PVRTCDecodeAgainstMemcpy)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> TestPNG()
{
    Image image(kSize, kSize, kTexFormatRGBA32);
    // A row is 2048 bytes, so the first term runs along the row and the second down the rows: byte
    // 900 of row 300 is 100 + 100 = 200. Sums above 255 wrap.
    for (int i = 0; i < kSize * kSize * 4; ++i)
        image.GetImageData()[i] = std::uint8_t((i % 2048) / 9 + (i / 2048) / 3);
    std::vector<std::uint8_t> png;
    ConvertImageToPNGBuffer(image, png);
    return png;
}

void BM_PNGDecodeAgainstBareLibrary(benchmark::State& state)
{
    const std::vector<std::uint8_t> png = TestPNG();
    ReusedTarget target;
    std::vector<std::uint8_t> bare(std::size_t(kSize) * kSize * 4);
    benchmark_support::CompareWithReference(
        state, [&] { DecodePNGImage(png.data(), png.size(), target); },
        [&] {
            png_image header;
            // libpng's simplified API expects a zeroed header with the version set before the read
            // begins.
            std::memset(&header, 0, sizeof(header));
            header.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&header, png.data(), png.size());
            // The format is chosen between begin and finish, since begin fills in the file's own
            // format. ARGB takes 4 bytes a pixel, which is what bare holds, and the row stride of
            // 0 below means tightly packed rows.
            header.format = PNG_FORMAT_ARGB;
            png_image_finish_read(&header, nullptr, bare.data(), 0, nullptr);
        });
}
BENCHMARK(BM_PNGDecodeAgainstBareLibrary)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> TestJPEG()
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the output itself and may move it as it
    // grows. The pointer and size are final after jpeg_finish_compress, and the caller has to free
    // the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kSize;
    info.image_height = kSize;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it has to be set before this call.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(kSize * 3);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and shifts the
    // gradient by one every two rows.
    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < kSize * 3; ++x)
            row[std::size_t(x)] = std::uint8_t(x / 7 + info.next_scanline / 2);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

void BM_JPEGDecodeAgainstBareLibrary(benchmark::State& state)
{
    const std::vector<std::uint8_t> jpeg = TestJPEG();
    ReusedTarget target;
    std::vector<std::uint8_t> bare(std::size_t(kSize) * kSize * 3);
    benchmark_support::CompareWithReference(
        state, [&] { DecodeJPEGImage(jpeg.data(), jpeg.size(), target); },
        [&] {
            jpeg_decompress_struct info;
            jpeg_error_mgr errors;
            info.err = jpeg_std_error(&errors);
            jpeg_create_decompress(&info);
            jpeg_mem_src(&info, jpeg.data(), jpeg.size());
            jpeg_read_header(&info, TRUE);
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height)
            {
                // output_scanline is the next row to be read, so each row lands 1536 bytes after
                // the one before it.
                JSAMPROW pointer = bare.data() + std::size_t(info.output_scanline) * kSize * 3;
                jpeg_read_scanlines(&info, &pointer, 1);
            }
            jpeg_finish_decompress(&info);
            jpeg_destroy_decompress(&info);
        });
}
BENCHMARK(BM_JPEGDecodeAgainstBareLibrary)->Unit(benchmark::kMillisecond);
} // namespace
