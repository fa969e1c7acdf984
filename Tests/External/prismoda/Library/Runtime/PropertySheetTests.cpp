// Property sheets: where lookups find their values, the float pool, the
// texture companions, copies, dimension messages, and every tag and
// position fed to every lookup.
#include <gtest/gtest.h>

#include <cstdint>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/External/prismoda/Library/Runtime/ShaderRuntimeTestSupport.h"
#include "Tests/TestSupport/LogCapture.h"

using Prismoda::PropertySheet;
using Prismoda::TexEnv;

namespace
{
// Writes the index directly, without going through a name string, so a test can build tag and
// position combinations that no name need produce. The unsigned argument lets the top bits be
// given as plain hex.
FastPropertyName Raw(std::uint32_t index)
{
    FastPropertyName name;
    name.index = std::int32_t(index);
    return name;
}

class PropertySheetTest : public ShaderRuntimeTest
{
protected:
    // Fetches the global sheet at the time of the call, since the base fixture sets up and cleans
    // up the shader globals around each test.
    PropertySheet& Global() { return *Prismoda::GetGlobalPropertySheet(); }
};
} // namespace

// ---- Lookup sources ------------------------------------------------------------------------------
TEST_F(PropertySheetTest, LookupsReportWhereTheyFoundTheValue)
{
    // Gives built-in vector 7 a known x. A float lookup of a built-in vector name returns that x,
    // here 2.5.
    device.GetBuiltinParamValues().SetVectorParam(BuiltinShaderVectorParam(7), Vector4f(2.5f, 3, 4, 5));
    PropertySheet sheet;
    const FastPropertyName own("_OwnValue"), shared("_SharedValue"), missing("_NoSuchValue");
    // One name is stored as a float, a vector and a matrix at once. The three kinds do not replace
    // each other, so each lookup below finds its own value.
    sheet.SetFloat(own, 1.5f);
    sheet.SetVector(own, 1, 2, 3, 4);
    sheet.SetMatrix(own, Matrix4x4f());
    Global().SetFloat(shared, 7.0f);
    Global().SetVector(shared, 7, 8, 9, 10);
    Global().SetMatrix(shared, Matrix4x4f());

    struct Case
    {
        FastPropertyName name;
        int source;
        float x;
    };
    // The matrix loop further down indexes these cases by position, so their order must match the
    // sources array there.
    const Case cases[] = {
        {FastPropertyName(), Prismoda::kPropertyUnnamed, 0.0f},
        {Raw(0x40000000u | 7), Prismoda::kPropertyFromBuiltin, 2.5f},
        {own, Prismoda::kPropertyFromSheet, 1.5f},
        {shared, Prismoda::kPropertyFromGlobalSheet, 7.0f},
        {missing, Prismoda::kPropertyNotFound, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Preset to a value that is no expected source, so a lookup that forgets to report one
        // fails the test.
        int source = -1;
        EXPECT_EQ(*PropertySheet::GetFloatValue(&sheet, c.name, &source), c.x) << c.name.index;
        EXPECT_EQ(source, c.source) << c.name.index;
        source = -1;
        const Vector4f& vector = *PropertySheet::GetVectorValue(&sheet, c.name, &source);
        EXPECT_EQ(source, c.source) << c.name.index;
        if (c.source == Prismoda::kPropertyFromSheet)
            EXPECT_EQ(vector.w, 4.0f);
    }
    // A null sheet reads the global sheet only.
    int source = -1;
    EXPECT_EQ(*PropertySheet::GetFloatValue(nullptr, shared, &source), 7.0f);
    EXPECT_EQ(source, Prismoda::kPropertyFromGlobalSheet);
    // The name is set in the local sheet, but with a null sheet that value is out of reach and the
    // result is the default 0.
    EXPECT_EQ(*PropertySheet::GetFloatValue(nullptr, own, &source), 0.0f);
    EXPECT_EQ(source, Prismoda::kPropertyNotFound);

    const int wanted[] = {16, 16, 16, 16, 16};
    // Differs from the cases table in the second entry. That name has the vector tag 0x40000000,
    // so floats and vectors find a built-in but a matrix lookup does not.
    const int sources[] = {Prismoda::kPropertyUnnamed, Prismoda::kPropertyNotFound, Prismoda::kPropertyFromSheet,
                           Prismoda::kPropertyFromGlobalSheet, Prismoda::kPropertyNotFound};
    for (int i = 0; i < 5; ++i)
    {
        const Prismoda::MatrixValue value = PropertySheet::GetMatrixValue(&sheet, cases[i].name, wanted[i], &source);
        EXPECT_EQ(source, sources[i]) << i; // a vector-tagged name is no matrix
        // A failed lookup still hands back 16 readable floats beginning with 1, so the caller
        // needs no null check in these cases.
        EXPECT_EQ(value.count, 16);
        EXPECT_EQ(value.values[0], 1.0f);
    }
}

TEST_F(PropertySheetTest, AMatrixIsTakenOnlyWhenItHoldsTheFloatsWanted)
{
    PropertySheet sheet;
    const FastPropertyName name("_FourFloats");
    const float four[4] = {5, 6, 7, 8};
    // Stores four floats under the name, fewer than the 16 of a full matrix.
    sheet.SetMatrix(name, 4, four);
    int source = -1;
    // Four floats cannot fill a request for 16, so the stored entry is passed over and the
    // 16-float default is returned instead.
    Prismoda::MatrixValue value = PropertySheet::GetMatrixValue(&sheet, name, 16, &source);
    EXPECT_EQ(source, Prismoda::kPropertyNotFound);
    EXPECT_EQ(value.count, 16);
    // A request smaller than the stored array succeeds and count is cut to the request: 3 of the 4
    // floats, the last being 7.
    value = PropertySheet::GetMatrixValue(&sheet, name, 3, &source);
    EXPECT_EQ(source, Prismoda::kPropertyFromSheet);
    EXPECT_EQ(value.count, 3);
    EXPECT_EQ(value.values[2], 7.0f);
    // A request for 20 does not fall back as 16 does. It returns the stored array with count 4, so
    // a reader must go by count and not by what it asked for.
    value = PropertySheet::GetMatrixValue(&sheet, name, 20, &source);
    EXPECT_EQ(source, Prismoda::kPropertyFromSheet);
    EXPECT_EQ(value.count, 4);
}

// ---- Storage ----------------------------------------------------------------------------------------
TEST_F(PropertySheetTest, SetMatrixGrowsThePoolOnceThenReusesIt)
{
    PropertySheet sheet;
    const FastPropertyName name("_Projection");
    Matrix4x4f matrix;
    // Element 12 is changed between the two writes, so the later read proves that the second write
    // replaced the first in the same storage.
    matrix[12] = 3.0f;
    sheet.SetMatrix(name, matrix);
    EXPECT_EQ(sheet.GetFloatPoolSize(), 16u);
    matrix[12] = 4.0f;
    // The name already owns 16 floats, so the pool keeps its size. A new name below adds another
    // 16, making 32.
    sheet.SetMatrix(name, matrix);
    EXPECT_EQ(sheet.GetFloatPoolSize(), 16u);
    int count = 0;
    EXPECT_EQ(sheet.GetMatrixStorage(name, &count)[12], 4.0f);
    EXPECT_EQ(count, 16);
    sheet.SetMatrix(FastPropertyName("_Other"), matrix);
    EXPECT_EQ(sheet.GetFloatPoolSize(), 32u);
}

TEST_F(PropertySheetTest, VectorSettersTellNewEntriesAndComponentsStartAtZero)
{
    PropertySheet sheet;
    const FastPropertyName name("_Tint");
    // The return value is true when the call creates the entry and false when it overwrites one.
    EXPECT_TRUE(sheet.SetVector(name, 1, 2, 3, 4));
    EXPECT_FALSE(sheet.SetVector(name, 5, 6, 7, 8));
    const FastPropertyName fresh("_FreshTint");
    // Setting one component creates the vector. Index 2 is z, and the components not set must read
    // 0 rather than leftover memory.
    sheet.SetVectorComponent(fresh, 2, 9.0f);
    sheet.SetVectorComponent(fresh, 4, 9.0f); // outside 0..3: nothing
    const Vector4f& value = *PropertySheet::GetVectorValue(&sheet, fresh);
    EXPECT_EQ(value.x, 0.0f);
    EXPECT_EQ(value.z, 9.0f);
    EXPECT_EQ(value.w, 0.0f);
    EXPECT_TRUE(sheet.HasProperty(fresh));
    EXPECT_FALSE(sheet.HasProperty(FastPropertyName("_Absent")));
}

// ---- Texture properties -----------------------------------------------------------------------------
TEST_F(PropertySheetTest, CompanionsDefaultAndStayPutAsTheMapGrows)
{
    PropertySheet sheet;
    const FastPropertyName name("_CompanionTex");
    // Creating a texture property also creates its environment and two vectors, scale-offset and
    // texel size. With no texture the environment has id 0, accepts any dimension and points back
    // to this sheet.
    PropertySheet::TextureProperty& property = sheet.GetOrCreateTextureProperty(name);
    EXPECT_EQ(property.texEnv->GetDeclaredDimension(), Prismoda::kPropertyTexDimAny);
    EXPECT_EQ(property.texEnv->GetTextureID(), 0u);
    EXPECT_FALSE(property.texEnv->GetDefaultTextureName().IsValid());
    EXPECT_EQ(property.texEnv->GetOwnerSheet(), &sheet);
    Vector4f* scaleOffset = property.scaleOffset;
    EXPECT_EQ(*scaleOffset, Vector4f(1, 1, 0, 0));
    EXPECT_EQ(*property.texelSize, Vector4f(1, 1, 1, 1));
    // The scale-offset companion is an ordinary vector of the sheet, stored under the texture's
    // name plus _ST. Both routes must lead to the same address.
    EXPECT_EQ(PropertySheet::GetVectorValue(&sheet, FastPropertyName("_CompanionTex_ST")), scaleOffset);
    // Adds 200 vectors to make the map grow. The property keeps plain pointers to its companions,
    // so storage that moved its values would leave those pointers dangling.
    for (int i = 0; i < 200; ++i)
        sheet.SetVector(FastPropertyName(("_Filler" + std::to_string(i)).c_str()), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(PropertySheet::GetVectorValue(&sheet, FastPropertyName("_CompanionTex_ST")), scaleOffset);
    EXPECT_EQ(sheet.GetTextureProperty(name)->scaleOffset, scaleOffset);
}

TEST_F(PropertySheetTest, AnExistingCompanionVectorKeepsItsValue)
{
    PropertySheet sheet;
    // The _ST vector exists before its texture does. Creating the property must adopt it and not
    // reset it to the default (1, 1, 0, 0).
    sheet.SetVector(FastPropertyName("_KeptTex_ST"), 2, 3, 0.5f, 0.25f);
    const PropertySheet::TextureProperty& property = sheet.GetOrCreateTextureProperty(FastPropertyName("_KeptTex"));
    EXPECT_EQ(*property.scaleOffset, Vector4f(2, 3, 0.5f, 0.25f));
}

TEST_F(PropertySheetTest, ACopyKeepsItsSourcesScaleOffsetValues)
{
    PropertySheet source;
    const FastPropertyName name("_CopiedTex");
    // These setters create the property themselves. The offset fills z and w, and component 0 is
    // the x scale, which gives (3, 1, 0.25, 0.5).
    source.SetTextureOffset(name, 0.25f, 0.5f);
    source.SetTextureScaleOffsetComponent(name, 0, 3.0f);
    // The copy needs its own environment and its own companion vectors. If it shared pointers with
    // the source, a change to one sheet would show in the other. It is made with new because it
    // ends through Release, starting from one reference.
    PropertySheet* copy = new PropertySheet(source);
    const PropertySheet::TextureProperty* copied = copy->GetTextureProperty(name);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->texEnv, source.GetTextureProperty(name)->texEnv);
    EXPECT_EQ(copied->texEnv->GetOwnerSheet(), copy);
    EXPECT_NE(copied->scaleOffset, source.GetTextureProperty(name)->scaleOffset);
    EXPECT_EQ(*copied->scaleOffset, Vector4f(3, 1, 0.25f, 0.5f));
    // The copied environment has no scale-offset target, although the property itself points to
    // the copy's vector.
    EXPECT_EQ(copied->texEnv->GetScaleOffsetTarget(), nullptr);
    EXPECT_EQ(copy->GetRefCount(), 1);
    copy->Release();
}

TEST_F(PropertySheetTest, ASetterMadePropertyFallsThroughToTheGlobalSheetThenTheDefault)
{
    PropertySheet sheet;
    const FastPropertyName name("_UndeclaredTex");
    // Creates the property without a texture. Such an entry must not hide a texture of the same
    // name in the global sheet.
    sheet.SetTextureOffset(name, 0.5f, 0.5f);
    int source = -1;
    // With no texture in either sheet, the default environment is chosen by the dimension asked
    // for, 2 here and 4 below.
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, name, 2, &source), &Prismoda::GetDefaultTexEnv(2));
    EXPECT_EQ(source, Prismoda::kPropertyNotFound);
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, name, 4, &source), &Prismoda::GetDefaultTexEnv(4));

    DimensionTexture& texture = MakeTexture(8, 8);
    TexEnv* shared = Global().SetTexture(name, &texture);
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, name, 2, &source), shared);
    EXPECT_EQ(source, Prismoda::kPropertyFromGlobalSheet);
    // The 2D texture also answers a lookup with dimension 5, while 4 is refused below.
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, name, 5, &source), shared);
    // A 2D texture does not serve a cube-map lookup.
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, name, 4, &source), &Prismoda::GetDefaultTexEnv(4));

    // Once the local sheet has a texture of its own, it comes before the global one.
    TexEnv* own = sheet.SetTexture(name, &texture);
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, name, 2, &source), own);
    EXPECT_EQ(source, Prismoda::kPropertyFromSheet);
}

