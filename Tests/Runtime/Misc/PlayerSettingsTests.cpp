/*
 * Checks the player settings object from several sides: its defaults, what survives writing and
 * reading, which stored values are repaired, and the type tree and renames that describe its
 * stored form. Most tests build the object in a ScopedManager, and the storage tests pass bytes
 * from one object to a second one, so that a value can only arrive through the stored data. The
 * active colour space and the graphics device are shared by the whole process, and the fixture
 * resets them around the tests. The last test follows the default cursor from the settings into
 * graphics start-up.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "SettingsTestEnvironment.h"
#include "SettingsTransferHelpers.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
DeviceCapabilities LinearCapabilities(bool linear)
{
    DeviceCapabilities capabilities;
    capabilities.hasLinearColorSpaceRendering = linear;
    return capabilities;
}

class PlayerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The colour space belongs to the process, not to the settings object, and loading
        // settings changes it only while it is undecided. Without this reset the outcome would
        // depend on which test ran before.
        SetActiveColorSpace(kUninitializedColorSpace);
    }
    void TearDown() override
    {
        // Tests install devices that live in their own bodies, so the global pointer is dropped
        // here and the next test starts without a device.
        SetGfxDevice(nullptr);
        SetActiveColorSpace(kUninitializedColorSpace);
    }
};

TEST_F(PlayerSettingsTest, ConstructionGivesTheDefaults)
{
    ScopedManager<PlayerSettings> settings;
    EXPECT_EQ(settings->targetDevice, 2);
    EXPECT_EQ(settings->targetGlesGraphics, 1);
    EXPECT_EQ(settings->accelerometerFrequency, 60);
    EXPECT_EQ(settings->defaultScreenWidth, 1024);
    EXPECT_EQ(settings->defaultScreenHeightWeb, 600);
    EXPECT_EQ(settings->m_RenderingPath, 1);
    EXPECT_EQ(settings->iosShowActivityIndicatorOnLoading, -1);
    EXPECT_TRUE(settings->use32BitDisplayBuffer);
    EXPECT_FALSE(settings->runInBackground);
    EXPECT_EQ(settings->macFullscreenMode, 2);
    EXPECT_EQ(settings->wiiLoadingScreenPeriod, 1000);
    EXPECT_EQ(settings->wiiLoadingScreenBackground, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(settings->m_SupportedAspectRatios.others);
    EXPECT_EQ(settings->defaultCursor.GetInstanceID(), 0);
}

// The values written differ from the defaults where the defaults are checked above, so a field
// that is skipped shows up as its default after reading.
TEST_F(PlayerSettingsTest, RoundTripKeepsEveryValue)
{
    ScopedManager<PlayerSettings> written;
    written->companyName = "Company";
    written->productName = "Giant";
    written->defaultCursor.SetInstanceID(1234);
    written->cursorHotspot = Vector2f(3.5f, -2.0f);
    written->targetResolution = 3;
    written->m_RenderingPath = 2;
    written->m_ActiveColorSpace = 1;
    written->allowedAutorotateToLandscapeLeft = false;
    written->overrideIPodMusic = true;
    written->xboxEnableFitness = true;
    // This value is above the largest signed 32-bit number, so it also shows that the field is
    // compared as an unsigned one.
    written->xboxSpeechDB = 0xFFFFFFF0u;
    written->wiiLoadingScreenBackground = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    written->wiiLoadingScreenFileName = "loading.png";
    written->wiiLoadingScreenRect = Rectf(1, 2, 3, 4);
    // One ratio is switched off while its neighbour 16:9 stays on, so flags read in the wrong
    // order are noticed.
    written->m_SupportedAspectRatios.ratio16x10 = false;
    ByteVector bytes = WriteObject(*written);

    ScopedManager<PlayerSettings> read;
    LoadObject(*read, bytes);
    EXPECT_EQ(read->companyName, "Company");
    EXPECT_EQ(read->productName, "Giant");
    EXPECT_EQ(read->defaultCursor.GetInstanceID(), 1234);
    EXPECT_EQ(read->cursorHotspot, Vector2f(3.5f, -2.0f));
    EXPECT_EQ(read->targetResolution, 3);
    EXPECT_EQ(read->m_RenderingPath, 2);
    EXPECT_EQ(read->m_ActiveColorSpace, 1);
    EXPECT_FALSE(read->allowedAutorotateToLandscapeLeft);
    EXPECT_TRUE(read->overrideIPodMusic);
    EXPECT_TRUE(read->xboxEnableFitness);
    EXPECT_EQ(read->xboxSpeechDB, 0xFFFFFFF0u);
    EXPECT_EQ(read->wiiLoadingScreenBackground, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(read->wiiLoadingScreenFileName, "loading.png");
    EXPECT_EQ(read->wiiLoadingScreenRect.height, 4.0f);
    EXPECT_FALSE(read->m_SupportedAspectRatios.ratio16x10);
    EXPECT_TRUE(read->m_SupportedAspectRatios.ratio16x9);
    // Writing the object that was read must give the same bytes again, which also covers stored
    // fields that have no check of their own above.
    EXPECT_TRUE(SameBytes(WriteObject(*read), bytes));
}

TEST_F(PlayerSettingsTest, StoredValuesAreRepairedOnRead)
{
    struct Case
    {
        int targetResolution, renderingPath, colorSpace;
        int expectedResolution, expectedPath, expectedColorSpace;
    };
    // Reading limits the rendering path to 0 to 2 and the colour space to 0 or 1, so 5 becomes 2,
    // -3 becomes 0, 7 becomes 1 and -1 becomes 0. Resolution is mapped and not limited: 1 turns
    // into 6, 2 into 0, and 3 is kept.
    const Case cases[] = {
        {1, 5, 7, 6, 2, 1},
        {2, -3, -1, 0, 0, 0},
        {3, 1, 0, 3, 1, 0},
    };
    for (const Case& c : cases)
    {
        ScopedManager<PlayerSettings> written;
        written->m_RenderingPath = c.renderingPath;
        written->m_ActiveColorSpace = c.colorSpace;
        ByteVector bytes = WriteObject(*written);
        // Older builds stored other resolution choices: patch the stored value,
        // which follows a bool (aligned) and three ints.
        const size_t offset = 16;
        // The bool takes 4 bytes with its padding and the three ints take 12, which gives offset
        // 16. Reading the value back first proves that the offset still fits; a field added ahead
        // of it would stop the test here and not patch the wrong bytes.
        int32_t writtenResolution = 0;
        std::memcpy(&writtenResolution, &bytes[offset], 4);
        ASSERT_EQ(writtenResolution, written->targetResolution);
        const int32_t stored = c.targetResolution;
        std::memcpy(&bytes[offset], &stored, 4);

        // A second object does the reading, since the repair is part of loading and the written
        // object still holds the raw values.
        ScopedManager<PlayerSettings> read;
        LoadObject(*read, bytes);
        EXPECT_EQ(read->targetResolution, c.expectedResolution) << c.targetResolution;
        EXPECT_EQ(read->m_RenderingPath, c.expectedPath) << c.renderingPath;
        EXPECT_EQ(read->m_ActiveColorSpace, c.expectedColorSpace) << c.colorSpace;
    }
}

// Orientations 0 to 3 answer from their own switches without logging, so 1 is refused here simply
// because it was turned off. Both 4 and -1 are refused as well, but each also logs an error.
TEST_F(PlayerSettingsTest, AutorotationOutsideTheFourOrientationsIsAnError)
{
    ScopedManager<PlayerSettings> settings;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    LogCapture log;
    EXPECT_TRUE(settings->GetAutorotationAllowed(0));
    EXPECT_FALSE(settings->GetAutorotationAllowed(1));
    EXPECT_TRUE(settings->GetAutorotationAllowed(3));
    // Checked before the calls that are out of range, so that a plain refusal is shown to be
    // silent.
    EXPECT_EQ(log.Messages().size(), 0u);
    EXPECT_FALSE(settings->GetAutorotationAllowed(4));
    EXPECT_FALSE(settings->GetAutorotationAllowed(-1));
    ASSERT_EQ(log.Count("orientation out of range"), 2);
    EXPECT_EQ(log.Messages()[0].logType, 0);
}

TEST_F(PlayerSettingsTest, ColorSpaceIsUndecidedUntilSetAndNeverLinearBefore)
{
    // The fixture puts the colour space back to undecided, as at start-up.
    EXPECT_EQ(GetActiveColorSpace(), kUninitializedColorSpace);
    // Code that asks whether the space is linear gets a no while nothing has been decided.
    EXPECT_NE(GetActiveColorSpace(), kLinearColorSpace);
    SetActiveColorSpace(kLinearColorSpace);
    EXPECT_EQ(GetActiveColorSpace(), kLinearColorSpace);
    SetActiveColorSpace(kGammaColorSpace);
    EXPECT_EQ(GetActiveColorSpace(), kGammaColorSpace);
    SetActiveColorSpace(kUninitializedColorSpace);
}

TEST_F(PlayerSettingsTest, ColorSpaceFollowsTheDevice)
{
    ScopedManager<PlayerSettings> settings;
    settings->m_ActiveColorSpace = kLinearColorSpace;
    // The settings ask for linear throughout this test, but without a device that can do it the
    // answer falls back to gamma.
    EXPECT_EQ(settings->GetColorSpaceForDevice(), kGammaColorSpace) << "no device";
    NullGfxDevice gamma(LinearCapabilities(false));
    SetGfxDevice(&gamma);
    EXPECT_EQ(settings->GetColorSpaceForDevice(), kGammaColorSpace);
    NullGfxDevice linear(LinearCapabilities(true));
    SetGfxDevice(&linear);
    EXPECT_EQ(settings->GetColorSpaceForDevice(), kLinearColorSpace);

    // Awake decides the process's colour space only when nothing did.
    settings->FinishLoad(0);
    EXPECT_EQ(GetActiveColorSpace(), kLinearColorSpace);
    SetGfxDevice(&gamma);
    // The second load runs with a device that only offers gamma, yet the linear choice made by the
    // first load stays.
    settings->FinishLoad(0);
    EXPECT_EQ(GetActiveColorSpace(), kLinearColorSpace);
}

// The names and their positions describe the stored layout, so adding, removing or moving a field
// breaks this test.
TEST_F(PlayerSettingsTest, TypeTreeNamesTheStoredFields)
{
    ScopedManager<PlayerSettings> settings;
    TypeTree tree = BuildTypeTree(*settings);
    EXPECT_EQ(tree.m_Type, "PlayerSettings");
    EXPECT_EQ(tree.m_Version, 2);
    const std::vector<std::string> names = ChildNames(tree);
    // Stops the test if the count is wrong, before the fixed index 31 is used below.
    ASSERT_EQ(names.size(), 50u);
    EXPECT_EQ(names.front(), "AndroidProfiler");
    EXPECT_EQ(names[31], "Override IPod Music");
    EXPECT_EQ(names.back(), "m_SupportedAspectRatios");
    const TypeTree* cursor = TypeTree::FindByPath(tree, "defaultCursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->m_Type, "PPtr<Texture2D>");
    const TypeTree* hotspot = TypeTree::FindByPath(tree, "cursorHotspot");
    ASSERT_NE(hotspot, nullptr);
    EXPECT_EQ(hotspot->m_Type, "Vector2f");
    EXPECT_NE(hotspot->m_MetaFlag & 0x200000u, 0u);
    const TypeTree* ratios = TypeTree::FindByPath(tree, "m_SupportedAspectRatios");
    ASSERT_NE(ratios, nullptr);
    EXPECT_EQ(ChildNames(*ratios), (std::vector<std::string>{"4:3", "5:4", "16:10", "16:9", "Others"}));
}

// The table is looked up by class and current field name, and the entry holds the older names
// under which the same value may have been stored.
TEST_F(PlayerSettingsTest, OldWebScreenFieldNamesAreRegisteredAsRenames)
{
    const FieldRenameTable& renames = GetFieldRenames();
    auto width = renames.find(std::make_pair("PlayerSettings", "defaultScreenWidthWeb"));
    ASSERT_NE(width, renames.end());
    EXPECT_EQ(width->second.count("defaultWebScreenWidth"), 1u);
    auto height = renames.find(std::make_pair("PlayerSettings", "defaultScreenHeightWeb"));
    ASSERT_NE(height, renames.end());
    EXPECT_EQ(height->second.count("defaultWebScreenHeight"), 1u);
}
} // namespace

#include "Runtime/Misc/SoftwareCursor.h"

namespace
{
// Follows the cursor from the settings to the cursor code. The settings are put into the manager
// context first, because the start-up functions take no arguments and have to find them there.
TEST_F(PlayerSettingsTest, GraphicsStartUpHandsTheDefaultCursorOn)
{
    HoldingPersistentObjectProvider files;
    files.Hold(100004, kTexture2DClassID);
    ScopedManager<PlayerSettings> settings;
    settings->defaultCursor.SetInstanceID(100004);
    settings->cursorHotspot = Vector2f(4.0f, 6.0f);
    SetManagerPtrInContext(kPlayerSettings, settings.get());
    CallClassGraphicsInitializeFunctions();
    Object* cursor = GetCursorTexture();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetInstanceID(), 100004);
    // The manager pointer is cleared before the settings object goes out of scope, so the context
    // isn't left pointing at it.
    SetManagerPtrInContext(kPlayerSettings, nullptr);
    CleanupCursors();
}
} // namespace
