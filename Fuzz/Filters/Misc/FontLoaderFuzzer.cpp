// Stored fonts come from data files: whatever the bytes, reading them as a
// font, finishing its load (its own faces opened from the stored font file,
// its texture rebuilt) and asking it for a few glyphs at one size must end in
// a message or in glyphs, never a crash. The first byte picks the request's
// style; the rest is the stored font.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Fuzz/Filters/Misc/FontLoaderSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
volatile std::uint32_t gSink;

// Floats from damaged files may be anything: keep their bits.
void SinkFloat(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    gSink = bits;
}

// Reads every byte of each glyph upload.
class SummingDevice : public NullGfxDevice
{
public:
    void UploadTextureSubData2D(TextureID, const std::uint8_t* data, int size, int, int, int, int, int,
                                int) override
    {
        std::uint32_t sum = 0;
        for (int i = 0; i < size; ++i)
            sum += data[i];
        gSink = sum;
    }
};

SummingDevice* gDevice;
Texture2D* gTexture;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    StartFontObjectModel();
    gDevice = new SummingDevice();
    SetGfxDevice(gDevice);
    gTexture = static_cast<Texture2D*>(&NewObject(Texture2D::kClassID));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int style = size > 0 ? data[0] & 3 : 0;
    ByteVector bytes;
    if (size > 1)
        bytes.assign(data + 1, data + size);
    Font& font = static_cast<Font&>(NewObject(Font::kClassID));
    // An empty vector has no storage for the block reader to start from.
    if (!bytes.empty())
        ReadObjectFromVector(font, bytes);
    font.SetTexture(PPtr<Texture>(gTexture));
    font.FinishLoad(0);
    const std::uint16_t text[] = {'A', 'g', ' ', 0x0161, 0x4E00};
    gSink = font.RequestCharactersInTexture(text, 5, 16, style) ? 1u : 0u;
    for (std::uint16_t character : text)
        SinkFloat(font.GetCharacterWidth(character, 16, style));
    SinkFloat(font.GetLineSpacing(24));
    DestroyEngineObject(&font);
    return 0;
}
