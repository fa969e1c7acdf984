// LightmapSettings: the lightmap limit when appending, the texture IDs the
// render loops read, dual lightmaps in forward by mode, and the stored form
// with its records and references.
#include "TextureTestSupport.h"

#include <cstring>

#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
class LightmapSettingsTest : public TextureFixture
{
protected:
    // The settings refer to textures, so they are destroyed before the base's TearDown runs.
    void TearDown() override
    {
        for (LightmapSettings* settings : settingsMade)
            DestroyEngineObject(settings);
        TextureFixture::TearDown();
    }
    // Resizing the list directly goes round AppendLightmaps and its limit, which lets a test start
    // from 260 lightmaps. The texture IDs do not follow such an edit by themselves, so they are
    // updated by hand.
    LightmapSettings& MakeSettings(int lightmapCount)
    {
        LightmapSettings* settings = static_cast<LightmapSettings*>(
            CreateObjectFromClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
        settings->Reset();
        settings->GetLightmapsForEditing().resize(lightmapCount);
        settings->UpdateLightmapTextureIDs();
        settingsMade.push_back(settings);
        return *settings;
    }

    std::vector<LightmapSettings*> settingsMade;
};

// The full text expected in the log; adding is the number asked for and fitting the number that
// still goes in.
std::string LimitMessage(int adding, int fitting)
{
    return "Can't append " + std::to_string(adding) + " lightmaps, since that would exceed the 254 lightmaps limit. "
           "Appending only " + std::to_string(fitting) +
           " lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.";
}
} // namespace

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLimitWithItsMessage)
{
    // From 250, ten more leave room for 254 - 250 = 4, while four more fit exactly and log
    // nothing. A list already at 260 logs even when nothing is added; the number fitting is then
    // 0, not -6, and no lightmap is removed.
    const struct
    {
        int existing, adding, expectedCount;
        bool logged;
        int fitting;
    } cases[] = {
        {250, 10, 254, true, 4}, {250, 4, 254, false, 0}, {254, 1, 254, true, 0},
        {260, 0, 260, true, 0},  {0, 0, 0, false, 0},     {3, 2, 5, false, 0},
    };
    for (const auto& c : cases)
    {
        LightmapSettings& settings = MakeSettings(c.existing);
        std::vector<LightmapData> more(c.adding);
        LogCapture log;
        settings.AppendLightmaps(more);
        EXPECT_EQ(int(settings.GetLightmaps().size()), c.expectedCount) << c.existing << "+" << c.adding;
        // Compared with the flag, so the message must be absent where it is not expected.
        EXPECT_EQ(log.Contains(LimitMessage(c.adding, c.fitting)), c.logged) << c.existing << "+" << c.adding;
        // Appending renews the texture IDs itself, with no further call.
        EXPECT_EQ(settings.GetLightmapTextureIDCount(), c.expectedCount);
    }
}

TEST_F(LightmapSettingsTest, TextureIDsAreTheMainIDsOfResolvedLightmapsAndZeroOtherwise)
{
    // After its upload a 100 x 60 texture has a main ID that differs from its GetTextureID, so the
    // test can tell which of the two is stored.
    Texture2D& odd = MakeGradientTexture(100, 60);
    odd.UploadTexture(false);
    Texture2D& plain = MakeGradientTexture(4, 4);
    LightmapSettings& settings = MakeSettings(0);
    std::vector<LightmapData> lightmaps(2);
    lightmaps[0].m_Lightmap = PPtr<Texture2D>(&odd);
    lightmaps[0].m_IndirectLightmap = PPtr<Texture2D>(&plain);
    // A lightmap that does not resolve keeps its entry with zero IDs, so the indices of the others
    // do not shift.
    lightmaps[1].m_Lightmap = PPtr<Texture2D>(987654); // resolves to nothing
    settings.AppendLightmaps(lightmaps);
    ASSERT_EQ(settings.GetLightmapTextureIDCount(), 2);
    const LightmapTextureIDs* ids = settings.GetLightmapTextureIDs();
    EXPECT_EQ(ids[0].main, odd.GetMainTextureID());
    EXPECT_NE(ids[0].main, odd.GetTextureID());
    EXPECT_EQ(ids[0].indirect, plain.GetMainTextureID());
    EXPECT_EQ(ids[0].third, 0);
    EXPECT_EQ(ids[1].main, 0);
    EXPECT_EQ(ids[1].indirect, 0);
}

