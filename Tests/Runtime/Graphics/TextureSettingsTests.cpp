/*
 * Checks how texture settings turn a requested anisotropy into the value applied, and how loaded
 * values are repaired. The anisotropy mode and its limits are static, shared by every settings
 * object, so each test sets what it needs first and the fixture puts the mode back afterwards.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/TextureSettings.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
class TextureSettingsTest : public ::testing::Test
{
protected:
    ~TextureSettingsTest() override { TextureSettings::SetAnisoMode(1, true); }
};

struct AnisoCase
{
    // sent is the value expected from GetAppliedAniso.
    int aniso, filter, mode, sent;
};

TEST_F(TextureSettingsTest, AnisotropyFollowsTheFilterAndTheModeLimits)
{
    // Filter 0 and mode 0 both force 1. Mode 2 lifts 4 to its lower limit 9, and a request of 20
    // is cut to 16 in modes 1 and 2.
    const AnisoCase cases[] = {
        {0, 1, 1, 1},  {4, 0, 1, 1},  {4, 1, 1, 4},   {4, 1, 0, 1},   {4, 1, 2, 9},
        {12, 2, 2, 12}, {20, 1, 1, 16}, {20, 1, 2, 16},
    };
    for (const AnisoCase& c : cases)
    {
        TextureSettings::SetAnisoMode(c.mode, true);
        GLTextureSettings settings;
        settings.m_Aniso = c.aniso;
        settings.m_FilterMode = c.filter;
        EXPECT_EQ(settings.GetAppliedAniso(), c.sent) << c.aniso << " filter " << c.filter << " mode " << c.mode;
    }
    // The last row left mode 2 set, so this call changes nothing and returns false; the limits
    // read below are those of mode 2.
    EXPECT_FALSE(TextureSettings::SetAnisoMode(2)) << "unchanged mode";
    int low = 0, high = 0;
    TextureSettings::GetAnisoLimits(low, high);
    EXPECT_EQ(low, 9);
    EXPECT_EQ(high, 16);
}

TEST_F(TextureSettingsTest, FileValuesAreClampedAndOddLimitsLoggedButKept)
{
    GLTextureSettings settings;
    settings.m_FilterMode = 7;
    settings.m_WrapMode = -1;
    settings.m_Aniso = 99;
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_FilterMode, 2);
    EXPECT_EQ(settings.m_WrapMode, 0);
    // Anisotropy is left as loaded here; the cap applies only when GetAppliedAniso is asked.
    EXPECT_EQ(settings.m_Aniso, 99);

    LogCapture log;
    TextureSettings::SetAnisoLimits(0, 17);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    int low = 5, high = 5;
    TextureSettings::GetAnisoLimits(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 17);
}
} // namespace
