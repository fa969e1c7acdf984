// Texture environments: placement and the matrix, the unit record, binding,
// stages naming matrix properties, default textures.
#include <gtest/gtest.h>

#include <cmath>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "External/prismoda/Library/TextureEnvironment.h"
#include "Tests/External/prismoda/Library/Runtime/ShaderRuntimeTestSupport.h"

using Prismoda::PropertySheet;
using Prismoda::TexEnv;
using Prismoda::TexEnvData;

namespace
{
using TexEnvTest = ShaderRuntimeTest;

// (u, v) through a column-major texture matrix.
void Map(const float* m, float u, float v, float& outU, float& outV)
{
    // The point is taken as (u, v, 0, 1), so the third column drops out and elements 12 and 13 are
    // added whole.
    outU = m[0] * u + m[4] * v + m[12];
    outV = m[1] * u + m[5] * v + m[13];
}
} // namespace

TEST_F(TexEnvTest, AScaleWithinOneMillionthOfOneIsOneAndKeepsTheIdentity)
{
    TexEnv environment;
    // The difference from one is about 0.0000005, inside the one-millionth limit, so exactly 1 is
    // stored and the exact comparisons below hold.
    environment.SetScale(1.0000005f, 1.0f);
    EXPECT_EQ(environment.GetScale()[0], 1.0f);
    EXPECT_EQ(environment.GetScale()[1], 1.0f);
    EXPECT_TRUE(environment.IsIdentity());
    environment.SetOffset(0.0000005f, 0.0f);
    EXPECT_EQ(environment.GetOffset()[0], 0.0f);
    EXPECT_TRUE(environment.IsIdentity());
    // A pivot moves nothing by itself: with scale one and no rotation, its shift there and back
    // cancels out.
    environment.SetPivot(0.5f, 0.5f);
    EXPECT_TRUE(environment.IsIdentity());
    // A difference of 0.001 is far beyond the limit and is kept, so the identity is lost.
    environment.SetScale(1.001f, 1.0f);
    EXPECT_FALSE(environment.IsIdentity());
}

TEST_F(TexEnvTest, RotationNinetyAboutTheCentreTurnsTheCoordinates)
{
    TexEnv environment;
    environment.SetPivot(0.5f, 0.5f);
    environment.SetRotation(90.0f);
    EXPECT_FALSE(environment.IsIdentity());
    const float corners[][2] = {{0, 0}, {1, 0}, {0, 1}, {0.25f, 0.75f}};
    for (const auto& corner : corners)
    {
        float u = 0, v = 0;
        // The turn maps (u, v) to (v, 1 - u): (1, 0) goes to (0, 0) and (0.25, 0.75) goes to
        // (0.75, 0.75). The tolerance covers the sine and cosine of 90 degrees not being exact in
        // floats.
        Map(environment.GetOwnMatrix().GetPtr(), corner[0], corner[1], u, v);
        EXPECT_NEAR(u, corner[1], 1e-6f);
        EXPECT_NEAR(v, 1.0f - corner[0], 1e-6f);
    }
}

TEST_F(TexEnvTest, AComponentWithoutRotationIsWrittenStraightIn)
{
    TexEnv environment;
    environment.SetPivot(0.5f, 0.5f);
    environment.SetScale(2.0f, 2.0f);
    // Scaling by 2 about 0.5 needs a shift of -0.5, which keeps the centre in place: 2 * 0.5 - 0.5
    // = 0.5.
    EXPECT_FLOAT_EQ(environment.GetOwnMatrix()[12], 0.5f - 2.0f * 0.5f);
    // Component 2 is the u offset. Writing it also rebuilds the v translation from the plain
    // offset, which is why element 13 is 0 below and not -0.5.
    environment.SetScaleOffsetComponent(2, 0.25f);
    EXPECT_EQ(environment.GetOwnMatrix()[0], 2.0f);
    EXPECT_EQ(environment.GetOwnMatrix()[12], 0.25f); // the pivot no longer enters
    EXPECT_EQ(environment.GetOwnMatrix()[13], 0.0f);
}

TEST_F(TexEnvTest, AUVScaleHalvesTheFirstRowOfAnIdentityRecord)
{
    PropertySheet sheet;
    const FastPropertyName name("_HalfTex");
    DimensionTexture& texture = MakeTexture(8, 8);
    texture.SetUVScale(0.5f, 1.0f);
    TexEnv& environment = *sheet.SetTexture(name, &texture);
    // The environment's own placement ignores the texture's UV scale. The scale enters only in the
    // record that PrepareData fills, so the two can disagree about being the identity.
    EXPECT_TRUE(environment.IsIdentity());
    TexEnvData record;
    TexEnv::PrepareData(environment, name, &sheet, record);
    EXPECT_FALSE(record.IsIdentity());
    EXPECT_EQ(record.matrix[0], 0.5f);
    EXPECT_EQ(record.matrix[5], 1.0f);
    EXPECT_EQ(record.matrix[15], 1.0f);
    EXPECT_EQ(record.textureID, texture.GetTextureID());
    EXPECT_EQ(record.propertyName, name.index);
    EXPECT_EQ(record.GetDimension(), 2);
}