TEST_F(LightmapSettingsTest, OnlyDualModeUsesDualLightmapsInForward)
{
    LightmapSettings& settings = MakeSettings(0);
    // The mode is 1 from the start, yet the answer is false until the flag is set too: both are
    // needed.
    EXPECT_EQ(settings.GetLightmapsMode(), 1);
    EXPECT_FALSE(settings.UseDualLightmapsInForward());
    settings.SetUseDualLightmapsInForward(true);
    // With the flag left on, the mode alone decides; an unlisted value such as 7 counts as not
    // dual.
    const struct
    {
        int mode;
        bool dual;
    } cases[] = {{0, false}, {1, true}, {2, false}, {7, false}};
    for (const auto& c : cases)
    {
        settings.SetLightmapsMode(c.mode);
        EXPECT_EQ(settings.UseDualLightmapsInForward(), c.dual) << c.mode;
    }
    EXPECT_EQ(settings.GetLightProbes(), nullptr);
}

// The layout adds up to 8 + 4 + 32 + 4 + 4 + 4 = 56 bytes. The texture IDs are not part of it, so
// they have to be rebuilt after reading.
TEST_F(LightmapSettingsTest, TheStoredFormHoldsTwoReferencesPerLightmapAndFinishingRebuildsTheIDs)
{
    Texture2D& main = MakeGradientTexture(4, 4);
    LightmapSettings& settings = MakeSettings(0);
    std::vector<LightmapData> lightmaps(2);
    lightmaps[0].m_Lightmap = PPtr<Texture2D>(&main);
    lightmaps[1].m_IndirectLightmap = PPtr<Texture2D>(&main);
    settings.AppendLightmaps(lightmaps);
    // Not the starting value of 1, so reading 2 back shows that the mode was carried over.
    settings.SetLightmapsMode(2);
    settings.SetUseDualLightmapsInForward(true);
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(settings, bytes));
    // Probes (2 ints), count, 2 x 2 references (4 ints each pair), mode, colour space, flag + padding.
    ASSERT_EQ(bytes.size(), std::size_t(8 + 4 + 2 * 16 + 4 + 4 + 4));
    std::int32_t count = 0;
    // The count follows the 8 bytes of the probes reference.
    std::memcpy(&count, bytes.data() + 8, 4);
    EXPECT_EQ(count, 2);

    // Starts with five lightmaps, so a size of 2 after reading shows that the list is replaced and
    // not added to.
    LightmapSettings& read = MakeSettings(5);
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_EQ(read.GetLightmaps().size(), 2u);
    EXPECT_EQ(read.GetLightmapsMode(), 2);
    // Builds the IDs from the references just read; the second lightmap has only an indirect
    // texture.
    read.FinishLoad(0);
    ASSERT_EQ(read.GetLightmapTextureIDCount(), 2);
    EXPECT_EQ(read.GetLightmapTextureIDs()[0].main, main.GetMainTextureID());
    EXPECT_EQ(read.GetLightmapTextureIDs()[1].indirect, main.GetMainTextureID());
    EXPECT_EQ(read.GetLightmapTextureIDs()[1].third, 0);

    TypeTree tree;
    BuildTypeTreeForObject(settings, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    // The children are listed in the order of the stored bytes, so moving a field changes this
    // list as well as the format.
    EXPECT_EQ(names, (std::vector<std::string>{"m_LightProbes:PPtr<LightProbes>", "m_Lightmaps:vector",
                                               "m_LightmapsMode:int", "m_BakedColorSpace:int",
                                               "m_UseDualLightmapsInForward:bool"}));
}
