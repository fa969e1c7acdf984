// The Linux shell's preferences: an integer read gives only what was stored
// as an integer, under the key with '@' read as '_'. Its mouse events carry
// the modifier keys held.
#include <vector>

#include <gtest/gtest.h>

#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/UserDefaults.h"
#include <algorithm>

namespace
{
TEST(LinuxApplicationShell, TheIntegerGetterReadsOnlyStoredIntegers)
{
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetFloat("OvanaGraphicsQuality", 3.7f);
    defaults.SetInt("level", 3);
    defaults.SetInt("high_score", 12);
    defaults.SetString("name", "3");
    LinuxApplicationShell shell;
    struct Case
    {
        const char* key;
        int value;
    };
    const Case cases[] = {{"OvanaGraphicsQuality", -1}, {"level", 3}, {"high@score", 12}, {"name", -1}, {"absent", -1}};
    for (const Case& c : cases)
    {
        int value = 99;
        EXPECT_TRUE(shell.ReadPreferenceNumber(c.key, -1, value)) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    // A number is no string.
    EXPECT_EQ(shell.PlayerPrefsGetString("level", "default"), "default");
    EXPECT_TRUE(shell.PlayerPrefsHasKey("high@score"));
    defaults.DeleteAll();
}

TEST(LinuxApplicationShell, MouseEventsCarryTheHeldModifierKeysAsTheGUIsBits)
{
    struct Case
    {
        std::vector<int> held;
        int modifiers;
    };
    const Case cases[] = {{{}, 0},           {{308}, 4},     {{307}, 4}, {{304}, 1},
                          {{303, 306}, 3},   {{310, 308}, 12}, {{32, 97, 311, 302}, 0},
                          {{303, 304, 305, 307, 309}, 15}};
    for (const Case& c : cases)
    {
        const int modifiers = HeldGUIModifiers(
            [&c](int key) { return std::find(c.held.begin(), c.held.end(), key) != c.held.end(); });
        EXPECT_EQ(modifiers, c.modifiers) << c.held.size() << " keys";
    }
}

} // namespace
