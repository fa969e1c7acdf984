// Texture data comes from data files: whatever its width, height, format,
// level count and size, an upload must refuse what does not fit and never
// hand GL a byte past the data. The GL table here reads every byte each
// upload passes (AddressSanitizer reports a read past the data) and answers
// read-backs by writing every byte it was asked for.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Fuzz/GfxDevice/TextureUploadHeader.h"
#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Each input is split into a header and texture data. A new GLES20 device is then built over a
// stub GL table, driven through three uploads and one read-back, and torn down again. The stubs
// answer capability queries from gExtensions and gMaxTextureSize, so both must be set before the
// device is created. The table itself is built once and serves every run, because its functions
// look at those globals only when called.
volatile std::uint32_t gSink;
std::string gExtensions;
GLint gMaxTextureSize = 8192;

// Storing the sum in the volatile gSink keeps the compiler from dropping the reads. A null pointer
// is legal in GL, where it allocates storage without data, so there is nothing to read.
void Touch(const void* data, std::size_t size)
{
    if (data == nullptr)
        return;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += static_cast<const std::uint8_t*>(data)[i];
    gSink = sum;
}

// Any type other than GL_UNSIGNED_BYTE counts as a packed 16-bit pixel. Rows are counted without
// padding: 16 x 8 in GL_RGB with unsigned bytes gives 384.
std::size_t PixelBytes(GLsizei width, GLsizei height, GLenum format, GLenum type)
{
    const int bytes = type != GL_UNSIGNED_BYTE ? 2 : format == GL_ALPHA ? 1 : format == GL_RGB ? 3 : 4;
    return std::size_t(width) * std::size_t(height) * std::size_t(bytes);
}

template <class Pointer>
struct Noop;
// Matching on the function pointer type gives Call the exact signature of its table slot, calling
// convention included. Non-void functions return a value-initialised result, which is 0 or null.
template <class Ret, class... Args>
struct Noop<Ret(GL_APIENTRY*)(Args...)>
{
    static Ret GL_APIENTRY Call(Args...)
    {
        if constexpr (!std::is_void_v<Ret>)
            return Ret();
    }
};

// One counter names every kind of object and runs on across inputs. It starts at 1 because GL
// reserves the name 0.
GLuint gNextName = 1;
void GL_APIENTRY GenNames(GLsizei n, GLuint* names)
{
    for (GLsizei i = 0; i < n; ++i)
        names[i] = gNextName++;
}
GLuint GL_APIENTRY NewName() { return gNextName++; }
GLuint GL_APIENTRY NewShader(GLenum) { return gNextName++; }
GLenum GL_APIENTRY Complete(GLenum) { return GL_FRAMEBUFFER_COMPLETE; }
void GL_APIENTRY GetIntegerv(GLenum name, GLint* value)
{
    switch (name)
    {
    case GL_MAX_TEXTURE_SIZE: *value = gMaxTextureSize; break;
    case GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS: *value = 8; break;
    case GL_MAX_VERTEX_ATTRIBS: *value = 16; break;
    case GL_IMPLEMENTATION_COLOR_READ_FORMAT: *value = GL_RGBA; break;
    case GL_IMPLEMENTATION_COLOR_READ_TYPE: *value = GL_UNSIGNED_BYTE; break;
    // Queries not listed still write a value, so the caller never reads an uninitialised integer.
    default: *value = 0; break;
    }
}
const GLubyte* GL_APIENTRY GetString(GLenum name)
{
    // The pointer stays valid until gExtensions is next changed, which happens only after the
    // device of this run is gone.
    const char* text = name == GL_EXTENSIONS ? gExtensions.c_str() : "fuzz";
    return reinterpret_cast<const GLubyte*>(text);
}
void GL_APIENTRY TexImage2D(GLenum, GLint, GLint, GLsizei width, GLsizei height, GLint, GLenum format, GLenum type,
                            const void* data)
{
    Touch(data, PixelBytes(width, height, format, type));
}
void GL_APIENTRY CompressedTexImage2D(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei size, const void* data)
{
    // The byte count is the one the device claims, so a claim larger than the data shows up as a
    // read past it.
    Touch(data, std::size_t(size));
}
void GL_APIENTRY TexSubImage2D(GLenum, GLint, GLint, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type,
                               const void* data)
{
    Touch(data, PixelBytes(width, height, format, type));
}
void GL_APIENTRY ReadPixels(GLint, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type, void* data)
{
    // Filling the whole rectangle makes a destination that is too small show up as a write past
    // its end.
    std::memset(data, 0x33, PixelBytes(width, height, format, type));
}

