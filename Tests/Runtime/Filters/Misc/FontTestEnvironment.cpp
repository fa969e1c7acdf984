/*
 * Sets up the engine state the font tests run in and stands in for the parts they observe. The
 * object model starts once per process, while each test gets its own device, glyph source and
 * scripting host. A request on a font made by MakeFont asks the installed source for glyphs, and
 * the pixels that result arrive at the device, which keeps them for the tests and for
 * TexturePixels. SetUp notes the objects already alive so that TearDown can destroy just the ones
 * added since, and it must run before a test makes a font.
 */
#include "FontTestEnvironment.h"

#include <cstring>

#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

namespace
{
void StartObjectModel()
{
    PlatformFolders folders = GetPlatformFolders();
    // Only the fonts folder is replaced; the other folders keep the platform's values.
    folders.fonts = kDejaVuFolder;
    SetPlatformFolders(folders);
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform).Add(kFiltersEntries, kFiltersEntryCount).Add(kFontEntries, kFontEntryCount);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
}

// The constant is there for its initializer, which registers the start-up function before the
// tests run. Class registration is process-wide, so it is done once and not per test.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);

std::vector<Object*> LiveObjects()
{
    std::vector<Object*> objects;
    // Class ID 0 asks for objects of every type, which the clean-up relies on.
    Object::FindObjectsOfType(0, &objects);
    return objects;
}
} // namespace

// ---- The recording device ---------------------------------------------------------------------------
void UploadRecordingDevice::UploadTextureSubData2D(TextureID texture, const std::uint8_t* srcData, int srcSize, int,
                                                   int x, int y, int width, int height, int format)
{
    // The bytes are copied because the caller's buffer may be reused for the next glyph. The mip
    // level is not recorded.
    uploads.push_back(SubImageUpload{texture, x, y, width, height, format,
                                     std::vector<std::uint8_t>(srcData, srcData + srcSize)});
}

// ---- The box glyph source ------------------------------------------------------------------------------
bool BoxGlyphSource::RenderGlyph(Font& font, int character, int, unsigned, RenderedGlyph& out)
{
    // Noted before the lookup, so attempts that fail are listed too.
    rendered.push_back(character);
    std::map<int, std::pair<int, int>>::const_iterator found = sizes.find(character);
    if (found == sizes.end())
        return false;
    const int width = found->second.first;
    const int rows = found->second.second;
    const int pitch = width + 3;
    // 0xEE marks the three bytes past each row's end, so that pixels copied with the wrong row
    // length stand out.
    m_Buffer.assign(size_t(pitch) * rows, 0xEE);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < width; ++c)
        {
            std::map<int, std::vector<std::uint8_t>>::const_iterator own = pixels.find(character);
            // A character's own pixels are stored tight, so they are indexed by width while the
            // output is indexed by pitch.
            m_Buffer[size_t(r) * pitch + c] =
                own != pixels.end() ? own->second[size_t(r) * width + c] : std::uint8_t(character & 0xFF);
        }
    // An empty box still succeeds, with no bitmap and an advance of 1. The pointer leads into
    // m_Buffer and holds only until the next glyph is rendered.
    out.bitmap = width * rows != 0 ? m_Buffer.data() : nullptr;
    out.width = width;
    out.rows = rows;
    out.pitch = pitch;
    out.vert = Rectf(1.0f, 10.0f - font.GetAscent(), float(width), -float(rows));
    out.advance = width + 1;
    return true;
}

// ---- Fixture -----------------------------------------------------------------------------------------------
void FontFixture::SetUp()
{
    const std::vector<Object*> live = LiveObjects();
    m_LiveBefore.insert(live.begin(), live.end());
    GetDeviceCapabilities().maxTextureSize = 4096;
    SetGfxDevice(&device);
    SetScriptingHost(&host);
    SetFontGlyphSource(&boxes);
}

void FontFixture::TearDown()
{
    // Objects go first, while the device and the host they may call are still installed.
    for (Object* object : LiveObjects())
        if (m_LiveBefore.count(object) == 0)
            DestroyEngineObject(object);
    // The global slots point at members of this fixture and would dangle once it is destroyed.
    SetFontGlyphSource(nullptr);
    SetScriptingHost(nullptr);
    SetGfxDevice(nullptr);
    GetDeviceCapabilities().maxTextureSize = 0;
    GetBuiltinResourceManager().Clear();
}

Texture2D& FontFixture::MakeTexture()
{
    Object& texture = *CreateObjectFromClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    texture.Reset();
    return static_cast<Texture2D&>(texture);
}

Font& FontFixture::MakeFont(bool dynamic, int fontSize)
{
    Font& font =
        *static_cast<Font*>(CreateObjectFromClassID(Font::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Reset gives the fields their defaults, so it has to come before the setters below.
    font.Reset();
    font.SetName("Test Font");
    font.SetFontSize(fontSize);
    if (dynamic)
    {
        font.SetConvertCase(Font::kConvertCaseDynamic);
        // Only a dynamic font gets a texture object. It has no glyph space yet: tests call
        // RebuildTexture or FinishLoad for that.
        font.SetTexture(PPtr<Texture>(&MakeTexture()));
        font.GetFontNamesForEditing().push_back("Test Family");
    }
    return font;
}

std::vector<std::uint8_t> FontFixture::TexturePixels(Font& font) const
{
    const int width = font.GetTexWidth();
    std::vector<std::uint8_t> texels(size_t(width) * font.GetTexHeight(), 0);
    const TextureID id = font.GetTexture()->GetTextureID();
    for (const SubImageUpload& upload : device.uploads)
    {
        // The device records uploads for all textures, so those of other fonts are passed over.
        if (upload.texture != id)
            continue;
        for (int r = 0; r < upload.height; ++r)
            for (int c = 0; c < upload.width; ++c)
            {
                const int x = upload.x + c, y = upload.y + r;
                // An upload may reach past the texture's present size; such texels are dropped.
                // Uploads are replayed in order, so a later one wins where two overlap.
                if (x < width && y < font.GetTexHeight())
                    texels[size_t(y) * width + x] = upload.pixels[size_t(r) * upload.width + c];
            }
    }
    return texels;
}