TEST_F(PropertySheetTest, AnUnassignedPropertyTakesItsDefaultTexture)
{
    PropertySheet sheet;
    DimensionTexture& texture = MakeTexture(4, 4);
    const FastPropertyName declared("_DeclaredTex"), fallback("_FallbackTex");
    // Declares the property with no texture but with a default texture name. That name has no
    // texture yet, so the first lookup ends at the default environment.
    sheet.AddTextureProperty(declared, TexEnv(2, fallback, FastPropertyName(), 0));
    int source = -1;
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, declared, 2, &source), &Prismoda::GetDefaultTexEnv(2));
    // Giving the default name a texture in the global sheet changes the result without touching
    // the property, so the name is resolved at lookup. The source reported is where the default
    // was found.
    TexEnv* standIn = Global().SetTexture(fallback, &texture);
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, declared, 2, &source), standIn);
    EXPECT_EQ(source, Prismoda::kPropertyFromGlobalSheet);

    // A default naming a built-in texture reads the device's environment.
    const FastPropertyName white("white");
    // Puts a texture into the built-in environment, since one without a texture is not used by
    // lookups.
    Prismoda::GetBuiltinTexEnv(white.BuiltinIndex()).SetTextureAndTexelSize(&texture, nullptr, -1);
    sheet.AddTextureProperty(FastPropertyName("_WhiteDefault"), TexEnv(2, white, FastPropertyName(), 0));
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, FastPropertyName("_WhiteDefault"), 2, &source),
              &Prismoda::GetBuiltinTexEnv(white.BuiltinIndex()));
    EXPECT_EQ(source, Prismoda::kPropertyFromBuiltin);
    // The built-in name itself finds the device's environment first.
    source = -1;
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, white, 5, &source), &Prismoda::GetBuiltinTexEnv(white.BuiltinIndex()));
    EXPECT_EQ(source, Prismoda::kPropertyFromBuiltin);
    int dimension = -1, texGen = -1;
    // The dimension reported is that of the texture now installed in the built-in environment.
    PropertySheet::GetTexEnvInfo(&sheet, white, dimension, texGen);
    EXPECT_EQ(dimension, 2);
}

