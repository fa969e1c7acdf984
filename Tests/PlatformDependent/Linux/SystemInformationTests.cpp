// The system information services: versions compared by number, the device
// generation and DPI tables, the language code table and the locale's tag,
// reachability from its flags, and URLs handed to the opener only when they
// have a scheme, as one argument, with no shell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <cerrno>

#include "PlatformDependent/Linux/SystemInformation.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
// Plain strings are compared first, then the range and at-least checks, which take the system
// version from the overrides. Overrides stay in force after the call that sets them, so the test
// puts the defaults back before it ends.
TEST(SystemInformation, VersionsCompareNumberByNumber)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order;
    };
    // A missing part counts as zero, so 3.1 equals 3.1.0, and leading zeros change nothing, so
    // 06.01 equals 6.1. For 3.0 against 3.10 the second parts are 0 and 10, hence -1. The
    // twenty-digit part is more than a signed 64-bit integer holds and must still come out above
    // 9.
    const Case cases[] = {
        {"3.1.3", "3.1", 1}, {"3.1", "3.1.0", 0}, {"10.0", "6.0", 1}, {"10.0", "9.9.9", 1}, {"4.2", "4.3", -1},
        {"6", "6.0", 0},     {"06.01", "6.1", 0}, {"3.0", "3.10", -1}, {"12345678901234567890", "9", 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CompareVersionStrings(c.a, c.b), c.order) << c.a << " " << c.b;
        // Swapping the arguments must flip the sign, and an equal pair must stay 0.
        EXPECT_EQ(CompareVersionStrings(c.b, c.a), -c.order) << c.b << " " << c.a;
    }

    SystemInformationOverrides overrides;
    overrides.systemVersion = "5.1.1";
    SetSystemInformationOverrides(overrides);
    EXPECT_TRUE(IsOSVersionInRange("5.0", "6.0"));
    // The lower bound belongs to the range and the upper one does not: 5.1.1 is inside 5.1.1 to
    // 5.2 but outside 4.0 to 5.1.1.
    EXPECT_TRUE(IsOSVersionInRange("5.1.1", "5.2"));
    EXPECT_FALSE(IsOSVersionInRange("4.0", "5.1.1"));
    // By number, not text: "5.1.1" is past "5.1" and "5.0.9" and before "5.10".
    for (const char* lower : {"5.1.1", "5.1", "5", "5.0.9", "4.10"})
        EXPECT_TRUE(IsOSVersionAtLeast(lower)) << lower;
    for (const char* higher : {"5.10", "5.1.2", "6"})
        EXPECT_FALSE(IsOSVersionAtLeast(higher)) << higher;
    SetSystemInformationOverrides(SystemInformationOverrides());
    EXPECT_EQ(GetSystemVersion(), "6.0");
}

TEST(SystemInformation, DeviceGenerationAndDPIFollowTheMachineName)
{
    struct Case
    {
        const char* machine;
        int generation;
        float dpi; // at scale 1
    };
    // The number after the comma can matter: iPad2,4 gives 10 and 130, iPad2,5 gives 15 and 167. A
    // name with a known family but no generation of its own gets that family's shared code, so
    // iPhone6,1 and iPhone1,3 both give 10001. Names outside the three families, and the empty
    // one, give 0 and 160.
    const Case cases[] = {
        {"iPhone1,1", 1, 160},   {"iPhone1,2", 2, 160},    {"iPhone2,1", 3, 160},    {"iPhone3,3", 8, 160},
        {"iPhone4,1", 11, 160},  {"iPhone5,2", 13, 160},   {"iPod1,1", 4, 160},      {"iPod2,1", 5, 160},
        {"iPod3,1", 6, 160},     {"iPod4,1", 9, 160},      {"iPod5,1", 14, 160},     {"iPad1,1", 7, 130},
        {"iPad2,4", 10, 130},    {"iPad2,5", 15, 167},     {"iPad2,7", 15, 167},     {"iPad3,3", 12, 130},
        {"iPad3,4", 16, 130},    {"iPhone6,1", 10001, 160}, {"iPhone1,3", 10001, 160}, {"iPad4,1", 10002, 130},
        {"iPod7,1", 10003, 160}, {"AppleTV2,1", 0, 160},    {"x86_64", 0, 160},       {"", 0, 160},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DeviceGenerationForMachine(c.machine), c.generation) << c.machine;
        EXPECT_EQ(ScreenDPIForMachine(c.machine, 1.0f), c.dpi) << c.machine;
    }
    // The scale multiplies the table's value: 160 at scale 2 gives 320.
    EXPECT_EQ(ScreenDPIForMachine("iPhone4,1", 2.0f), 320.0f);

    SystemInformationOverrides overrides;
    overrides.machine = "iPad2,5";
    overrides.contentScale = 2.0f;
    SetSystemInformationOverrides(overrides);
    EXPECT_EQ(GetMachineName(), "iPad2,5");
    EXPECT_EQ(GetDeviceGeneration(), 15);
    // Both overrides take part here: 167 for iPad2,5 times the scale of 2 is 334, which a float
    // holds exactly, so plain equality will do.
    EXPECT_EQ(GetScreenDPI(), 334.0f);
    SetSystemInformationOverrides(SystemInformationOverrides());
    EXPECT_FALSE(GetMachineName().empty()); // uname's
}

