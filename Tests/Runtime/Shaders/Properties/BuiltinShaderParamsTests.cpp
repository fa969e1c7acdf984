/*
 * Checks the mapping between builtin shader parameter names and their indices in separate tables,
 * and the starting values of the parameters. A name, or an alias of it, leads to an index through
 * a hashed lookup or, for vectors, also a linear scan; an index leads back to a single name. The
 * lookup tables are shared by the whole process and can be dropped and built again between
 * lookups.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"

namespace
{
// The test loops from kVector up to kNone, so a new table must go before kNone and needs a case in
// Lookup.
enum Table
{
    kVector,
    kMatrix,
    kTexEnv,
    kPerDrawMatrix,
    kPerDrawVector,
    kNone
};

// Several names may carry the same index: "ovana_LightColor2" and "glstate_light2_diffuse" both
// give vector 2, and "_World2Shadow" and "ovana_World2Shadow0" both give matrix 5.
struct NameCase
{
    const char* name;
    Table table;
    // Not compared for kNone rows, where each lookup is expected to miss.
    int index;
};

// Names, aliases and the names found in no tagged table.
const NameCase kNameCases[] = {
    {"ovana_LightColor2", kVector, 2},
    {"glstate_light2_diffuse", kVector, 2},
    {"glstate_light3_position", kVector, 11},
    {"glstate_light0_attenuation", kVector, 24},
    {"glstate_lightmodel_ambient", kVector, 32},
    {"_glesFrontMaterial.shininess", kVector, 114},
    {"_glesFogParams", kVector, 117},
    {"_World2Shadow", kMatrix, 5},
    {"ovana_World2Shadow", kMatrix, 5},
    {"ovana_World2Shadow0", kMatrix, 5},
    {"ovana_World2Shadow3", kMatrix, 8},
    {"_LightMatrix0", kMatrix, 14},
    {"white", kTexEnv, 0},
    {"grey", kTexEnv, 4},
    {"ovana_RandomRotation16", kTexEnv, 13},
    {"glstate_matrix_mvp", kPerDrawMatrix, 0},
    {"glstate_matrix_texture7", kPerDrawMatrix, 13},
    {"_glesNormalMatrix", kPerDrawMatrix, 14},
    {"ovana_Scale", kPerDrawVector, 0},
    {"_MainTex", kNone, 0},
    {"ovana_lightcolor2", kNone, 0},
    {"", kNone, 0},
};

// Passes index straight through to the chosen table's function, so what is left in it after a miss
// is that function's doing.
bool Lookup(Table table, const char* name, int& index)
{
    switch (table)
    {
    case kVector:
        return IsBuiltinVectorParam(name, index);
    case kMatrix:
        return IsBuiltinMatrixParam(name, index);
    case kTexEnv:
        return IsBuiltinTexEnvParam(name, index);
    case kPerDrawMatrix:
        return IsBuiltinPerDrawMatrixParam(name, index);
    case kPerDrawVector:
        return IsBuiltinPerDrawVectorParam(name, index);
    default:
        return false;
    }
}
} // namespace

TEST(BuiltinShaderParams, EachNameIsFoundInItsOwnTableOnly)
{
    for (const NameCase& c : kNameCases)
        for (int table = kVector; table < kNone; ++table)
        {
            // No table has an index of -7, so a lookup that writes on a miss is noticed.
            int index = -7;
            const bool found = Lookup(Table(table), c.name, index);
            SCOPED_TRACE(std::string(c.name) + " in table " + std::to_string(table));
            EXPECT_EQ(found, table == c.table);
            EXPECT_EQ(index, found ? c.index : -7) << "a miss leaves the index alone";
        }
}

TEST(BuiltinShaderParams, NamesComeFromTheSourceListsNeverFromAliases)
{
    // The way back is not symmetric: "glstate_light2_diffuse" finds index 2, but index 2 gives
    // only the source list's name.
    EXPECT_STREQ(GetBuiltinVectorParamName(2), "ovana_LightColor2");
    EXPECT_STREQ(GetBuiltinVectorParamName(8), "ovana_LightPosition0");
    EXPECT_STREQ(GetBuiltinMatrixParamName(5), "_World2Shadow");
    EXPECT_STREQ(GetBuiltinTexEnvParamName(12), "_DitherMaskLOD");
    EXPECT_STREQ(GetBuiltinPerDrawMatrixParamName(0), "glstate_matrix_mvp");
    EXPECT_STREQ(GetBuiltinPerDrawVectorParamName(0), "ovana_Scale");
    // Indices run from 0 to count - 1. The count itself and -1 fall just outside and give null
    // instead of reading past the list.
    EXPECT_EQ(GetBuiltinVectorParamName(kShaderVecCount), nullptr);
    EXPECT_EQ(GetBuiltinMatrixParamName(-1), nullptr);
    EXPECT_EQ(GetBuiltinTexEnvParamName(kShaderTexEnvCount), nullptr);
}

TEST(BuiltinShaderParams, EveryIndexRoundTripsAndTheScanAgreesWithTheHash)
{
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        const char* name = GetBuiltinVectorParamName(i);
        int hashed = -1;
        int scanned = -1;
        // Asserts rather than expects, since the index compared below means nothing after a failed
        // lookup.
        ASSERT_TRUE(IsBuiltinVectorParam(name, hashed)) << name;
        ASSERT_TRUE(ScanBuiltinVectorParam(name, scanned)) << name;
        EXPECT_EQ(hashed, i);
        EXPECT_EQ(scanned, i);
    }
    for (int i = 0; i < kShaderMatCount; ++i)
    {
        int index = -1;
        ASSERT_TRUE(IsBuiltinMatrixParam(GetBuiltinMatrixParamName(i), index));
        EXPECT_EQ(index, i);
    }
    for (int i = 0; i < kShaderTexEnvCount; ++i)
    {
        int index = -1;
        ASSERT_TRUE(IsBuiltinTexEnvParam(GetBuiltinTexEnvParamName(i), index));
        EXPECT_EQ(index, i);
    }
    int index = -1;
    // The scan knows the aliases too: light 0's attenuation is vector 24, so light 1's is 25. The
    // miss after it must leave that 25 in place.
    EXPECT_TRUE(ScanBuiltinVectorParam("glstate_light1_attenuation", index));
    EXPECT_EQ(index, 25);
    EXPECT_FALSE(ScanBuiltinVectorParam("_MainTex", index));
    EXPECT_EQ(index, 25);
}

TEST(BuiltinShaderParams, TablesCanBeRebuiltAfterCleanup)
{
    // The next lookup comes with no set-up call in between, so it has to rebuild the dropped table
    // itself. "ovana_World2Shadow2" is then again two past the first shadow matrix, 5 + 2 = 7.
    CleanupBuiltinShaderParamNames();
    int index = -1;
    EXPECT_TRUE(IsBuiltinMatrixParam("ovana_World2Shadow2", index));
    EXPECT_EQ(index, 7);
}

TEST(BuiltinShaderParamValues, StartZeroExceptTheFirstFourLightPositions)
{
    BuiltinShaderParamValues values;
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        const Vector4f& v = values.GetVectorParam(BuiltinShaderVectorParam(i));
        // The first light position is vector 8, so vectors 8 to 11 start as (1, 0, 0, 0) and the
        // others as zero.
        const float x = i >= kShaderVecLightPosition0 && i < kShaderVecLightPosition0 + 4 ? 1.0f : 0.0f;
        EXPECT_EQ(v.x, x) << i;
        EXPECT_EQ(v.y, 0.0f) << i;
        EXPECT_EQ(v.z, 0.0f) << i;
        EXPECT_EQ(v.w, 0.0f) << i;
    }
    for (int i = 0; i < kShaderMatCount; ++i)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(values.GetMatrixParam(BuiltinShaderMatrixParam(i))[k], 0.0f);
    EXPECT_EQ(values.GetInstanceVectorParam(kShaderInstanceVecScale).w, 0.0f);
}
