/*
 * Turns property names into integer indices and back. The top two bits of an index tell the
 * builtin tables apart (01 vector, 10 matrix, 11 texture environment) and the rest is the index in
 * that table; other names have both bits clear and get an index when first seen. The name table is
 * shared by the process and by threads, so tests compare indices with each other instead of
 * expecting fixed values for names that are not builtin.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Shaders/Properties/FastPropertyName.h"

TEST(FastPropertyName, BuiltinNamesCarryTheirTableAndIndex)
{
    struct Case
    {
        const char* name;
        std::uint32_t index;
        const char* canonical;
    };
    // For example, "_glesFogParams" is vector 117, which is 0x75, and with the vector tag
    // 0x40000000 becomes 0x40000075. An alias takes its target's index, so GetName returns the
    // target's name and not the text passed in.
    const Case cases[] = {
        {"glstate_light2_diffuse", 0x40000002u, "ovana_LightColor2"},
        {"ovana_LightColor2", 0x40000002u, "ovana_LightColor2"},
        {"_glesFogParams", 0x40000075u, "_glesFogParams"},
        {"ovana_World2Shadow0", 0x80000005u, "_World2Shadow"},
        {"_World2Shadow", 0x80000005u, "_World2Shadow"},
        {"white", 0xC0000000u, "white"},
        {"ovana_RandomRotation16", 0xC000000Du, "ovana_RandomRotation16"},
    };
    for (const Case& c : cases)
    {
        FastPropertyName name(c.name);
        // The index is a signed int, and the matrix and texture environment tags set its sign bit,
        // so it is compared as unsigned.
        EXPECT_EQ(std::uint32_t(name.index), c.index) << c.name;
        EXPECT_TRUE(name.IsBuiltin()) << c.name;
        EXPECT_STREQ(name.GetName(), c.canonical);
    }
    EXPECT_TRUE(FastPropertyName("ovana_LightColor0").IsBuiltinVector());
    EXPECT_TRUE(FastPropertyName("_Projector").IsBuiltinMatrix());
    EXPECT_TRUE(FastPropertyName("bump").IsBuiltinTexEnv());
    EXPECT_EQ(FastPropertyName("bump").BuiltinIndex(), 7);
}

TEST(FastPropertyName, OtherNamesGetUntaggedSequentialIndices)
{
    // "glstate_matrix_mvp" and "ovana_Scale" are builtin per-draw parameters, yet those tables
    // have no tag here and their names are interned like a material's own.
    for (const char* text : {"glstate_matrix_mvp", "_MainTex", "ovana_Scale", "_Color"})
    {
        FastPropertyName name(text);
        EXPECT_GE(name.index, 0) << text;
        EXPECT_EQ(std::uint32_t(name.index) & kBuiltinTagMask, 0u) << text;
        EXPECT_FALSE(name.IsBuiltin()) << text;
        EXPECT_STREQ(name.GetName(), text);
        EXPECT_EQ(FastPropertyName(text), name) << "the same name interns to the same index";
    }
    EXPECT_NE(FastPropertyName("_MainTex"), FastPropertyName("_MainTex2"));
}

TEST(FastPropertyName, AnUninitialisedNameIsNoBuiltin)
{
    FastPropertyName name;
    EXPECT_FALSE(name.IsValid());
    EXPECT_FALSE(name.IsBuiltin());
    EXPECT_FALSE(name.IsBuiltinTexEnv());
    EXPECT_STREQ(name.GetName(), "<noninit>");
    FastPropertyName neverGiven;
    // The largest index with both tag bits clear, far beyond the names interned here, so GetName
    // must check the range before it looks up the text.
    neverGiven.index = 0x3FFFFFFF;
    EXPECT_STREQ(neverGiven.GetName(), "<noninit>");
}

TEST(FastPropertyName, ThreadsInterningTheSameNamesAgree)
{
    const int kNames = 200;
    std::vector<int> first(kNames);
    std::vector<int> second(kNames);
    auto intern = [](std::vector<int>& out) {
        for (int i = 0; i < int(out.size()); ++i)
            out[i] = FastPropertyName(("_ThreadName" + std::to_string(i)).c_str()).index;
    };
    // std::thread copies its arguments, so std::ref is needed for the thread to fill this vector.
    // Each thread writes only its own, already sized vector; the name table is all they share.
    std::thread other(intern, std::ref(second));
    intern(first);
    // Must come before second is read, which the other thread may still be writing.
    other.join();
    EXPECT_EQ(first, second);
    // The strings passed in were temporaries, so correct text here shows that the table keeps its
    // own copies.
    for (int i = 0; i < kNames; ++i)
        EXPECT_STREQ(FastPropertyName(("_ThreadName" + std::to_string(i)).c_str()).GetName(),
                     ("_ThreadName" + std::to_string(i)).c_str());
}

TEST(FastPropertyName, LegacyLightNamesShareTheirTargetsIndex)
{
    FastPropertyName legacy("glstate_light0_diffuse");
    EXPECT_EQ(std::uint32_t(legacy.index), 0x40000000u);
    EXPECT_EQ(legacy, FastPropertyName("ovana_LightColor0"));
    EXPECT_STREQ(legacy.GetName(), "ovana_LightColor0");
    EXPECT_NE(FastPropertyName("_CaseName"), FastPropertyName("_casename")) << "letter case matters";
}
