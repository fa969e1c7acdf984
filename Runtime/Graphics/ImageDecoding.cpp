// Sections: the error picture; JPEG; PNG. Both libraries report errors by
// longjmp, so the decoding frames hold nothing with a destructor.
#include "Runtime/Graphics/ImageDecoding.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

// ---- The error picture ----------------------------------------------------------------------------
namespace
{
// The first string is the bottom row, so the sign reads upside down here. Each string holds one
// letter per pixel: R is red, and W gives white.
const char* const kErrorPictureRows[kDecodeErrorPictureSize] = {
    "WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW",
};

// Expands the letters into bytes once, in the constructor.
struct ErrorPicture
{
    std::uint8_t rgb[kDecodeErrorPictureSize * kDecodeErrorPictureSize * 3];
    ErrorPicture()
    {
        for (int y = 0; y < kDecodeErrorPictureSize; ++y)
            for (int x = 0; x < kDecodeErrorPictureSize; ++x)
            {
                // Three bytes per pixel with no padding between rows: x 3, y 1 starts at byte (8 +
                // 3) * 3 = 33.
                std::uint8_t* p = rgb + (y * kDecodeErrorPictureSize + x) * 3;
                const bool red = kErrorPictureRows[y][x] == 'R';
                p[0] = 255;
                p[1] = red ? 0 : 255;
                p[2] = red ? 0 : 255;
            }
    }
};

// The target's image, checked to be exactly what the decoder will write.
bool PrepareTarget(ImageDecodeTarget& target, int width, int height, std::int32_t format, ImageReference& image)
{
    // Refused before the target is asked, so a target never sees an empty size.
    if (width < 1 || height < 1)
        return false;
    image = target.PrepareDecodedImage(width, height, format);
    // The target may answer with something other than what was asked for, and the decoders write
    // whole rows without further checks. The row size is computed in 64 bits so that a large width
    // cannot wrap and pass.
    return image.GetImageData() != nullptr && image.GetWidth() == width && image.GetHeight() == height &&
           image.GetFormat() == format && image.GetRowBytes() >= std::int64_t(width) * GetBytesPerPixel(format);
}
} // namespace

const std::uint8_t* GetDecodeErrorPictureRGB24()
{
    // Built on the first call and kept until the program ends, so callers may hold the pointer but
    // must not free it.
    static const ErrorPicture picture;
    return picture.rgb;
}

// ---- JPEG -------------------------------------------------------------------------------------------
namespace
{
// The library only knows a jpeg_error_mgr pointer. ExitToDecoder casts it back to this struct,
// which works only while manager is the first member.
struct JPEGErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The library does not expect error_exit to return. This jumps back to the setjmp in
// DecodeJPEGImage, abandoning the frames between.
void ExitToDecoder(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JPEGErrorManager*>(info->err)->jump, 1);
}

// The whole buffer is handed over at once; past its end the library is fed
// an end-of-image marker, so truncated data ends in a library error.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// Nothing to prepare: ReadJPEG sets the pointer and the byte count before the library reads
// anything.
void InitSource(j_decompress_ptr) {}
boolean FillInput(j_decompress_ptr info)
{
    // A warning is counted and decoding goes on; only errors reach ExitToDecoder.
    WARNMS(info, JWRN_JPEG_EOF);
    // Set afresh on each call, so the library can run out of input repeatedly. TRUE tells it that
    // bytes are ready; FALSE would mean suspending until more arrive.
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}
void SkipInput(j_decompress_ptr info, long count)
{
    // Must come before the cast below, where a negative count would become a huge unsigned one.
    if (count <= 0)
        return;
    // Skipping beyond the data, say 50 bytes with 10 left, drops the rest and leaves the end
    // marker as input. Skipping exactly what is left leaves 0 bytes, and the next read calls
    // FillInput.
    if (std::size_t(count) > info->src->bytes_in_buffer)
        FillInput(info);
    else
    {
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= std::size_t(count);
    }
}
// The buffer belongs to the caller, so there is nothing to release.
void TermSource(j_decompress_ptr) {}

// Decoder messages go nowhere: a failed decode is silent and the next one is tried.
void QuietOutput(j_common_ptr) {}

// 8192 x 8192 pixels: 192 MB decoded, and its coefficients.
const std::uint64_t kLargestJPEGPixels = std::uint64_t(8192) * 8192;
const long kLargestJPEGWorkingMemory = 1L << 30;