TEST_F(PropertySheetTest, ACubeMapOnA2DPropertyLogsBothMessagesAndStaysBound)
{
    PropertySheet sheet;
    const FastPropertyName name("_FlatTex");
    sheet.AddTextureProperty(name, TexEnv(2, FastPropertyName(), FastPropertyName(), 0));
    DimensionTexture& cube = MakeTexture(16, 16, kTexDimCUBE);
    // Capturing starts just before the assignment, so the count of two covers that call alone.
    LogCapture log;
    TexEnv* environment = sheet.SetTexture(name, &cube);
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0].message,
              "Error assigning cubemap texture to 2D texture property: Dimensions must match");
    EXPECT_EQ(log.Messages()[1].message,
              "Error assigning cubemap texture to 2D texture property '_FlatTex': Dimensions must match");
    // A mismatch is reported but not refused: the environment takes the cube map's id and
    // dimension and counts as a user of the texture.
    EXPECT_EQ(environment->GetTextureID(), cube.GetTextureID());
    EXPECT_EQ(environment->GetDimension(), int(kTexDimCUBE));
    EXPECT_TRUE(environment->IsTextureUser());

    log.Clear();
    // The setter with placement goes through the same check. The log is cleared first, so its two
    // messages are counted on their own.
    sheet.SetTextureWithPlacement(name, &cube, 1, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(log.Count("Dimensions must match"), 2);
}