GLES20Functions MakeTable()
{
    GLES20Functions table;
// The function list expands to one assignment per entry, so every slot starts as a no-op. The
// specific stubs must be assigned after it or they would be overwritten.
#define OVANA_GLES20_FUNCTION(ret, name, params) table.name = &Noop<decltype(GLES20Functions::name)>::Call;
#include "Runtime/GfxDevice/opengles20/GLES20FunctionList.h"
#undef OVANA_GLES20_FUNCTION
    // A null entry presents this extension function as absent.
    table.DiscardFramebufferEXT = nullptr;
    table.GenTextures = table.GenBuffers = table.GenFramebuffers = table.GenRenderbuffers = &GenNames;
    table.CreateProgram = &NewName;
    table.CreateShader = &NewShader;
    table.CheckFramebufferStatus = &Complete;
    table.GetIntegerv = &GetIntegerv;
    table.GetString = &GetString;
    table.TexImage2D = &TexImage2D;
    table.CompressedTexImage2D = &CompressedTexImage2D;
    table.TexSubImage2D = &TexSubImage2D;
    table.ReadPixels = &ReadPixels;
    return table;
}

class FuzzDisplay : public GfxDisplay
{
public:
    ContextAPI CreateContext(int, int, ContextRequest) override { return kContextGLES20; }
    ContextAPI GetAPI() const override { return kContextGLES20; }
    bool MakeCurrent() override { return true; }
    void Present() override {}
    bool ReadPixels(int, int, int, int, std::uint8_t*) override { return false; }
    int GetWidth() const override { return 64; }
    int GetHeight() const override { return 64; }
    std::uint32_t GetDefaultFramebuffer() const override { return 0; }
    // No lookup is needed here, since the functions come from the table given to
    // SetGLES20Functions.
    void* LookupGLFunction(const char*) override { return nullptr; }
    void Destroy() override {}
};

// The order must match bits 0 to 3 of the header's capabilities, which index this array.
const char* const kExtensionNames[4] = {"GL_EXT_texture_compression_s3tc", "GL_OES_compressed_ETC1_RGB8_texture",
                                        "GL_IMG_texture_compression_pvrtc", "GL_APPLE_texture_format_BGRA8888"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    static FILE* quiet = std::fopen("/dev/null", "w");
    SetConsoleStream(quiet);
    TextureUploadHeader header;
    if (size < sizeof(header))
        return 0;
    // Copying avoids reading 16-bit fields through a byte pointer that may not be aligned for
    // them.
    std::memcpy(&header, input, sizeof(header));
    // The texture classes refuse sizes above 10000 before the device sees
    // them; below 2048 the zeroed buffers of data-less formats (38 to 40,
    // size 0) stay small enough for many runs a second.
    header.width &= 0x7FF;
    header.height &= 0x7FF;
    // The data on the heap at exactly its size, so a read past it is reported.
    const std::vector<std::uint8_t> data(input + sizeof(header), input + size);

    gExtensions.clear();
    // The trailing space separates the names: capabilities 0x05 offers the S3TC and PVRTC
    // extensions.
    for (int bit = 0; bit < 4; ++bit)
        if (header.capabilities & (1 << bit))
            gExtensions += std::string(kExtensionNames[bit]) + " ";
    // For example, 0x18 has 1 in its upper bits and gives a limit of 64 << 1 = 128.
    gMaxTextureSize = (header.capabilities >> 4) != 0 ? 64 << (header.capabilities >> 4) : 8192;
    static GLES20Functions table = MakeTable();
    SetGLES20Functions(&table);
    FuzzDisplay display;
    // Capabilities are global, so they are cleared before creation to keep one input's results out
    // of the next.
    GetDeviceCapabilities() = DeviceCapabilities();
    std::unique_ptr<GfxDeviceGLES20> device(CreateGfxDeviceGLES20(display));
    SetGfxDevice(device.get());

    const int dataSize = int(data.size());
    device->UploadTexture2D(1, kTexDim2D, data.data(), dataSize, header.width, header.height, header.format,
                            header.mipCount, 0, header.skipMipLevels);
    // The size passed is a sixth of the data, rounded down: 100 bytes give 16 for each face. Only
    // the width is passed, as cube faces are square.
    device->UploadTextureCube(2, data.data(), dataSize / 6, header.width, header.format, header.mipCount, 0);
    device->UploadTextureSubData2D(3, data.data(), dataSize, 0, 1, 1, header.width, header.height, header.format);

    // The remainder keeps the format in 1 to 8; a stored 13 becomes 6.
    Image image(header.imageWidth, header.imageHeight, 1 + header.imageFormat % 8);
    // One byte supplies both destination coordinates: 0x35 gives 5 and 3.
    device->ReadbackImage(image, header.readX, header.readY, header.readWidth, header.readHeight,
                          header.destination & 15, header.destination >> 4);

    // The global pointer is cleared before the device it refers to is destroyed. The GL table goes
    // last, since destroying the device may still call through it.
    SetGfxDevice(nullptr);
    device.reset();
    SetGLES20Functions(nullptr);
    GetDeviceCapabilities() = DeviceCapabilities();
    return 0;
}
