/*
 * Exercises the quality settings object from its default levels through storage, range repair and
 * level choice to pushing values into the engine services. Most tests fill one object, turn it
 * into bytes with WriteObject and load them into a second one, so reading and writing are checked
 * against each other. The fixture installs a preference shell backed by one shared map and empties
 * that map before each test, because a load consults it to pick the current level. Tests that
 * watch the effects put a RecordingReceiver in place first, since it only sees calls made while it
 * is alive.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/QualitySettings.h"
#include "SettingsTestEnvironment.h"
#include "SettingsTransferHelpers.h"

namespace
{
// A recording stand-in for the texture, LOD and screen subsystems.
class RecordingReceiver : public NullTextureServices, public NullSceneRegistryServices, public NullCaptureServices
{
public:
    // One object fills three service slots, so a single receiver sees everything that applying a
    // level pushes out. Loading settings while it exists also reaches it.
    RecordingReceiver()
    {
        SetTextureServices(this);
        SetSceneRegistryServices(this);
        SetCaptureServices(this);
    }
    ~RecordingReceiver() override
    {
        // The slots hold a plain pointer to this object, so they must be emptied before it goes
        // out of scope.
        SetCaptureServices(nullptr);
        SetSceneRegistryServices(nullptr);
        SetTextureServices(nullptr);
    }

    void SetAnisotropicMode(int mode) override { anisotropic = mode; }
    void SetMasterTextureLimit(int limit) override { textureLimit = limit; }
    // Answers from a field so that a test can take the LOD manager away halfway through.
    bool HasLODManager() override { return hasLODManager; }
    void SetLODBias(float bias) override { lodBias = bias; }
    void SetMaximumLODLevel(int level) override { maximumLOD = level; }
    // Counts requests instead of setting a flag, so a test can tell that a later call added none.
    void RequestSurfaceRebuild() override { ++surfaceRebuilds; }

    bool hasLODManager = true;
    // The tests expect applied values of zero or more, so a field still at -1 means its setter was
    // not called.
    int anisotropic = -1;
    int textureLimit = -1;
    float lodBias = -1.0f;
    int maximumLOD = -1;
    int surfaceRebuilds = 0;
};

std::map<std::string, int>& Preferences()
{
    // Built on first use and shared by the whole process, so values left by one test stay until
    // SetUp clears them.
    static std::map<std::string, int> preferences;
    return preferences;
}

// The app shell's preference store.
class PreferenceShell : public NullApplicationShell
{
public:
    bool ReadPreferenceNumber(const char* key, int defaultValue, int& value) override
    {
        // Uses find because operator[] would insert the key and make a missing preference look
        // like a stored 0.
        auto found = Preferences().find(key);
        value = found == Preferences().end() ? defaultValue : found->second;
        // A missing key also returns true. The caller learns of it only by getting its own default
        // back.
        return true;
    }
};
PreferenceShell gPreferenceShell;

class QualitySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences().clear();
        SetApplicationShell(&gPreferenceShell);
    }
    // The shell is a global slot, so it is emptied again for whatever test runs next.
    void TearDown() override { SetApplicationShell(nullptr); }
};

// Compares seventeen fields, the same number the type tree test expects for a level. A newly
// stored field has to be added here too, or the round trip would not notice its loss. Floats are
// compared exactly because storing them must not change a bit.
void ExpectSameLevel(const QualitySetting& a, const QualitySetting& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.pixelLightCount, b.pixelLightCount);
    EXPECT_EQ(a.shadows, b.shadows);
    EXPECT_EQ(a.shadowResolution, b.shadowResolution);
    EXPECT_EQ(a.shadowProjection, b.shadowProjection);
    EXPECT_EQ(a.shadowCascades, b.shadowCascades);
    EXPECT_EQ(a.shadowDistance, b.shadowDistance);
    EXPECT_EQ(a.blendWeights, b.blendWeights);
    EXPECT_EQ(a.textureQuality, b.textureQuality);
    EXPECT_EQ(a.anisotropicTextures, b.anisotropicTextures);
    EXPECT_EQ(a.antiAliasing, b.antiAliasing);
    EXPECT_EQ(a.vSyncCount, b.vSyncCount);
    EXPECT_EQ(a.softParticles, b.softParticles);
    EXPECT_EQ(a.softVegetation, b.softVegetation);
    EXPECT_EQ(a.lodBias, b.lodBias);
    EXPECT_EQ(a.maximumLODLevel, b.maximumLODLevel);
    EXPECT_EQ(a.particleRaycastBudget, b.particleRaycastBudget);
}

// A new object has no levels until Reset fills them. The raycast budget grows by a factor of four
// per level, from 4 up to 4096.
TEST_F(QualitySettingsTest, ResetGivesTheSixDefaultLevelsAndGood)
{
    ScopedManager<QualitySettings> settings;
    EXPECT_EQ(settings->GetLevelCount(), 0);
    settings->Reset();
    // Asserted rather than expected, because the loop below indexes six levels.
    ASSERT_EQ(settings->GetLevelCount(), 6);
    EXPECT_EQ(settings->GetCurrentIndex(), 3);
    const char* names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    const int budgets[] = {4, 16, 64, 256, 1024, 4096};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(settings->GetLevels()[i].name, names[i]);
        EXPECT_EQ(settings->GetLevels()[i].particleRaycastBudget, budgets[i]);
    }
    // Index 3 is current after Reset, so both ways of asking must give the distance of "Good".
    EXPECT_EQ(settings->GetCurrent().shadowDistance, 40.0f);
    EXPECT_EQ(settings->GetCurrentShadowDistance(), 40.0f);
}

TEST_F(QualitySettingsTest, RoundTripKeepsEveryValue)
{
    ScopedManager<QualitySettings> written;
    written->Reset();
    written->GetLevelsForEditing()[4].vSyncCount = 2;
    written->GetLevelsForEditing()[1].name = "Renamed";
    // Differs from the 3 that Reset sets, so a load that ignored the stored index would fail. The
    // preference map is empty here and cannot override it.
    written->SetCurrentIndexForEditing(4);
    written->SetStrippedMaximumLODLevel(2);
    ByteVector bytes = WriteObject(*written);

    ScopedManager<QualitySettings> read;
    LoadObject(*read, bytes);
    ASSERT_EQ(read->GetLevelCount(), 6);
    for (int i = 0; i < 6; ++i)
        ExpectSameLevel(read->GetLevels()[i], written->GetLevels()[i]);
    EXPECT_EQ(read->GetCurrentIndex(), 4);
    EXPECT_EQ(read->GetStrippedMaximumLODLevel(), 2);
}

// The stored layout: vSyncCount follows the two bools.
TEST_F(QualitySettingsTest, StreamFollowsTheFileFormat)
{
    StreamBuilder stream;
    // The current index 0, then a list length of 1.
    stream.Int(0).Int(1);
    // The name, then light count 1, shadows 2, resolution 3, projection 1, cascades 4 and distance
    // 33.
    stream.String("Custom").Int(1).Int(2).Int(3).Int(1).Int(4).Float(33.0f);
    // Blend weights 4, texture quality 5, anisotropic mode 3 and anti-aliasing 8, then the two
    // bools as single bytes. Align pads after them, before the next integer.
    stream.Int(4).Int(5).Int(3).Int(8).Byte(1).Byte(0).Align();
    // Vertical sync 2, LOD bias 1.25, maximum LOD level 6 and raycast budget 99 close the level.
    stream.Int(2).Float(1.25f).Int(6).Int(99).Align();
    // The stripped LOD level comes after the whole list and not inside a level.
    stream.Int(7);
    ByteVector bytes = stream.Bytes();

    ScopedManager<QualitySettings> read;
    ReadObjectFromVector(*read, bytes);
    ASSERT_EQ(read->GetLevelCount(), 1);
    const QualitySetting& level = read->GetLevels()[0];
    EXPECT_EQ(level.name, "Custom");
    EXPECT_EQ(level.pixelLightCount, 1);
    EXPECT_EQ(level.shadows, 2);
    EXPECT_EQ(level.shadowResolution, 3);
    EXPECT_EQ(level.shadowProjection, 1);
    EXPECT_EQ(level.shadowCascades, 4);
    EXPECT_EQ(level.shadowDistance, 33.0f);
    EXPECT_EQ(level.blendWeights, 4);
    EXPECT_EQ(level.textureQuality, 5);
    EXPECT_EQ(level.anisotropicTextures, 3);
    EXPECT_EQ(level.antiAliasing, 8);
    EXPECT_TRUE(level.softParticles);
    EXPECT_FALSE(level.softVegetation);
    EXPECT_EQ(level.vSyncCount, 2);
    EXPECT_EQ(level.lodBias, 1.25f);
    EXPECT_EQ(level.maximumLODLevel, 6);
    EXPECT_EQ(level.particleRaycastBudget, 99);
    EXPECT_EQ(read->GetStrippedMaximumLODLevel(), 7);
    // The checks above fix the reading order. Writing the object back to identical bytes fixes the
    // writing order and the padding as well.
    EXPECT_TRUE(SameBytes(WriteObject(*read), bytes));
}

TEST_F(QualitySettingsTest, AnEmptyListLoadsAsOneGoodLevel)
{
    StreamBuilder stream;
    // Index 4, no levels, stripped level 0. The load supplies one default "Good" level, and the
    // index drops to 0 because that is the only one a single level allows.
    stream.Int(4).Int(0).Int(0);
    ScopedManager<QualitySettings> read;
    LoadObject(*read, stream.Bytes());
    ASSERT_EQ(read->GetLevelCount(), 1);
    EXPECT_EQ(read->GetCurrentIndex(), 0);
    ExpectSameLevel(read->GetLevels()[0], MakeDefaultQualityLevels()[kQualityGood]);
}

TEST_F(QualitySettingsTest, ConsistencyBringsLoadedValuesIntoRange)
{
    struct Case
    {
        const char* field;
        // A pointer to an int member lets one loop cover many fields. The float fields do not fit
        // this type and have a test of their own.
        int QualitySetting::*member;
        int stored;
        int repaired;
    };
    // Fields with gaps between their permitted values go down to the nearest one: anti-aliasing 3
    // becomes 2, 5 becomes 4 and 1 becomes 0. Values beyond an end go to that end, so 9 cascades
    // become 4 and 0 become 1. The raycast budget has no lower limit here, and -5 stays.
    const Case cases[] = {
        {"antiAliasing", &QualitySetting::antiAliasing, 3, 2},
        {"antiAliasing", &QualitySetting::antiAliasing, 5, 4},
        {"antiAliasing", &QualitySetting::antiAliasing, 16, 8},
        {"antiAliasing", &QualitySetting::antiAliasing, 1, 0},
        {"antiAliasing", &QualitySetting::antiAliasing, -4, 0},
        {"shadowCascades", &QualitySetting::shadowCascades, 3, 2},
        {"shadowCascades", &QualitySetting::shadowCascades, 0, 1},
        {"shadowCascades", &QualitySetting::shadowCascades, 9, 4},
        {"blendWeights", &QualitySetting::blendWeights, 3, 2},
        {"blendWeights", &QualitySetting::blendWeights, 0, 1},
        {"blendWeights", &QualitySetting::blendWeights, 7, 4},
        {"pixelLightCount", &QualitySetting::pixelLightCount, -2, 0},
        {"shadows", &QualitySetting::shadows, 5, 2},
        {"shadowResolution", &QualitySetting::shadowResolution, -1, 0},
        {"shadowProjection", &QualitySetting::shadowProjection, 2, 1},
        {"textureQuality", &QualitySetting::textureQuality, 11, 10},
        {"anisotropicTextures", &QualitySetting::anisotropicTextures, 4, 3},
        {"vSyncCount", &QualitySetting::vSyncCount, 3, 2},
        {"maximumLODLevel", &QualitySetting::maximumLODLevel, 8, 7},
        {"particleRaycastBudget", &QualitySetting::particleRaycastBudget, -5, -5},
    };
    for (const Case& c : cases)
    {
        ScopedManager<QualitySettings> written;
        written->Reset();
        // The dot binds tighter than the member pointer operator, so this reads as level 0, then
        // the member that c names.
        written->GetLevelsForEditing()[0].*c.member = c.stored;
        ByteVector bytes = WriteObject(*written);
        ScopedManager<QualitySettings> read;
        LoadObject(*read, bytes);
        // All cases fail on this same line, so the message has to say which field and value it
        // was.
        EXPECT_EQ(read->GetLevels()[0].*c.member, c.repaired) << c.field << " " << c.stored;
    }
}

TEST_F(QualitySettingsTest, NegativeDistancesAndBiasBecomeZero)
{
    ScopedManager<QualitySettings> settings;
    settings->Reset();
    settings->GetLevelsForEditing()[2].shadowDistance = -3.0f;
    settings->GetLevelsForEditing()[2].lodBias = -1.0f;
    // With six levels the last index is 5, so 17 must come back as 5 and, further down, -3 as 0.
    // CheckConsistency is called directly here, without a load.
    settings->SetCurrentIndexForEditing(17);
    settings->CheckConsistency();
    EXPECT_EQ(settings->GetLevels()[2].shadowDistance, 0.0f);
    EXPECT_EQ(settings->GetLevels()[2].lodBias, 0.0f);
    EXPECT_EQ(settings->GetCurrentIndex(), 5);
    settings->SetCurrentIndexForEditing(-3);
    settings->CheckConsistency();
    EXPECT_EQ(settings->GetCurrentIndex(), 0);
}

TEST_F(QualitySettingsTest, ThePreferenceChoosesTheLevelAtLoad)
{
    struct Case
    {
        // Kept apart from the number, since a preference of 0 is a real choice and differs from
        // having none.
        bool hasPreference;
        int preference;
        int storedIndex;
        int expected;
    };
    // A preference wins over the stored index and is limited to the levels there are: 9 gives 5
    // and -4 gives 0. Without one the stored index counts, limited in the same way, so 40 gives 5.
    const Case cases[] = {
        {true, 9, 3, 5},   // beyond the last level
        {true, 1, 3, 1},
        {true, -4, 3, 0},  // negative
        {false, 0, 2, 2},  // the stored index stays
        {false, 0, 40, 5}, // after the consistency limits
    };
    for (const Case& c : cases)
    {
        // SetUp runs once per test and not per case. Without this the -4 of the third case would
        // still be there in the fourth and turn its expected 2 into 0.
        Preferences().clear();
        if (c.hasPreference)
            Preferences()[kGraphicsQualityPreferenceKey] = c.preference;
        ScopedManager<QualitySettings> written;
        written->Reset();
        written->SetCurrentIndexForEditing(c.storedIndex);
        ByteVector bytes = WriteObject(*written);
        ScopedManager<QualitySettings> read;
        LoadObject(*read, bytes);
        EXPECT_EQ(read->GetCurrentIndex(), c.expected) << c.preference << " " << c.storedIndex;
    }
}

TEST_F(QualitySettingsTest, WithoutAPreferenceStoreTheStoredIndexStays)
{
    SetApplicationShell(nullptr);
    // This value would change the result if it were read, but with no shell installed nothing
    // leads to the map.
    Preferences()[kGraphicsQualityPreferenceKey] = kQualityFastest;
    ScopedManager<QualitySettings> written;
    written->Reset();
    written->SetCurrentIndexForEditing(kQualityGood);
    ByteVector bytes = WriteObject(*written);
    ScopedManager<QualitySettings> read;
    LoadObject(*read, bytes);
    EXPECT_EQ(read->GetCurrentIndex(), kQualityGood);
}

TEST_F(QualitySettingsTest, ApplyPushesTheCurrentLevelIntoItsReceivers)
{
    // Declared before the settings so that it is destroyed after them.
    RecordingReceiver receiver;
    ScopedManager<QualitySettings> settings;
    settings->Reset();
    settings->SetStrippedMaximumLODLevel(2);
    settings->SetCurrentIndexForEditing(kQualityBeautiful);
    // The first argument is the level to compare with, and the second permits screen changes. With
    // false no rebuild may be requested.
    settings->ApplySettings(-1, false);
    EXPECT_EQ(receiver.anisotropic, 2);
    EXPECT_EQ(receiver.textureLimit, 0);
    EXPECT_EQ(receiver.lodBias, 1.5f);
    // The stripped level is a lower bound for the maximum LOD level.
    EXPECT_EQ(receiver.maximumLOD, 2);
    EXPECT_EQ(receiver.surfaceRebuilds, 0);

    // Good -> Beautiful differs in anti-aliasing: the surface is rebuilt.
    settings->ApplySettings(kQualityGood, true);
    // The counter is not reset between calls, so the later checks for 1 mean that no further
    // request came.
    EXPECT_EQ(receiver.surfaceRebuilds, 1);
    // Beautiful -> Fantastic: same anti-aliasing and vertical sync.
    settings->SetCurrentIndexForEditing(kQualityFantastic);
    settings->ApplySettings(kQualityBeautiful, true);
    EXPECT_EQ(receiver.surfaceRebuilds, 1);
    // Screen changes not asked for.
    settings->ApplySettings(kQualityFastest, false);
    EXPECT_EQ(receiver.surfaceRebuilds, 1);

    receiver.hasLODManager = false;
    // The calls above left a real bias here. Putting -1 back makes it visible that no new one
    // arrives without a LOD manager.
    receiver.lodBias = -1.0f;
    settings->ApplySettings(-1, false);
    EXPECT_EQ(receiver.lodBias, -1.0f);
}

TEST_F(QualitySettingsTest, LoadingAppliesThePreferredLevel)
{
    Preferences()[kGraphicsQualityPreferenceKey] = kQualityFastest;
    ScopedManager<QualitySettings> written;
    written->Reset();
    ByteVector bytes = WriteObject(*written);
    // Created after the writing object is done, so it records only what the load does. The stored
    // index is 3, but the preference picks "Fastest", and its values arrive without a call to
    // ApplySettings from the test.
    RecordingReceiver receiver;
    ScopedManager<QualitySettings> read;
    LoadObject(*read, bytes);
    EXPECT_EQ(receiver.textureLimit, 1);
    EXPECT_EQ(receiver.lodBias, 0.3f);
    EXPECT_EQ(receiver.surfaceRebuilds, 0);
}

TEST_F(QualitySettingsTest, TypeTreeDescribesTheStoredForm)
{
    ScopedManager<QualitySettings> settings;
    TypeTree tree = BuildTypeTree(*settings);
    EXPECT_EQ(tree.m_Type, "QualitySettings");
    EXPECT_EQ(tree.m_Version, 5);
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{"m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel"}));
    // List elements sit below an Array node, under the name data.
    const TypeTree* level = TypeTree::FindByPath(tree, "m_QualitySettings.Array.data");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_Type, "QualitySetting");
    EXPECT_EQ(level->m_Version, 2);
    ASSERT_EQ(level->m_Children.size(), 17u);
    const TypeTree* softVegetation = TypeTree::FindByPath(*level, "softVegetation");
    ASSERT_NE(softVegetation, nullptr);
    // Compares the low twelve bits only, so flags above them may change without failing this test.
    EXPECT_EQ(softVegetation->m_MetaFlag & 0xFFFu, 0x801u);
}

TEST_F(QualitySettingsTest, TheManagerIsFoundInItsSlot)
{
    ScopedManager<QualitySettings> settings;
    SetManagerPtrInContext(kQualitySettings, settings.get());
    EXPECT_EQ(GetQualitySettingsPtr(), settings.get());
    EXPECT_STREQ(settings->GetName(), "QualitySettings");
    // The slot must be emptied while the object still exists, or it would point to a destroyed
    // manager.
    SetManagerPtrInContext(kQualitySettings, nullptr);
}
} // namespace
