/*
 * Runs the path string helpers over literal inputs and compares each result with an expected
 * string or truth value. The first two tests loop over tables, so a new case is one more row; the
 * last one calls its helpers directly. The tests share no state, create no files and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
struct JoinCase
{
    const char* a;
    const char* b;
    const char* joined;
};

TEST(PathNameUtility, AppendPathNamePutsExactlyOneSeparatorBetweenParts)
{
    // An empty part brings no separator with it, so "" and "b" give "b", not "/b".
    const JoinCase cases[] = {
        {"a/", "/b", "a/b"},
        {"a", "b", "a/b"},
        {"a/", "b", "a/b"},
        {"a", "/b", "a/b"},
        {"", "b", "b"},
        {"a", "", "a"},
        {"", "", ""},
        {"/data/", "//x", "/data//x"}, // only one leading separator is dropped
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(AppendPathName(c.a, c.b), c.joined) << '"' << c.a << "\" + \"" << c.b << '"';
}

struct SplitCase
{
    const char* path;
    const char* last;
    const char* withoutLast;
    const char* withoutExtension;
};

TEST(PathNameUtility, ComponentsAndExtensions)
{
    // The extension is looked for in the last component only, so the dot in "dir.old/file"
    // survives. Just the final dot counts: "file.tar.gz" becomes "file.tar".
    const SplitCase cases[] = {
        {"dir/file.txt", "file.txt", "dir", "dir/file"},
        {"dir.old/file", "file", "dir.old", "dir.old/file"},
        {"file", "file", "", "file"},
        {"file.tar.gz", "file.tar.gz", "", "file.tar"},
        {"/abs/dir/", "", "/abs/dir", "/abs/dir/"},
        {"", "", "", ""},
    };
    for (const SplitCase& c : cases)
    {
        EXPECT_EQ(LastPathComponent(c.path), c.last) << c.path;
        EXPECT_EQ(PathWithoutLastComponent(c.path), c.withoutLast) << c.path;
        EXPECT_EQ(PathWithoutExtension(c.path), c.withoutExtension) << c.path;
    }
}

TEST(PathNameUtility, ExtensionsAndSeparators)
{
    EXPECT_EQ(AppendPathExtension("level0", "assets"), "level0.assets");
    EXPECT_EQ(AppendPathExtension("level0", ""), "level0");

    std::string windows = "a\\b\\c/d";
    ConvertSeparatorsToForwardSlash(windows);
    EXPECT_EQ(windows, "a/b/c/d");
    std::string unchanged = "a\\b";
    ConvertSeparatorsToPlatform(unchanged);
    EXPECT_EQ(unchanged, "a\\b");

    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
    EXPECT_FALSE(IsAbsolutePath(""));
}
} // namespace