TEST_F(TexEnvTest, UnitEightBindsTheTextureWithoutATransform)
{
    TexEnv environment(2, FastPropertyName(), FastPropertyName(), Prismoda::kTexGenModeEyeLinear);
    environment.SetTexture(33, 2, nullptr, nullptr);
    TexEnvData record;
    TexEnv::PrepareData(environment, FastPropertyName(), nullptr, record);
    // Unit 7 gets both the texture and its transform, while unit 8 gets the texture alone. In the
    // logged transform, 2 is the dimension, 3 the eye-linear mode and 1 the identity flag.
    TexEnv::ApplyToUnit(7, 7, record);
    TexEnv::ApplyToUnit(8, 8, record);
    const std::vector<std::string> expected = {"SetTexture(2, 7, 7, 33, 2, 0)", "SetTextureTransform(7, 2, 3, 1)",
                                               "SetTexture(2, 8, 8, 33, 2, 0)"};
    EXPECT_EQ(device.calls, expected);
}

TEST_F(TexEnvTest, AStageNamingAMatrixPropertyChangesTheEnvironmentFoundEvenAGlobalOne)
{
    PropertySheet sheet;
    const FastPropertyName name("_ProjectedTex"), matrixName("_ProjectorMatrix");
    DimensionTexture& texture = MakeTexture(8, 8);
    // The texture is set in the global sheet alone and the matrix in the local one, so the lookup
    // below has to fall back to the global environment.
    TexEnv* global = Prismoda::GetGlobalPropertySheet()->SetTexture(name, &texture);
    Matrix4x4f projector;
    projector[12] = 0.75f;
    sheet.SetMatrix(matrixName, projector);
    TextureEnvironmentRecord stage;
    stage.texture = name;
    stage.matrixProperty = matrixName;
    // The lookup also writes: it stores the stage's matrix name in the environment it finds. As
    // that one is shared, later users of the global property see the change too.
    TexEnv& found = Prismoda::GetTexEnvForBinding(stage, &sheet);
    EXPECT_EQ(&found, global);
    EXPECT_EQ(global->GetMatrixProperty(), matrixName);
    // Naming a matrix property is enough to lose the identity, before the matrix value has been
    // read.
    EXPECT_FALSE(global->IsIdentity());
    TexEnvData record;
    TexEnv::PrepareData(found, name, &sheet, record);
    // The value comes from the sheet given to PrepareData, not from the sheet that owns the
    // environment.
    EXPECT_EQ(record.matrix[12], 0.75f);
    EXPECT_FALSE(record.IsIdentity());
}

TEST_F(TexEnvTest, AnyWithoutTextureBindsTheDefaultOfAnyAs2D)
{
    Prismoda::SetDefaultTextureID(5, 61);
    Prismoda::SetDefaultTextureID(2, 62);
    TexEnv environment(5, FastPropertyName(), FastPropertyName(), 0);
    TexEnvData record;
    // With no texture set, the default for the environment's own dimension is used: 61 from
    // dimension 5, not 62 from dimension 2. The record then reports dimension 2.
    TexEnv::PrepareData(environment, FastPropertyName(), nullptr, record);
    EXPECT_EQ(record.textureID, 61u);
    EXPECT_EQ(record.GetDimension(), 2);
    // It stays: a later default does not move it.
    Prismoda::SetDefaultTextureID(5, 70);
    // The first call stored the default's id in the environment, so this one finds 61 already
    // there.
    TexEnv::PrepareData(environment, FastPropertyName(), nullptr, record);
    EXPECT_EQ(record.textureID, 61u);
    TexEnvData cube;
    TexEnv::PrepareData(Prismoda::GetDefaultTexEnv(4), FastPropertyName(), nullptr, cube);
    EXPECT_EQ(cube.textureID, 0u); // nothing made the cube default yet
    EXPECT_EQ(cube.GetDimension(), 4);
}

TEST_F(TexEnvTest, ACopyJoinsTheTexturesUsersAndHearsItsChanges)
{
    DimensionTexture& texture = MakeTexture(8, 8);
    TexEnv original;
    original.SetTexture(texture.GetTextureID(), 2, &texture, nullptr);
    // Copying registers the copy with the texture as a user of its own, which is how the UV scale
    // change below reaches both environments.
    TexEnv copy(original);
    EXPECT_TRUE(copy.IsTextureUser());
    texture.SetUVScale(0.25f, 0.5f);
    EXPECT_EQ(copy.GetUVScale()[0], 0.25f);
    EXPECT_EQ(original.GetUVScale()[1], 0.5f);
    // Setting a bare id takes the copy off the texture's user list, so later changes to the
    // texture no longer reach it. The effective id becomes 90, but GetTextureID still gives the
    // original one.
    copy.SetTextureIDWithUVScale(90, 1.0f, 1.0f);
    EXPECT_FALSE(copy.IsTextureUser());
    EXPECT_EQ(copy.GetEffectiveTextureID(), 90u);
    EXPECT_EQ(copy.GetTextureID(), texture.GetTextureID());
}

TEST_F(TexEnvTest, ABuiltinInstallWritesTheTexelSizeVector)
{
    DimensionTexture& texture = MakeTexture(64, 16);
    Vector4f texelSize;
    // One call fills the caller's vector and the device's built-in vector 5. For 64 x 16 that is
    // (0.015625, 0.0625, 64, 16): the inverse sizes, then the sizes.
    Prismoda::GetBuiltinTexEnv(0).SetTextureAndTexelSize(&texture, &texelSize, 5);
    EXPECT_EQ(texelSize, Vector4f(1.0f / 64, 1.0f / 16, 64, 16));
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(BuiltinShaderVectorParam(5)), texelSize);
}