// Needs info created and its error manager set. It leaves by return or by longjmp, and in both
// cases DecodeJPEGImage destroys info, so nothing is released here.
bool ReadJPEG(jpeg_decompress_struct& info, jpeg_source_mgr& source, const std::uint8_t* data, std::size_t size,
              ImageDecodeTarget& target)
{
    source.init_source = &InitSource;
    source.fill_input_buffer = &FillInput;
    source.skip_input_data = &SkipInput;
    source.resync_to_restart = &jpeg_resync_to_restart;
    source.term_source = &TermSource;
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
    info.src = &source;
    // Fills in the size and component count that the checks below use. TRUE makes a file with
    // tables but no image an error.
    jpeg_read_header(&info, TRUE);
    // A header's size is taken on trust by the library, which sets aside
    // the whole image's coefficients for a progressive file: a few damaged
    // bytes would ask for gigabytes. Larger images are refused.
    if (std::uint64_t(info.image_width) * info.image_height > kLargestJPEGPixels)
        return false;
    // The output colour space has to be chosen after the header is read, which sets a default, and
    // before decompression starts. Colours the library cannot convert to RGB end in its error
    // exit.
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    const std::int64_t rowBytes = std::int64_t(info.output_width) * components;
    // Only the two layouts the loop below handles go on, with sizes that fit the int casts.
    if ((components != 1 && components != 3) || rowBytes > 0x7FFFFFFF || info.output_height > 0x7FFFFFFF)
        return false;
    const int width = int(info.output_width), height = int(info.output_height);
    ImageReference image;
    if (!PrepareTarget(target, width, height, kTexFormatRGB24, image))
        return false;
    // The one-row buffer for grey files comes from the library's image pool, so it is released
    // with info even when an error jumps out of the loop.
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                JDIMENSION(rowBytes), 1);
    while (info.output_scanline < info.output_height)
    {
        // The file starts at the top and the texture at the bottom: with height 4, scanline 0 goes
        // to row 3 and scanline 3 to row 0. The library advances output_scanline itself, which
        // also ends the loop.
        std::uint8_t* out = image.GetRowPtr(height - 1 - int(info.output_scanline));
        if (components == 3)
        {
            // Delivered red first: straight into the row, stored as delivered.
            JSAMPROW row = out;
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        // Grey has one byte per pixel, so it is read aside and then spread over three.
        jpeg_read_scanlines(&info, line, 1);
        const std::uint8_t* in = line[0];
        for (int x = 0; x < width; ++x, out += 3)
            out[0] = out[1] = out[2] = in[x];
    }
    // An error raised here still fails the decode, although the target's pixels are already
    // written.
    jpeg_finish_decompress(&info);
    return true;
}
} // namespace

bool DecodeJPEGImage(const std::uint8_t* data, std::size_t size, ImageDecodeTarget& target)
{
    if (data == nullptr || size == 0)
        return false;
    jpeg_decompress_struct info;
    JPEGErrorManager errors;
    jpeg_source_mgr source;
    // Fills in the default handlers, so the two replacements below must come after it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &ExitToDecoder;
    errors.manager.output_message = &QuietOutput;
    // Set before jpeg_create_decompress, because creating the decompressor can itself raise an
    // error. A jump arrives here with a non-zero value.
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The library's own working memory is bounded too: past it, the decode fails.
    info.mem->max_memory_to_use = kLargestJPEGWorkingMemory;
    const bool decoded = ReadJPEG(info, source, data, size, target);
    // Reached for success and for refusal alike; it also frees the row buffer from the image pool.
    jpeg_destroy_decompress(&info);
    return decoded;
}

// ---- PNG --------------------------------------------------------------------------------------------
namespace
{
// A read position in the caller's bytes, which are not copied. offset never passes size, so size -
// offset cannot wrap.
struct PNGInput
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

// libpng's read callback, which must deliver the full length or not return. With 3 bytes left and
// 8 asked for, it copies 3 and then png_error jumps out.
void ReadFromBuffer(png_structp png, png_bytep out, png_size_t length)
{
    PNGInput* input = static_cast<PNGInput*>(png_get_io_ptr(png));
    const std::size_t count = std::min<std::size_t>(length, input->size - input->offset);
    std::memcpy(out, input->data + input->offset, count);
    input->offset += count;
    if (count < length)
        png_error(png, "Read past the end of the data");
}

void IgnoreWarning(png_structp, png_const_charp) {}
// Failed decodes are silent (the next decoder, then the error picture, follows).
void JumpBackQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// rows is the caller's array of height row pointers, filled here.
bool ReadPNG(png_structp png, png_infop info, ImageDecodeTarget& target, png_bytep** rows)
{
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // The calls from here to png_read_update_info only register conversions, all aiming at four
    // bytes per pixel with alpha first; rows are converted as they are read.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Moves alpha from behind the colours to before them. Files with neither an alpha channel nor
    // tRNS get a constant 255 in that same leading place below.
    png_set_swap_alpha(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.0, gamma);
    // One pass for a plain file, seven for an interlaced one. It must be asked before the update
    // below.
    const int passes = png_set_interlace_handling(png);
    // Applies the registered conversions to info; without it png_get_rowbytes would still describe
    // the file's own layout.
    png_read_update_info(png, info);
    // The limit keeps width * 4 within 32 bits (0x3FFFFFFF * 4 = 0xFFFFFFFC) and both sizes within
    // int. The row size check confirms that the conversions really gave four bytes per pixel.
    if (width > 0x3FFFFFFF || height > 0x3FFFFFFF || png_get_rowbytes(png, info) != png_size_t(width) * 4)
        return false;
    ImageReference image;
    if (!PrepareTarget(target, int(width), int(height), kTexFormatARGB32, image))
        return false;
    *rows = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * height));
    // The first file row points at the last image row, so libpng writes the flipped order
    // directly.
    for (png_uint_32 i = 0; i < height; ++i)
        (*rows)[i] = image.GetRowPtr(int(height - 1 - i));
    // Each pass goes over the same rows, since a later pass fills in pixels between those of
    // earlier ones.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, *rows, nullptr, height);
    // Reads the chunks after the pixels, so damage there fails the decode too.
    png_read_end(png, nullptr);
    return true;
}
} // namespace

bool DecodePNGImage(const std::uint8_t* data, std::size_t size, ImageDecodeTarget& target)
{
    // The size test comes first because the signature test reads 8 bytes. It consumes nothing:
    // input starts at offset 0 and libpng reads the signature again.
    if (data == nullptr || size < 8 || png_sig_cmp(const_cast<png_bytep>(data), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpBackQuietly, &IgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    PNGInput input = {data, size, 0};
    png_bytep* rows = nullptr;
    // A missing info struct goes straight to the clean-up without setjmp, and later libpng errors
    // land in the same place.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_free(png, rows);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, &ReadFromBuffer);
    const bool decoded = ReadPNG(png, info, target, &rows);
    // Allocated through png, so it must be freed before png is destroyed. It is still null when
    // ReadPNG refused the image early.
    png_free(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}
