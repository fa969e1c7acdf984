// The generated textures: the makers, the pixel generators of the built-in
// set (random rotations, attenuation, halo falloff, dither mask) and the
// set itself, built once and installed in the device's built-in slots.
#include "TextureTestSupport.h"

#include <cstdio>
#include <cstdlib>

#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/GeneratedTextures.h"

namespace
{
using GeneratedTextureTest = TextureFixture;

void CountPixel(Texture2D*, std::uint8_t* pixel, int x, int y, int width, int)
{
    pixel[0] = std::uint8_t(y * width + x);
}

int gCubeCalls = 0;
float gLastDirection[3] = {};
void RecordDirection(std::uint8_t* texel, float x, float y, float z)
{
    texel[0] = std::uint8_t(++gCubeCalls);
    gLastDirection[0] = x;
    gLastDirection[1] = y;
    gLastDirection[2] = z;
}
} // namespace

TEST_F(GeneratedTextureTest, TheMakerFillsRowByRowAndUploads)
{
    Texture2D* texture = CreateGeneratedTexture(4, 2, kTexFormatAlpha8, &CountPixel, false);
    ASSERT_NE(texture, nullptr);
    made.push_back(texture);
    EXPECT_EQ(texture->GetHideFlags(), 13);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(texture->GetRawImageData()[i], i);
    EXPECT_EQ(device.uploads.size(), 1u);
    EXPECT_EQ(CreateGeneratedTexture16(4, 4, kTexFormatRGBA32, nullptr, false), nullptr);
}

TEST_F(GeneratedTextureTest, TheRandomRotationsStartFromTheFixedState)
{
    ResetBuiltinRandomState();
    Texture2D* texture = CreateGeneratedTexture(16, 16, kTexFormatRGBA32, &GenerateRandomRotation, false);
    ASSERT_NE(texture, nullptr);
    made.push_back(texture);
    EXPECT_EQ(PixelAt(texture->GetRawImageData(), 16, 0, 0), (std::vector<std::uint8_t>{17, 192, 63, 17}));
    EXPECT_EQ(PixelAt(texture->GetRawImageData(), 16, 1, 0), (std::vector<std::uint8_t>{17, 192, 63, 17}));
    EXPECT_EQ(PixelAt(texture->GetRawImageData(), 16, 2, 0), (std::vector<std::uint8_t>{69, 241, 14, 69}));
}

