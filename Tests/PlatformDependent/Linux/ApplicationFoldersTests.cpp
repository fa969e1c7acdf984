/*
 * Checks where the Linux player places its bundle, data and user folders. The decision is tested
 * first as a function of explicit paths, then through the install call that changes the
 * process-wide folders, and last through the environment variables that supply the default user
 * root. Tests that touch process-wide state save the earlier values and put them back, so later
 * tests in the same process do not inherit them.
 */
#include <gtest/gtest.h>

#include "PlatformDependent/Linux/ApplicationFolders.h"
#include <stdlib.h>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// The first three fields describe the case and its inputs, the other four the folders expected
// from them. An empty dataOption means the data lies beside the executable.
struct FolderCase
{
    const char* name;
    const char* dataOption;
    const char* userRoot;
    const char* bundle;
    const char* documents;
    const char* caches;
    const char* library;
};

TEST(ApplicationFolders, BundleHoldsTheDataFolderAndUserFoldersShareARoot)
{
    // The bundle is the parent of the data folder: "out/Data" is joined to the working directory
    // "/work/here" and gives "/work/here/out". An empty user root leaves the three user folders
    // empty instead of making them paths under "/".
    const FolderCase cases[] = {
        {"beside the executable", "", "/home/p/.local/share/ovana", "/opt/game",
         "/home/p/.local/share/ovana/Documents", "/home/p/.local/share/ovana/Library/Caches",
         "/home/p/.local/share/ovana/Library"},
        {"absolute option", "/srv/build/Data", "/u", "/srv/build", "/u/Documents", "/u/Library/Caches", "/u/Library"},
        {"trailing slash", "/srv/build/Data/", "/u", "/srv/build", "/u/Documents", "/u/Library/Caches", "/u/Library"},
        {"relative option", "out/Data", "", "/work/here/out", "", "", ""},
    };
    for (const FolderCase& c : cases)
    {
        PlatformFolders folders;
        std::string error;
        ASSERT_TRUE(DecideApplicationFolders(c.dataOption, "/work/here", "/opt/game/ovana-player", c.userRoot, folders, error))
            << c.name << ": " << error;
        EXPECT_EQ(folders.bundle, c.bundle) << c.name;
        EXPECT_EQ(folders.documents, c.documents) << c.name;
        EXPECT_EQ(folders.caches, c.caches) << c.name;
        EXPECT_EQ(folders.library, c.library) << c.name;
    }
}

TEST(ApplicationFolders, NamedFolderMustBeTheDataFolder)
{
    PlatformFolders folders;
    std::string error;
    EXPECT_FALSE(DecideApplicationFolders("/srv/Assets", "/", "/opt/game/ovana-player", "", folders, error));
    // The message has to contain the rejected path, whose last component is "Assets" and not
    // "Data".
    EXPECT_NE(error.find("/srv/Assets"), std::string::npos);
}

TEST(ApplicationFolders, InstallSetsTheEngineDataFolder)
{
    const std::string previousData = GetDataFolder();
    const PlatformFolders previousFolders = GetPlatformFolders();
    std::string error;
    ASSERT_TRUE(InstallApplicationFolders("/tmp/somewhere/Data", error)) << error;
    EXPECT_EQ(GetPlatformFolders().bundle, "/tmp/somewhere");
    EXPECT_EQ(GetDataFolder(), "/tmp/somewhere/Data");

    ASSERT_TRUE(InstallApplicationFolders("", error)) << error;
    const std::string executable = GetExecutablePath();
    // Ties the test to the name of its binary: renaming the PlatformTests executable breaks this
    // line.
    EXPECT_EQ(LastPathComponent(executable), "PlatformTests");
    EXPECT_EQ(GetPlatformFolders().bundle, PathWithoutLastComponent(executable));
    EXPECT_EQ(GetDataFolder(), GetPlatformFolders().bundle + "/Data");

    SetPlatformFolders(previousFolders);
    SetDataFolder(previousData);
}
// Restores one environment variable when it goes out of scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_Name(name)
    {
        // The text is copied into m_Previous before setenv or unsetenv runs, because either may
        // invalidate the pointer getenv returned.
        const char* previous = getenv(name);
        m_Had = previous != nullptr;
        if (m_Had)
            m_Previous = previous;
        // A null value removes the variable for the scope, which differs from setting it to an
        // empty string.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_Had)
            setenv(m_Name, m_Previous.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the callers here pass string literals.
    const char* m_Name;
    // Separates a variable that was unset from one that was empty, so the destructor knows whether
    // to remove it or write it back.
    bool m_Had;
    std::string m_Previous;
};

// Each block restores both variables at its closing brace, so no case sees the values of the one
// before. With neither variable set the root is empty, which matches the empty user root in the
// folder cases above.
TEST(ApplicationFolders, UserRootFollowsTheDataHomeThenHome)
{
    {
        ScopedEnvironment dataHome("XDG_DATA_HOME", "/x/share");
        ScopedEnvironment home("HOME", "/home/p");
        EXPECT_EQ(GetDefaultUserRoot(), "/x/share/ovana");
    }
    {
        ScopedEnvironment dataHome("XDG_DATA_HOME", "relative/share"); // ignored: not absolute
        ScopedEnvironment home("HOME", "/home/p");
        EXPECT_EQ(GetDefaultUserRoot(), "/home/p/.local/share/ovana");
    }
    {
        ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
        ScopedEnvironment home("HOME", nullptr);
        EXPECT_EQ(GetDefaultUserRoot(), "");
    }
}
} // namespace
