// The built-in font the data builder writes into "ovana default resources",
// read back as the player finds it and drawing on the system's DejaVu fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/SystemFonts.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Keeps the texels of every sub-image upload.
class TexelDevice : public NullGfxDevice
{
public:
    // Only a running count of bytes above 128 is kept, so empty texels and faint glyph edges do
    // not count.
    void UploadTextureSubData2D(TextureID, const std::uint8_t* data, int size, int, int, int, int, int,
                                int) override
    {
        for (int i = 0; i < size; ++i)
            covered += data[i] > 128;
    }
    int covered = 0;
};

class BuiltinFont : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The remap sends the built-in path to the written file and has to be in place before the
        // first resource is fetched.
        m_Manager.SetPathRemap(kBuiltinResourcesPath, std::string(OVANA_DEMO_DATA_FOLDER) + "/ovana default resources");
        RegisterBuiltinResources();
        // The folders are global, so the old set is kept for TearDown and only the fonts folder is
        // changed in the copy.
        m_SavedFolders = GetPlatformFolders();
        PlatformFolders folders = m_SavedFolders;
        folders.fonts = "/usr/share/fonts/truetype/dejavu";
        SetPlatformFolders(folders);
        // Must follow SetPlatformFolders, since the map is built from the fonts folder set there.
        BuildSystemFontMap();
        SetGfxDevice(&m_Device);
        SetFontGlyphSource(&GetFreeTypeGlyphSource());
    }
    void TearDown() override
    {
        // Sweeps first, while the device and the glyph source are still set.
        m_Sweep.Sweep();
        SetFontGlyphSource(nullptr);
        SetGfxDevice(nullptr);
        SetPlatformFolders(m_SavedFolders);
        // Otherwise a later test would find the DejaVu fonts in the global map.
        GetSystemFontMap().clear();
        GetBuiltinResourceManager().Clear();
    }

    // Declared first: the loaded objects go after the manager.
    ObjectSweep m_Sweep;
    PathNamePersistentManager m_Manager{0, 2};
    // A member, so it outlives TearDown, which takes the global pointer away before the device is
    // destroyed.
    TexelDevice m_Device;

private:
    PlatformFolders m_SavedFolders;
};
} // namespace

// The font carries no data of its own, so any glyph that gets drawn has to come from the system
// fonts.
TEST_F(BuiltinFont, ArialHasNoDataAndDrawsHelloInDejaVuSans)
{
    LogCapture log;
    Font* font = static_cast<Font*>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetName(), "Arial");
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_TRUE(font->GetFontData().empty());
    EXPECT_EQ(font->GetFontSize(), 16);
    // Font, material and texture share the name "Arial.ttf" and are told apart by class ID alone.
    EXPECT_EQ(font->GetMaterial().Resolve(), GetBuiltinResourceManager().GetResource(Material::kClassID, "Arial.ttf"));
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetTexture(), GetBuiltinResourceManager().GetResource(Texture2D::kClassID, "Arial.ttf"));

    const std::u16string hello = u"Hello";
    // Asks for 5 characters at size 16 and style 0; the checks below must use the same size and
    // style.
    ASSERT_TRUE(font->RequestCharactersInTexture(reinterpret_cast<const std::uint16_t*>(hello.data()), 5, 16, 0));
    for (char16_t character : hello)
        EXPECT_TRUE(font->HasCharacterInTexture(character, 16, 0));
    EXPECT_GT(font->GetCharacterWidth('H'), 5.0f);
    // Shows that real glyph shapes were uploaded, which the character lookups alone would not
    // prove.
    EXPECT_GT(m_Device.covered, 50);
    // Any message logged while loading or drawing fails the test.
    for (const CapturedLog& message : log.Messages())
        ADD_FAILURE() << message.message;
}