TEST_F(PropertySheetTest, TexelSizeFollowsTheTextureAndResetsWithout)
{
    PropertySheet sheet;
    const FastPropertyName name("_SizedTex");
    DimensionTexture& texture = MakeTexture(32, 8);
    sheet.SetTexture(name, &texture);
    // The vector holds 1/width, 1/height, width and height. For 32 by 8 that is (0.03125, 0.125,
    // 32, 8).
    EXPECT_EQ(*sheet.GetTextureProperty(name)->texelSize, Vector4f(1.0f / 32, 1.0f / 8, 32, 8));
    // Assigning null restores the all-ones texel size and ends the environment's registration as a
    // user of the texture.
    sheet.SetTexture(name, nullptr);
    EXPECT_EQ(*sheet.GetTextureProperty(name)->texelSize, Vector4f(1, 1, 1, 1));
    EXPECT_FALSE(sheet.GetTexEnvRaw(name)->IsTextureUser());
}

TEST_F(PropertySheetTest, UVScaleChangesReachTheScaleOffsetVector)
{
    PropertySheet sheet;
    const FastPropertyName name("_ScaledTex");
    DimensionTexture& texture = MakeTexture(8, 8);
    sheet.SetTextureWithPlacement(name, &texture, 2, 3, 0.5f, 0.25f, 0, 0, 0);
    EXPECT_EQ(*sheet.GetTextureProperty(name)->scaleOffset, Vector4f(2, 3, 0.5f, 0.25f));
    // The vector holds the property's scale times the texture's UV scale: x becomes 2 * 0.5 = 1, y
    // stays 3 * 1 = 3, and the offset is left alone. The change arrives without another call on
    // the sheet.
    texture.SetUVScale(0.5f, 1.0f);
    EXPECT_EQ(*sheet.GetTextureProperty(name)->scaleOffset, Vector4f(1, 3, 0.5f, 0.25f));
    // The value given is the scale before the UV factor, so 4 is stored as 4 * 0.5 = 2.
    sheet.SetTextureScaleOffsetComponent(name, 0, 4.0f);
    EXPECT_EQ(sheet.GetTextureProperty(name)->scaleOffset->x, 2.0f);
}

