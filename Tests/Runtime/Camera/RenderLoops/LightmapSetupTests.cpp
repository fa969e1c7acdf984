// The lightmap keywords and bindings, and the LOD-fade keyword and vector.
#include <cmath>
#include <limits>

#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

namespace
{
// Resolves the name to its built-in slot and reads the texture bound there. An unknown name fails
// the expectation but does not stop the test, which then reads slot 0.
TextureID Bound(const char* name)
{
    int slot = 0;
    EXPECT_TRUE(IsBuiltinTexEnvParam(name, slot));
    return Prismoda::GetBuiltinTexEnv(slot).GetEffectiveTextureID();
}

bool KeywordOn(const char* keyword) { return GetEnabledShaderKeywords().IsEnabled(GetShaderKeyword(keyword)); }

// Reads the value back from the device's built-in parameters, where the setup code leaves it for
// shaders.
Vector4f LightmapST(GfxDevice& device)
{
    int index = 0;
    EXPECT_TRUE(IsBuiltinVectorParam("ovana_LightmapST", index));
    return device.GetBuiltinParamValues().GetVectorParam(BuiltinShaderVectorParam(index));
}

using LightmapSetupTest = RenderLoopFixture;
} // namespace

TEST_F(LightmapSetupTest, NoLightmapGivesTheOffKeywordsAndLeavesTheBindings)
{
    const LightmapTextureIDs records[1] = {{7, 8, 9}};
    // Bindings are global and may hold something from an earlier test, so the check is for no
    // change and not for a fixed ID.
    const TextureID before = Bound("ovana_Lightmap");
    // Index 255 means no lightmap. Mode 2 would otherwise turn on the directional keyword.
    EXPECT_FALSE(SetupLightmapRecords(records, 1, 2, 255, Vector4f(2, 2, 0, 0), true));
    EXPECT_TRUE(KeywordOn("LIGHTMAP_OFF"));
    EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_OFF"));
    EXPECT_FALSE(KeywordOn("LIGHTMAP_ON"));
    EXPECT_FALSE(KeywordOn("DIRLIGHTMAP_ON"));
    EXPECT_EQ(Bound("ovana_Lightmap"), before);
    // The first ID alone decides whether a slot is empty; 8 and 9 do not make up for the 0.
    const LightmapTextureIDs empty[1] = {{0, 8, 9}};
    EXPECT_FALSE(SetupLightmapRecords(empty, 1, 2, 0, Vector4f(1, 1, 0, 0), true)) << "an empty slot";
    EXPECT_FALSE(SetupLightmaps(nullptr, 0, Vector4f(1, 1, 0, 0), true)) << "no settings, no lightmaps";
}

TEST_F(LightmapSetupTest, ALightmappedObjectBindsItsMapsWithBlackForMissingOnes)
{
    const LightmapTextureIDs records[2] = {{7, 8, 9}, {11, 0, 0}};
    // Index 1 picks the record {11, 0, 0}, and each zero in it is replaced by the default texture.
    // The last argument asks for the lightmap matrix as well.
    EXPECT_TRUE(SetupLightmapRecords(records, 2, 1, 1, Vector4f(2, 3, 0.25f, 0.5f), true));
    EXPECT_TRUE(KeywordOn("LIGHTMAP_ON"));
    EXPECT_FALSE(KeywordOn("LIGHTMAP_OFF"));
    EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_OFF"));
    EXPECT_EQ(Bound("ovana_Lightmap"), 11);
    EXPECT_EQ(Bound("ovana_LightmapInd"), GetDefaultLightmapTexture());
    EXPECT_EQ(Bound("ovana_LightmapThird"), GetDefaultLightmapTexture());
    EXPECT_EQ(LightmapST(device).y, 3.0f);
    const Matrix4x4f& matrix = device.GetBuiltinParamValues().GetMatrixParam(kShaderMatLightmap);
    // The scale (2, 3) goes on the matrix diagonal and the offset (0.25, 0.5) into its last
    // column.
    EXPECT_EQ(matrix.Get(0, 0), 2.0f);
    EXPECT_EQ(matrix.Get(1, 1), 3.0f);
    EXPECT_EQ(matrix.Get(0, 3), 0.25f);
    EXPECT_EQ(matrix.Get(1, 3), 0.5f);

    // Depends on the call above: the vector moves on to 5 while the matrix must still hold the 2
    // set there.
    EXPECT_TRUE(SetupLightmapRecords(records, 2, 2, 0, Vector4f(5, 5, 0, 0), false));
    EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_ON")) << "mode 2 is directional";
    EXPECT_FALSE(KeywordOn("DIRLIGHTMAP_OFF"));
    EXPECT_EQ(Bound("ovana_LightmapInd"), 8);
    EXPECT_EQ(LightmapST(device).x, 5.0f);
    EXPECT_EQ(device.GetBuiltinParamValues().GetMatrixParam(kShaderMatLightmap).Get(0, 0), 2.0f)
        << "without set-matrix the lightmap matrix is left alone";
}

TEST_F(LightmapSetupTest, LODFadeKeywordIsOffOnlyForTheNotFadingValue)
{
    struct Case
    {
        float fade;
        bool enabled;
    };
    // 0.999f itself stands for not fading, and a value barely above it already counts as fading.
    // NaN does too, which an inequality test gives and a less-than test would not.
    const Case cases[] = {
        {0.999f, false}, {0.9990001f, true}, {0.5f, true}, {std::numeric_limits<float>::quiet_NaN(), true}};
    for (const Case& c : cases)
    {
        SetupLODFade(device, c.fade, 2.0f);
        EXPECT_EQ(KeywordOn("ENABLE_LOD_FADE"), c.enabled) << c.fade;
        const Vector4f& vector = device.GetBuiltinParamValues().GetInstanceVectorParam(kShaderInstanceVecScale);
        EXPECT_EQ(vector.w, 2.0f);
        // NaN is unequal to itself, so that case needs its own comparison.
        EXPECT_TRUE(vector.z == c.fade || (std::isnan(vector.z) && std::isnan(c.fade)));
    }
}
