// Cubemap: initialisation, the cube upload and its clamp, devices without
// cube maps, readability, mip maps per face, stored cube maps that cannot
// back six faces and the stored source list; Texture3D made from code.
#include "TextureTestSupport.h"

#include <cstring>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Filled by position in UploadTextureCube: the four ints must stay in the order of that call's
// arguments, as a swap would still compile.
struct RecordedCubeUpload
{
    TextureID texture;
    int faceDataSize, size, format, mipCount;
    std::uint32_t flags;
};

class CubeRecordingDevice : public UploadRecordingDevice
{
public:
    // The pixel pointer is not recorded, since a non-readable cube frees its pixels once uploaded.
    void UploadTextureCube(TextureID texture, const std::uint8_t*, int faceDataSize, int size, int format,
                           int mipCount, std::uint32_t uploadFlags) override
    {
        cubeUploads.push_back({texture, faceDataSize, size, format, mipCount, uploadFlags});
    }
    std::vector<RecordedCubeUpload> cubeUploads;
};

class CubemapTest : public ::testing::Test
{
protected:
    // The capabilities are process-wide, so the old cube map flag is saved here and put back in
    // TearDown.
    void SetUp() override
    {
        saved = GetDeviceCapabilities().hasCubeMaps;
        GetDeviceCapabilities().hasCubeMaps = true;
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        // The objects go while the recording device is still installed. The device is a member of
        // the fixture, so it must be uninstalled before the fixture ends or the global pointer
        // would dangle.
        for (Object* object : made)
            DestroyEngineObject(object);
        SetGfxDevice(nullptr);
        GetDeviceCapabilities().hasCubeMaps = saved;
    }
    // Returns a cube that has been reset but has no pixels yet; it belongs to the list made and
    // stays valid until TearDown.
    Cubemap& MakeCubemap()
    {
        Cubemap* cube = static_cast<Cubemap*>(
            CreateObjectFromClassID(kCubemapClassID, 0, kMemBaseObject, kCreateAndRegister));
        cube->Reset();
        made.push_back(cube);
        return *cube;
    }

    CubeRecordingDevice device;
    std::vector<Object*> made;
    bool saved = false;
};
} // namespace