TEST(BuiltinGenerators, AttenuationHaloAndDitherMask)
{
    std::uint8_t value = 0;
    const struct
    {
        int column, expected;
    } attenuation[] = {{0, 255}, {100, 74}, {512, 19}, {655, 15}, {656, 15}, {1000, 1}, {1023, 0}};
    for (const auto& c : attenuation)
    {
        GenerateAttenuation8(nullptr, &value, c.column, 0, 1024, 1);
        EXPECT_EQ(value, c.expected) << c.column;
    }
    std::uint16_t wide = 0;
    GenerateAttenuation16(nullptr, &wide, 0, 0, 1024, 1);
    EXPECT_EQ(wide, 65535);
    EXPECT_EQ(CalculateLightAttenuation(1.5f), 0.0f);

    const struct
    {
        int x, y, expected;
    } halo[] = {{32, 32, 255}, {16, 32, 191}, {48, 48, 128}, {0, 0, 0}, {0, 32, 0}};
    for (const auto& c : halo)
    {
        GenerateHaloFalloff(nullptr, &value, c.x, c.y, 64, 64);
        EXPECT_EQ(value, c.expected) << c.x << "," << c.y;
    }

    std::uint8_t slices[16 * 16];
    FillDitherMask(slices);
    const auto setCount = [&](int slice) {
        int count = 0;
        for (int i = 0; i < 16; ++i)
            count += slices[slice * 16 + i] == 255 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(setCount(0), 0);
    EXPECT_EQ(setCount(15), 16);
    EXPECT_EQ(setCount(1), 1);
    EXPECT_EQ(slices[16], 255); // slice 1: only (0, 0)
    EXPECT_EQ(setCount(8), 9);
    for (int k = 2; k < 8; ++k)
        EXPECT_EQ(setCount(k), k) << k;
}

TEST_F(GeneratedTextureTest, ACubeMapsTexelsGetTheirFaceDirections)
{
    GetDeviceCapabilities().hasCubeMaps = true;
    gCubeCalls = 0;
    Cubemap* cube = CreateGeneratedCubemap(2, kTexFormatRGBA32, &RecordDirection);
    GetDeviceCapabilities().hasCubeMaps = false;
    ASSERT_NE(cube, nullptr);
    made.push_back(cube);
    EXPECT_EQ(gCubeCalls, 24);
    // The last texel: face -Z, (x, y) = (1, 1): u = v = 0, direction (-0, -0, -1).
    EXPECT_EQ(gLastDirection[2], -1.0f);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(cube->GetRawImageData()[5 * cube->GetCompleteImageSize()], 21);
}

namespace
{
void ExpectTheBuiltInSetMadeOnceAndInstalled(UploadRecordingDevice& device)
{
    const int before = Object::FindObjectsOfType(kTexture2DClassID, nullptr);
    InitializeBuiltinTextures();
    const int after = Object::FindObjectsOfType(kTexture2DClassID, nullptr);
    // Nine 2D textures and the default 2D one; the recording device has no cube maps.
    EXPECT_EQ(after - before, 10);
    InitializeBuiltinTextures();
    EXPECT_EQ(Object::FindObjectsOfType(kTexture2DClassID, nullptr), after);

    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    int slot = 0;
    ASSERT_TRUE(IsBuiltinTexEnvParam("ovana_Lightmap", slot));
    EXPECT_EQ(Prismoda::GetBuiltinTexEnv(slot).GetTextureID(), GetDefaultLightmapTexture());
    ASSERT_TRUE(IsBuiltinTexEnvParam("white", slot));
    ASSERT_NE(GetGUIDefaultTexture(), nullptr);
    EXPECT_EQ(Prismoda::GetBuiltinTexEnv(slot).GetTextureID(), GetGUIDefaultTexture()->GetTextureID());
    EXPECT_EQ(Prismoda::GetBuiltinTexEnv(slot).GetDimension(), int(kTexDim2D));

    // The stand-ins per dimension: 2D and "any" alike, no volume textures on this device.
    EXPECT_NE(Prismoda::GetDefaultTextureID(2), 0);
    EXPECT_EQ(Prismoda::GetDefaultTextureID(5), Prismoda::GetDefaultTextureID(2));
    EXPECT_EQ(Prismoda::GetDefaultTextureID(3), 0);
    int vector = 0;
    ASSERT_TRUE(IsBuiltinVectorParam("grayscaleRamp_TexelSize", vector));
    const Vector4f& ramp = values.GetVectorParam(BuiltinShaderVectorParam(vector));
    EXPECT_FLOAT_EQ(ramp.x, 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(ramp.y, 0.5f);
    EXPECT_FLOAT_EQ(ramp.z, 256.0f);
    EXPECT_FLOAT_EQ(ramp.w, 2.0f);

    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(attenuation->GetSettings().m_WrapMode, 1);
    ASSERT_NE(GetRenderSettingsBuiltinTexture(), nullptr);
    EXPECT_EQ(GetRenderSettingsBuiltinTexture()->GetDataWidth(), 64);
}
// A death test's parent shows only the child's standard error.
[[noreturn]] void ExitWithTheFailuresOnStandardError()
{
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result.total_part_count(); ++i)
    {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", part.file_name() != nullptr ? part.file_name() : "?", part.line_number(),
                     part.summary());
    }
    std::_Exit(result.Failed() ? 1 : 0);
}
} // namespace

// The set is made once per process, into the device current then, and lives
// until the process ends: in a process of its own, so that it is made here
// whatever ran before, and none of it is left behind for the tests after.
TEST_F(GeneratedTextureTest, TheBuiltInSetIsMadeOnceAndInstalledInTheDeviceSlots)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExpectTheBuiltInSetMadeOnceAndInstalled(device);
            ExitWithTheFailuresOnStandardError();
        },
        ::testing::ExitedWithCode(0), "");
}
