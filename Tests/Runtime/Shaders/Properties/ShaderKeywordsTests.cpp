/*
 * Covers the keyword registry, which gives each name a lasting index, and the 64-bit set that
 * holds such indices as bits.
 */
#include <gtest/gtest.h>

#include "Runtime/Shaders/Properties/ShaderKeywords.h"

TEST(ShaderKeywords, BuiltinsKeepTheirIndicesAndNamesAreCaseSensitive)
{
    EXPECT_EQ(GetShaderKeyword("SPOT"), 0);
    EXPECT_EQ(GetShaderKeyword("HDR_LIGHT_PREPASS_ON"), 18);
    // Builtins take indices up to 18, so a new name starts at 19 or later.
    const int own = GetShaderKeyword("ENABLE_LOD_FADE");
    EXPECT_GE(own, 19);
    EXPECT_EQ(GetShaderKeyword("ENABLE_LOD_FADE"), own);
    EXPECT_NE(GetShaderKeyword("spot"), 0);
}

TEST(ShaderKeywords, SetsIgnoreIndicesBeyondTheirBits)
{
    ShaderKeywordSet set;
    // Valid bits are 0 to 63; shifting by 64 or -1 would be undefined.
    set.Enable(64);
    set.Enable(-1);
    EXPECT_EQ(set, ShaderKeywordSet());
    EXPECT_FALSE(set.IsEnabled(64));
    set.Enable(3);
    set.Enable(33);
    EXPECT_EQ(set.GetWord(0), 1u << 3);
    // Index 33 is bit 33 - 32 = 1 of the second word.
    EXPECT_EQ(set.GetWord(1), 1u << 1);
    EXPECT_TRUE(set.IsEnabled(33));
    set.Disable(3);
    set.Disable(64);
    EXPECT_FALSE(set.IsEnabled(3));
    EXPECT_EQ(set.GetMask(), std::uint64_t(1) << 33);
}