TEST_F(CubemapTest, InitTextureTakesOnlySquarePowerOfTwoFacesAndAlwaysSix)
{
    Cubemap& cube = MakeCubemap();
    EXPECT_EQ(cube.GetDimension(), kTexDimCUBE);
    EXPECT_EQ(cube.GetSourceTextures().size(), 6u);
    // One case for each reason: two powers of two that differ, a square that is no power of two,
    // and 0, which counts as no power of two either.
    const struct
    {
        int width, height;
        const char* message;
    } refused[] = {
        {64, 32, "Cubemap faces must be square"},
        {48, 48, "Texture has non-power of two size"},
        {0, 0, "Texture has non-power of two size"},
    };
    for (const auto& c : refused)
    {
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(cube.InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // One image is asked for and six are made.
    ASSERT_TRUE(cube.InitTexture(64, 64, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    EXPECT_EQ(cube.GetImageCount(), 6);
    // The complete image size is that of one face with its mip chain, not of all six, so face n
    // starts at n times this size.
    EXPECT_EQ(cube.GetCompleteImageSize(), CalculateImageMipMapSize(64, 64, kTexFormatRGBA32));
}

// Wrap mode 0 is set before each upload and must read 1 after it, both in the settings and in the
// parameters handed to the device.
TEST_F(CubemapTest, EveryUploadIsOneCubeUploadAndClampsTheWrapMode)
{
    Cubemap& cube = MakeCubemap();
    ASSERT_TRUE(cube.InitTexture(16, 16, kTexFormatRGBA32, 0, 6));
    cube.GetSettings().m_WrapMode = 0;
    cube.UpdateImageData();
    ASSERT_EQ(device.cubeUploads.size(), 1u);
    EXPECT_EQ(device.cubeUploads[0].texture, cube.GetMainTextureID());
    // The bytes of a single face, 16 * 16 * 4 = 1024, though the one call carries all six.
    EXPECT_EQ(device.cubeUploads[0].faceDataSize, 16 * 16 * 4);
    EXPECT_EQ(device.cubeUploads[0].size, 16);
    // Flag 1 comes with the first upload, which creates the storage; the later one into the same
    // storage has 0.
    EXPECT_EQ(device.cubeUploads[0].flags, 1u);
    // The list of the 2D uploads stays empty: a cube does not also take the plain texture path.
    EXPECT_TRUE(device.uploads.empty());
    EXPECT_EQ(cube.GetSettings().m_WrapMode, 1);
    ASSERT_FALSE(device.params.empty());
    EXPECT_EQ(device.params.back().wrap, 1);
    EXPECT_TRUE(cube.IsUploaded());
    // Readable: the pixels stay; a second upload reuses the storage.
    EXPECT_NE(cube.GetRawImageData(), nullptr);
    cube.GetSettings().m_WrapMode = 0;
    cube.UploadTexture(false);
    EXPECT_EQ(device.cubeUploads.back().flags, 0u);
    EXPECT_EQ(cube.GetSettings().m_WrapMode, 1);
}

TEST_F(CubemapTest, ANonReadableCubeFreesItsPixelsAndWithoutCubeMapsNothingIsUploaded)
{
    Cubemap& cube = MakeCubemap();
    ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBA32, 0, 6));
    cube.SetIsReadable(false);
    cube.UploadTexture(false);
    EXPECT_EQ(cube.GetRawImageData(), nullptr);
    EXPECT_EQ(cube.GetCompleteImageSize(), 0);

    // Now the device has no cube maps. The second cube is not readable either, but as nothing was
    // uploaded its pixels are the one copy and must stay.
    GetDeviceCapabilities().hasCubeMaps = false;
    Cubemap& other = MakeCubemap();
    ASSERT_TRUE(other.InitTexture(8, 8, kTexFormatRGBA32, 0, 6));
    other.SetIsReadable(false);
    other.UploadTexture(false);
    // The one upload counted is the first cube's.
    EXPECT_EQ(device.cubeUploads.size(), 1u);
    EXPECT_FALSE(other.IsUploaded());
    EXPECT_NE(other.GetRawImageData(), nullptr);
}

TEST_F(CubemapTest, MipMapsAreRebuiltForEachFace)
{
    Cubemap& cube = MakeCubemap();
    ASSERT_TRUE(cube.InitTexture(2, 2, kTexFormatRGBA32, Texture2D::kMipmapMask, 6));
    // A 2 x 2 face takes 16 bytes and its 1 x 1 level 4 more, so a face is 20 bytes and its small
    // level starts at byte 16.
    const int faceSize = cube.GetCompleteImageSize();
    // Each face gets one value, 10 to 60, whose average is itself; a level built from another
    // face's pixels would show a different number.
    for (int face = 0; face < 6; ++face)
        std::memset(cube.GetRawImageData() + face * faceSize, 10 * (face + 1), 16);
    cube.RebuildMipMap();
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(cube.GetRawImageData()[face * faceSize + 16], 10 * (face + 1)) << face;
}

TEST_F(CubemapTest, AStoredCubeThatCannotBackSixFacesIsNotUploaded)
{
    // Written as a plain texture of one frame, read as a cube map.
    Texture2D* plain = static_cast<Texture2D*>(
        CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister));
    plain->Reset();
    made.push_back(plain);
    ASSERT_TRUE(plain->InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(*plain, bytes));
    // A stored reference takes 8 bytes, so the six make 48.
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < 8; ++b)
            bytes.push_back(0); // six null source references
    // Vector count before the references.
    const std::int32_t six = 6;
    const std::uint8_t* raw = reinterpret_cast<const std::uint8_t*>(&six);
    // Inserted 48 bytes before the end, so the count of 6 stands between the texture's own data
    // and the references.
    bytes.insert(bytes.end() - 48, raw, raw + 4);

    Cubemap& cube = MakeCubemap();
    // Reading itself succeeds and keeps the single image; the refusal comes later, in FinishLoad,
    // which logs and uploads nothing.
    ASSERT_TRUE(ReadObjectFromVector(cube, bytes));
    EXPECT_EQ(cube.GetImageCount(), 1);
    LogCapture log;
    cube.FinishLoad(0);
    EXPECT_TRUE(log.Contains("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"));
    EXPECT_TRUE(device.cubeUploads.empty());
    // Drops the message of FinishLoad, so that what follows is judged on RebuildMipMap alone.
    log.Clear();
    cube.RebuildMipMap(); // no mip chain: nothing
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(CubemapTest, TheStoredFormAddsTheSourceListToTheTexture)
{
    Cubemap& cube = MakeCubemap();
    ASSERT_TRUE(cube.InitTexture(4, 4, kTexFormatAlpha8, 0, 6));
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(cube, bytes));
    // The texture's own form, then 6 and six null references.
    Texture2D* plain = static_cast<Texture2D*>(
        CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister));
    plain->Reset();
    made.push_back(plain);
    // Same size, format and image count as the cube, so the length of its stored form is the
    // offset at which the cube's source list begins.
    ASSERT_TRUE(plain->InitTexture(4, 4, kTexFormatAlpha8, 0, 6));
    ByteVector plainBytes;
    ASSERT_TRUE(WriteObjectToVector(*plain, plainBytes));
    ASSERT_EQ(bytes.size(), plainBytes.size() + 4 + 48);
    std::int32_t count = 0;
    // Copied out bytewise, as the offset need not be aligned for an int.
    std::memcpy(&count, bytes.data() + plainBytes.size(), 4);
    EXPECT_EQ(count, 6);

    Cubemap& read = MakeCubemap();
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_EQ(read.GetImageCount(), 6);
    EXPECT_EQ(read.GetSourceTextures().size(), 6u);

    TypeTree tree;
    BuildTypeTreeForObject(cube, tree);
    EXPECT_EQ(tree.m_Type, "Cubemap");
    // The source list is the last child, which agrees with its place at the end of the bytes.
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_SourceTextures");
}

