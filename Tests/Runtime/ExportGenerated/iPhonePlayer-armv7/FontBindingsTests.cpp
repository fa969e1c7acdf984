// The script class Font on a dynamic font drawing on the DejaVu system fonts:
// character information before and after a glyph request, names and records
// through the script, and the texture-rebuilt callbacks; the GUI layer's hit test.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/SystemFonts.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Builds a dynamic font of size 16 for each test, with its own texture, and puts back the global
// state it changed.
class FontBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        m_Folders = GetPlatformFolders();
        // Only the font folder is replaced in this copy; the saved original goes back in TearDown.
        // The new folder has to be set before the system font map is built.
        PlatformFolders folders = m_Folders;
        folders.fonts = "/usr/share/fonts/truetype/dejavu";
        SetPlatformFolders(folders);
        BuildSystemFontMap();
        SetGfxDevice(&m_Device);
        SetFontGlyphSource(&GetFreeTypeGlyphSource());
        m_Texture = CreateObjectFromClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister);
        m_Texture->Reset();
        m_Font = static_cast<Font*>(CreateObjectFromClassID(Font::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        m_Font->Reset();
        m_Font->SetConvertCase(Font::kConvertCaseDynamic);
        m_Font->SetFontSize(16);
        m_Font->GetFontNamesForEditing().push_back("DejaVu Sans");
        m_Font->SetTexture(PPtr<Texture>(static_cast<Texture*>(m_Texture)));
        // Comes last, once the case mode, size, names and texture are in place, so the load
        // finishes with the settings the tests expect.
        m_Font->FinishLoad(0);
    }
    // The font goes before the texture it refers to, and both while the glyph source and device
    // are still set. Clearing the map keeps this folder's fonts from later tests.
    void TearDown() override
    {
        DestroyEngineObject(m_Font);
        DestroyEngineObject(m_Texture);
        SetFontGlyphSource(nullptr);
        SetGfxDevice(nullptr);
        SetPlatformFolders(m_Folders);
        GetSystemFontMap().clear();
    }
    std::string Call(const char* method) { return BindingCall("FontCases", method).Object(GetManagedWrapper(m_Font)).Text(); }

    Font* m_Font = nullptr;
    Object* m_Texture = nullptr;
    // A member, so that it outlives TearDown, which unsets the global pointer to it.
    NullGfxDevice m_Device;

private:
    PlatformFolders m_Folders;
};
} // namespace

TEST_F(FontBindings, CharacterInfoIsThereOnlyAfterARequest)
{
    // Without a wrapper the script would be handed null, and the comparison below would fail for a
    // reason unrelated to characters.
    ASSERT_NE(GetManagedWrapper(m_Font), nullptr);
    EXPECT_EQ(Call("CharacterInfoBeforeAndAfterARequest"), "False True 65 16 True True");
}

TEST_F(FontBindings, NamesAndRecordsTravelThroughTheScript)
{
    EXPECT_EQ(Call("NamesRoundTrip"), "DejaVu Sans,Other");
    // Read from the native font, which shows that the names set by the script arrived there and
    // not just in a script-side copy.
    EXPECT_EQ(m_Font->GetFontNames(), std::vector<std::string>({"DejaVu Sans", "Other"}));
    EXPECT_EQ(Call("RecordsRoundTrip"), "1 81 7 True 0");
}

TEST_F(FontBindings, RebuildCallbacksRunOnceEachInTheOrderAdded)
{
    LogCapture log;
    EXPECT_EQ(Call("CallbacksRunOnceEachInOrder"), "first second | second");
    // The callbacks alone are not enough: the texture must end up higher than 256 with no
    // generation failure logged.
    EXPECT_GT(m_Font->GetTexHeight(), 256);
    EXPECT_EQ(log.Count("Failed to generate dynamic font texture"), 0);
}

TEST_F(FontBindings, ANullFontRaisesTheNullReferenceException)
{
    // Compares just the first 26 characters, which cut the exception's name short, so neither its
    // end nor a message matters.
    EXPECT_EQ(BindingCall("FontCases", "NullFont").Text().compare(0, 26, "System.NullReferenceExcept"), 0);
}

TEST(GUILayerBindings, ALayerWithoutCameraOrElementsHitsNothingAndANullLayerRaises)
{
    GetTestMonoManager();
    GameObject& gameObject = CreateGameObject("Layer", "GUILayer", nullptr);
    Object* layer = FindComponentOfClass(gameObject, GUILayer::kClassID);
    ASSERT_NE(layer, nullptr);
    // The game object is made with a GUILayer and no camera, so the hit test must cope with having
    // nothing to search and give null.
    EXPECT_EQ(BindingCall("GUILayerCases", "HitAt").Object(GetManagedWrapper(layer)).Float(5.0f).Float(5.0f).Text(),
              "null");
    EXPECT_EQ(BindingCall("GUILayerCases", "NullLayer").Text(), "System.NullReferenceException");
    DestroyGameObjectHierarchy(gameObject);
}
