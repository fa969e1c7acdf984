/*
 * Compresses 8-bit pixels into a JPEG in memory with libjpeg and copies the result into the
 * caller's vector. WriteJPEG prepares the library's state and releases it, while Compress does the
 * steps between; an error the library raises there jumps back into Compress, which then returns
 * false.
 */
#include "DataTools/JPEGWriter/JPEGWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace
{
// The library's own handler ends the process on an error: return instead.
struct ErrorJump
{
    // Must stay the first member: the library hands back a pointer to this part, and JumpOnError
    // casts it to the whole ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Everything the jump may skip over lives here, outside the function that
// calls setjmp, so no local is left indeterminate after it.
struct Compression
{
    jpeg_compress_struct info;
    ErrorJump errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool Compress(Compression& c, JPEGLayout layout, int width, int height, const std::uint8_t* pixels, int quality)
{
    // setjmp returns 0 when called directly and 1 when JumpOnError jumps back here.
    if (setjmp(c.errors.jump) != 0)
        return false;
    const bool grey = layout == JPEGLayout::kGreyscale;
    c.info.image_width = JDIMENSION(width);
    c.info.image_height = JDIMENSION(height);
    c.info.input_components = grey ? 1 : 3;
    c.info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Reads the input colour space set above, and would overwrite the quality and progression set
    // below, so it has to stand between them.
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, quality, TRUE);
    if (layout == JPEGLayout::kProgressive)
        jpeg_simple_progression(&c.info);
    jpeg_start_compress(&c.info, TRUE);
    const std::size_t rowBytes = std::size_t(width) * std::size_t(c.info.input_components);
    // The library advances next_scanline with each row written, which moves the row pointer and
    // ends the loop.
    while (c.info.next_scanline < c.info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + c.info.next_scanline * rowBytes);
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
    return true;
}
} // namespace

bool WriteJPEG(JPEGLayout layout, int width, int height, const std::uint8_t* pixels, int quality,
               std::vector<std::uint8_t>& out)
{
    out.clear();
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return false;
    Compression c;
    c.info.err = jpeg_std_error(&c.errors.manager);
    c.errors.manager.error_exit = &JumpOnError;
    c.errors.manager.output_message = &IgnoreMessage;
    jpeg_create_compress(&c.info);
    jpeg_mem_dest(&c.info, &c.buffer, &c.size);
    const bool written = Compress(c, layout, width, height, pixels, quality);
    if (written)
        out.assign(c.buffer, c.buffer + c.size);
    jpeg_destroy_compress(&c.info);
    // Destroying the compressor does not free the memory destination's buffer, which the library
    // allocated with malloc.
    std::free(c.buffer);
    return written;
}