// ---- Texture3D ------------------------------------------------------------------------------
TEST_F(CubemapTest, AVolumeTextureChecksItsSidesAndFormatAndSizesItsLevels)
{
    // A local object, not one in made, so TearDown does not destroy it.
    Texture3D volume(kMemBaseObject, kCreateAndRegister);
    // Each case breaks a single rule: 3 is no power of two, while 2048 is one and so gets as far
    // as the range check.
    const struct
    {
        int width, height, depth, format;
        const char* message;
    } refused[] = {
        {3, 4, 4, kTexFormatRGBA32, "Texture3D has non-power of two size"},
        {4, 4, 4, 10, "Invalid texture foramt for Texture3D"},
        {2048, 4, 4, kTexFormatAlpha8, "Texture3D has out of range widht / height / depth"},
    };
    for (const auto& c : refused)
    {
        LogCapture log;
        EXPECT_FALSE(volume.InitTexture(c.width, c.height, c.depth, c.format, false));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    ASSERT_TRUE(volume.InitTexture(4, 4, 16, kTexFormatAlpha8, false));
    // 4 * 4 * 16 pixels of one byte.
    EXPECT_EQ(volume.GetDataSize(), 256u);
    EXPECT_EQ(volume.GetDimension(), kTexDim3D);
    EXPECT_FLOAT_EQ(volume.GetTexelSize().x, 0.25f);
    ASSERT_TRUE(volume.InitTexture(4, 2, 2, kTexFormatRGBA32, true));
    // 4x2x2 + 2x1x1 + 1x1x1 pixels of 4 bytes.
    EXPECT_EQ(volume.GetDataSize(), std::uint32_t((16 + 2 + 1) * 4));
    // The longest side counts: 4, 2, 1 makes three levels, with the shorter sides staying at 1
    // once they get there.
    EXPECT_EQ(volume.CountMipmaps(), 3);
    // Neither OpenGL ES device has volume textures: nothing is uploaded.
    volume.UpdateImageData(true);
    EXPECT_FALSE(volume.IsUploaded());
    // The first slice of level 0 comes out.
    volume.GetRawImageData()[0] = 200;
    // The image has the volume's width, height and format, so the byte written above must come out
    // unchanged.
    Image slice(4, 2, kTexFormatRGBA32);
    EXPECT_TRUE(volume.ExtractImage(slice));
    EXPECT_EQ(slice.GetImageData()[0], 200);
}