TEST_F(PropertySheetTest, MemoryUsageCountsEveryEntry)
{
    PropertySheet sheet;
    // Measured on the empty sheet, so the check depends on the growth and not on the size of the
    // sheet object.
    const std::size_t empty = sheet.GetMemoryUsage();
    sheet.SetFloat(FastPropertyName("_UsageFloat"), 1);
    sheet.AddColorPropertyName(FastPropertyName("_UsageColor"));
    sheet.SetMatrix(FastPropertyName("_UsageMatrix"), Matrix4x4f());
    sheet.GetOrCreateTextureProperty(FastPropertyName("_UsageTex")); // and its two companions
    // The growth adds up to 100, of which 2 * 20 is for the companion vectors that came with the
    // texture property.
    EXPECT_EQ(sheet.GetMemoryUsage(), empty + 8 + 8 + 12 + 16 + 16 + 2 * 20);
}

// ---- Every tag and position -----------------------------------------------------------------------
TEST_F(PropertySheetTest, EveryTagAndPositionReachesOnlyItsOwnTable)
{
    PropertySheet sheet;
    // The top two bits of an index are the tag and the other 30 are the position.
    const std::uint32_t tags[] = {0x40000000u, 0x80000000u, 0xC0000000u};
    std::vector<std::uint32_t> positions;
    for (std::uint32_t position = 0; position < 130; ++position)
        positions.push_back(position);
    // The largest position that leaves the tag bits clear. Joined with tag 0xC0000000 it gives
    // 0xFFFFFFFF, which is -1, the index of an invalid name.
    positions.push_back(0x3FFFFFFFu);
    for (std::uint32_t tag : tags)
        for (std::uint32_t position : positions)
        {
            const FastPropertyName name = Raw(tag | position);
            if (!name.IsValid())
                continue; // -1, checked below
            // Float and vector lookups are expected to go by position alone here, under all three
            // tags. The matrix and texture checks below also require their own tag.
            const bool vectorTable = position < std::uint32_t(kShaderVecCount);
            int source = -1;
            PropertySheet::GetFloatValue(&sheet, name, &source);
            EXPECT_EQ(source, vectorTable ? Prismoda::kPropertyFromBuiltin : Prismoda::kPropertyNotFound)
                << std::hex << name.index;
            PropertySheet::GetVectorValue(&sheet, name, &source);
            EXPECT_EQ(source, vectorTable ? Prismoda::kPropertyFromBuiltin : Prismoda::kPropertyNotFound);

            const bool matrixTable = tag == 0x80000000u && position < std::uint32_t(kShaderMatCount);
            const Prismoda::MatrixValue matrix = PropertySheet::GetMatrixValue(&sheet, name, 16, &source);
            EXPECT_EQ(source, matrixTable ? Prismoda::kPropertyFromBuiltin : Prismoda::kPropertyNotFound)
                << std::hex << name.index;
            EXPECT_EQ(matrix.count, 16);

            const bool texEnvTable = tag == 0xC0000000u && position < std::uint32_t(kShaderTexEnvCount);
            // Finding a built-in environment is separate from using it. The environment exists for
            // these positions, yet GetTexEnv passes over it while it has no texture.
            EXPECT_EQ(Prismoda::FindBuiltinTexEnv(name) != nullptr, texEnvTable) << std::hex << name.index;
            // No built-in texture is installed, so none is usable.
            EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, name, 2, &source), &Prismoda::GetDefaultTexEnv(2));
            EXPECT_EQ(source, Prismoda::kPropertyNotFound);
            // Preset to 7 so that outputs left unwritten are noticed. An existing environment
            // without a texture reports 0, and a name with no environment reports -1.
            int dimension = 7, texGen = 7;
            PropertySheet::GetTexEnvInfo(&sheet, name, dimension, texGen);
            EXPECT_EQ(dimension, texEnvTable ? 0 : -1);
            EXPECT_EQ(texGen, texEnvTable ? 0 : -1);

            // A default-texture name of another table finds no built-in either.
            TexEnv environment(2, name, FastPropertyName(), 0);
            // Texture id 0 makes the environment turn to its default name. For any tag and
            // position tried here, the effective id must come out as 0.
            environment.SetTexture(0, 2, nullptr, nullptr);
            EXPECT_EQ(environment.GetEffectiveTextureID(), 0u);
        }
    int source = -1;
    // The invalid name skipped in the loop is checked here. It is reported as unnamed, which
    // differs from not found.
    PropertySheet::GetMatrixValue(&sheet, FastPropertyName(), 16, &source);
    EXPECT_EQ(source, Prismoda::kPropertyUnnamed);
    EXPECT_EQ(PropertySheet::GetTexEnv(&sheet, FastPropertyName(), 5, &source), &Prismoda::GetDefaultTexEnv(5));
    int dimension = 7, texGen = 7;
    PropertySheet::GetTexEnvInfo(&sheet, FastPropertyName(), dimension, texGen);
    EXPECT_EQ(dimension, -1);
}