TEST(SystemInformation, LanguageCodesComeFromTheTagsFirstTwoLetters)
{
    struct Case
    {
        const char* tag;
        int code;
    };
    // Case does not matter (ZH is zh) and what follows the two letters is ignored (pt-PT is pt).
    // Some languages share a code: hr with sr, and the older codes iw and in with he and id. An
    // unknown language, a single letter and an empty tag all fall to 40.
    const Case cases[] = {
        {"af", 0},     {"ar-SA", 1}, {"zh-Hans", 6}, {"ZH", 6},  {"hr", 31}, {"sr-Latn", 31}, {"he", 17}, {"iw", 17},
        {"id", 20},    {"in", 20},   {"en-GB", 10},  {"pt-PT", 28}, {"pt", 28}, {"vi", 39}, {"nb", 40}, {"xx", 40},
        {"e", 40},     {"", 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageCodeForTag(c.tag), c.code) << c.tag;
}

TEST(SystemInformation, TheLocaleGivesTheLanguageTag)
{
    struct Case
    {
        const char* locale;
        const char* tag;
    };
    // The locale is cut at the dot or the at sign and its underscore becomes a hyphen, so
    // pt_PT.UTF-8 gives pt-PT. C and POSIX name no language and give an empty tag, even with an
    // encoding behind them.
    const Case cases[] = {
        {"pt_PT.UTF-8", "pt-PT"}, {"de_DE@euro", "de-DE"}, {"en", "en"}, {"zh_CN.GB18030", "zh-CN"},
        {"C", ""},                {"POSIX", ""},          {"C.UTF-8", ""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageTagFromLocale(c.locale), c.tag) << c.locale;
}

// Sets the four variables for one test and puts them back.
class LanguageEnvironment : public ::testing::Test
{
protected:
    // Clears the variables after saving them, so a test starts with no language set whatever the
    // machine's own settings are.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
        {
            const char* value = std::getenv(kNames[i]);
            m_Had[i] = value != nullptr;
            // The text is copied before unsetenv runs, because the pointer from getenv need not
            // stay valid once the environment changes.
            m_Saved[i] = value != nullptr ? value : "";
            unsetenv(kNames[i]);
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i)
        {
            // A variable that was unset is removed again rather than set to empty text; m_Had is
            // kept apart from m_Saved to tell the two cases apart.
            if (m_Had[i])
                setenv(kNames[i], m_Saved[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    bool m_Had[4] = {};
    std::string m_Saved[4];
};

// The variables are added from weakest to strongest, LANG, LC_MESSAGES, LC_ALL, LANGUAGE, and the
// earlier ones stay set, so each change in the answer shows that the newer one takes precedence.
TEST_F(LanguageEnvironment, TheFirstVariableThatNamesALanguageWins)
{
    EXPECT_EQ(GetPreferredLanguageTag(), "");
    // With no variable set the tag is empty, which gets the same code as an unknown language.
    EXPECT_EQ(GetSystemLanguageCode(), 40);
    setenv("LANG", "pt_PT.UTF-8", 1);
    EXPECT_EQ(GetPreferredLanguageTag(), "pt-PT");
    EXPECT_EQ(GetSystemLanguageCode(), 28);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(GetPreferredLanguageTag(), "fr-FR");
    // A "C" locale names no language: the next variable is asked.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(GetPreferredLanguageTag(), "fr-FR");
    // LANGUAGE may hold a list parted by colons; its first entry, sv, is the one used.
    setenv("LANGUAGE", "sv:en_GB", 1);
    EXPECT_EQ(GetPreferredLanguageTag(), "sv");
    EXPECT_EQ(GetSystemLanguageCode(), 35);
}

TEST(SystemInformation, ReachabilityFollowsItsFlags)
{
    struct Case
    {
        uint32_t flags;
        int reachability;
    };
    // Without bit 2 the answer is 0 whatever else is set. With it, 0x40000 gives 1 whether or not
    // bit 4 is there; without 0x40000, bit 4 turns the answer from 2 to 0.
    const Case cases[] = {
        {0, 0}, {2 | 0x40000, 1}, {2, 2}, {2 | 4, 0}, {2 | 4 | 0x40000, 1}, {4 | 0x40000, 0}, {0x40000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InternetReachabilityFromFlags(c.flags), c.reachability) << c.flags;
    uint32_t flags = 0;
    EXPECT_TRUE(ReadReachabilityFlags(flags));
    // The real reading depends on the machine's network, so either state of the reachable bit
    // passes, but no other bit may be set.
    EXPECT_EQ(flags & ~static_cast<uint32_t>(kReachabilityReachable), 0u);
}

TEST(SystemInformation, OnlyTextWithASchemeIsAURL)
{
    struct Case
    {
        // A std::string rather than a char pointer, so that a case can carry a zero byte inside
        // its text.
        std::string text;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/a?b=c", true}, {"mailto:someone@example.org", true}, {"x-app+v1.2:go", true},
        {"", false},                          {"example.org", false},               {":nothing", false},
        {"http:", false},                     {"-x:flag", false},                   {"1http://a", false},
        {"ht tp://a", false},                 {"http://a\nb", false},               {std::string("http://a\0b", 10), false},
        {"/etc/passwd", false},               {"--help", false},                    {"file\x7f:a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableURL(c.text), c.openable) << c.text;
}

// A stand-in opener on the PATH records its arguments, one a line.
class URLOpener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("url-opener"));
        const std::string opener = m_Folder.Path() + "/xdg-open";
        // The script writes the argument count and then the arguments to a file beside itself. The
        // stream is a temporary, so the file is closed at the end of this statement; Linux refuses
        // to run a file that is still open for writing.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\n";
        chmod(opener.c_str(), 0755);
        Save("PATH", m_Path);
        Save("DISPLAY", m_Display);
        Save("WAYLAND_DISPLAY", m_Wayland);
        setenv("PATH", (m_Folder.Path() + ":/usr/bin:/bin").c_str(), 1);
        // Leaves DISPLAY as the one variable by which a test says whether there is a display.
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override
    {
        Restore("PATH", m_Path);
        Restore("DISPLAY", m_Display);
        Restore("WAYLAND_DISPLAY", m_Wayland);
    }
    // Gives empty text when the opener has not run, since nothing can be read from a missing file.
    std::string Recorded() const
    {
        std::ifstream in(m_Folder.Path() + "/arguments");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& name) const
    {
        struct stat info;
        return stat((m_Folder.Path() + "/" + name).c_str(), &info) == 0;
    }
    // The flag tells an unset variable from one set to empty text, which Restore needs to put back
    // the same state.
    static void Save(const char* name, std::pair<bool, std::string>& saved)
    {
        const char* value = std::getenv(name);
        saved = {value != nullptr, value != nullptr ? value : ""};
    }
    static void Restore(const char* name, const std::pair<bool, std::string>& saved)
    {
        if (saved.first)
            setenv(name, saved.second.c_str(), 1);
        else
            unsetenv(name);
    }
    TemporaryFolder m_Folder;
    std::pair<bool, std::string> m_Path, m_Display, m_Wayland;
};

TEST_F(URLOpener, HandsTheURLAsOneArgumentWithoutAShell)
{
    setenv("DISPLAY", ":99", 1);
    // If a shell read this text, the command substitution, the backquotes or the pipe would create
    // one of the made files. The quotes and spaces would also split or change the argument.
    const std::string hostile = "http://a/$(touch " + m_Folder.Path() + "/made);`touch " + m_Folder.Path() +
                                "/made2` 'b' \"c\" | touch " + m_Folder.Path() + "/made3";
    EXPECT_TRUE(OpenURL(hostile));
    // The count of 1 shows that the spaces did not split the URL. The record is read as soon as
    // OpenURL returns, so the opener must have finished by then.
    EXPECT_EQ(Recorded(), "1\n" + hostile + "\n");
    EXPECT_FALSE(Exists("made"));
    EXPECT_FALSE(Exists("made2"));
    EXPECT_FALSE(Exists("made3"));
}

TEST_F(URLOpener, RefusesTextWithoutASchemeAndRunsNothingWithoutADisplay)
{
    // With a display set, the two refusals below can come only from the text itself.
    setenv("DISPLAY", ":99", 1);
    EXPECT_FALSE(OpenURL("--version"));
    EXPECT_FALSE(OpenURL("/etc/passwd"));
    EXPECT_FALSE(Exists("arguments"));
    // Now the URL is a good one and the display is missing, so the refusal has the other cause.
    unsetenv("DISPLAY");
    EXPECT_FALSE(OpenURL("https://example.org"));
    EXPECT_FALSE(Exists("arguments"));
}

TEST(SystemInformation, ExcludeFromBackupMarksTheFileOrReportsTheFailure)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("backup"));
    const std::string path = folder.Path() + "/cached";
    std::ofstream(path) << "x";
    // Some file systems (tmpfs without user attributes) refuse the attribute: the result says so.
    if (ExcludeFromBackup(path) == 0)
    {
        unsigned char value[4] = {};
        // getxattr returns the value's length. The buffer has room for four bytes, so a longer
        // value would show up as a count other than 1.
        EXPECT_EQ(getxattr(path.c_str(), "user.ovana.exclude-from-backup", value, sizeof(value)), 1);
        EXPECT_EQ(value[0], 1);
    }
    else
    {
        EXPECT_TRUE(errno == ENOTSUP || errno == EPERM) << errno;
    }
    // A missing file fails on every file system, whether or not it supports the attribute.
    EXPECT_EQ(ExcludeFromBackup(folder.Path() + "/missing"), -1);
}
} // namespace
