// The stored form of Texture2D: its bytes, its type tree, a round trip, and
// reads of image data that does not fit the stored size and format.
#include "TextureTestSupport.h"

#include <cstring>

#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using Texture2DTransfer = TextureFixture;

std::vector<std::uint8_t> AsStd(const ByteVector& bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); }

// The value goes in with the host's own byte order, so the bytes built here are those of the
// machine that runs the test.
void PutInt(ByteVector& bytes, std::int32_t value)
{
    std::uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

void PutBytes(ByteVector& bytes, std::initializer_list<std::uint8_t> values)
{
    bytes.insert(bytes.end(), values.begin(), values.end());
}

// A stored 2 x 2 RGBA 32 texture "t" with a given size field and byte count.
ByteVector StoredTexture(std::int32_t completeSize, std::int32_t byteCount, int format = kTexFormatRGBA32,
                         int width = 2)
{
    ByteVector bytes;
    // The name is stored as its length and its characters, padded with three zeros so that the
    // width starts at offset 8.
    PutInt(bytes, 1);
    PutBytes(bytes, {'t', 0, 0, 0});
    PutInt(bytes, width);
    PutInt(bytes, 2);
    // The size field and the byte count at offset 60 come from separate arguments, so a caller can
    // make them disagree with each other or with the width, height and format.
    PutInt(bytes, completeSize);
    PutInt(bytes, format);
    PutBytes(bytes, {0, 1, 1, 0}); // mip map, readable, read allowed, alignment
    PutInt(bytes, 1);              // image count
    PutInt(bytes, 2);              // dimension
    PutInt(bytes, 2);              // filter: trilinear
    PutInt(bytes, 3);              // aniso
    const float bias = -0.5f;
    std::uint8_t raw[4];
    std::memcpy(raw, &bias, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
    PutInt(bytes, 1); // wrap: clamp
    PutInt(bytes, 5); // lightmap format
    PutInt(bytes, 1); // colour space
    PutInt(bytes, byteCount);
    // Byte i holds i * 3, so the last byte of a 16-byte image is 45; the cast wraps from i = 86
    // on, where 258 becomes 2.
    for (int i = 0; i < byteCount; ++i)
        bytes.push_back(std::uint8_t(i * 3));
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    return bytes;
}
} // namespace

TEST_F(Texture2DTransfer, TheWriterLaysTheFieldsOutByteForByte)
{
    Texture2D& texture = MakeTexture("t");
    // 2 x 2 pixels of four bytes give the 16 bytes filled below, and the flags of 0 match the zero
    // mip map byte in StoredTexture.
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    for (int i = 0; i < 16; ++i)
        texture.GetRawImageData()[i] = std::uint8_t(i * 3);
    // The order is filter, aniso, mip bias, wrap, with the values StoredTexture puts from offset
    // 36 on.
    texture.GetSettings() = {2, 3, -0.5f, 1};
    texture.SetLightmapFormat(5);
    texture.SetStoredColorSpaceNoDirty(1);
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(texture, bytes));
    EXPECT_EQ(AsStd(bytes), AsStd(StoredTexture(16, 16)));
}

TEST_F(Texture2DTransfer, ReadingRestoresTheTextureAndItsPixels)
{
    // Starting from an uploaded 4 x 4 texture shows that the read replaces the old size, pixels
    // and upload state instead of filling an empty object.
    Texture2D& texture = MakeGradientTexture(4, 4);
    texture.UploadTexture(false);
    const ByteVector stored = StoredTexture(16, 16);
    ASSERT_TRUE(ReadObjectFromVector(texture, stored));
    EXPECT_EQ(texture.GetDataWidth(), 2);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(texture.GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture.GetSettings().m_Aniso, 3);
    EXPECT_EQ(texture.GetStoredColorSpace(), 1);
    EXPECT_EQ(texture.GetLightmapFormat(), 5);
    ASSERT_NE(texture.GetRawImageData(), nullptr);
    EXPECT_EQ(texture.GetRawImageData()[15], 45);
    EXPECT_TRUE(texture.IsPowerOfTwoSize());
    EXPECT_FALSE(texture.IsUploaded());
    // The old device texture is deleted exactly once, and its ID is the one the texture still
    // reports after the read.
    EXPECT_EQ(device.deleted, std::vector<TextureID>({texture.GetMainTextureID()}));
    EXPECT_FLOAT_EQ(texture.GetTexelSize().x, 0.5f);
    ByteVector again;
    ASSERT_TRUE(WriteObjectToVector(texture, again));
    EXPECT_EQ(AsStd(again), AsStd(stored));
}

TEST_F(Texture2DTransfer, ImageDataThatDoesNotFitItsFieldsIsDroppedWithAMessage)
{
    // In "size field" the size and count agree at 12, but 2 x 2 pixels of RGBA 32 need 16; "huge
    // width" would need 1048576 x 2 x 4 = 8388608 bytes and stores 16.
    const struct
    {
        const char* what;
        ByteVector bytes;
    } cases[] = {
        {"short count", StoredTexture(16, 12)},
        {"long count", StoredTexture(16, 20)},
        {"size field", StoredTexture(12, 12)},
        {"bad format", StoredTexture(16, 16, 14)},
        {"PVRTC not a power of two", StoredTexture(32, 32, kTexFormatPVRTC_RGB4, 3)},
        {"huge width", StoredTexture(16, 16, kTexFormatRGBA32, 1 << 20)},
    };
    for (const auto& c : cases)
    {
        Texture2D& texture = MakeTexture();
        // A capture for each case keeps the message of an earlier case from satisfying a later
        // check.
        LogCapture log;
        ReadObjectFromVector(texture, c.bytes);
        EXPECT_EQ(texture.GetRawImageData(), nullptr) << c.what;
        EXPECT_EQ(texture.GetCompleteImageSize(), 0) << c.what;
        EXPECT_TRUE(log.Contains("has image data that does not match its size and format")) << c.what;
        texture.UploadTexture(false);
        EXPECT_TRUE(device.uploads.empty()) << c.what;
    }
}

TEST_F(Texture2DTransfer, AStoredDimensionNoTextureHasReadsAsTwoDimensional)
{
    ByteVector stored = StoredTexture(16, 16);
    const std::int32_t dimension = 143;
    // The offset is 4 (name length) + 4 (padded name) + 16 (four ints) + 4 (flag bytes) + 4 (image
    // count) = 32.
    std::memcpy(stored.data() + 32, &dimension, 4); // after the name, four ints, the flag bytes and the frames
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(ReadObjectFromVector(texture, stored));
    EXPECT_EQ(texture.GetDimension(), kTexDim2D);
    // A filter mode set from code outside 0 to 2 reaches the device held in range.
    texture.GetSettings().m_FilterMode = 9;
    texture.UploadTexture(false);
    // Calling back() on an empty vector is undefined, so the test has to stop here if no
    // parameters were sent.
    ASSERT_FALSE(device.params.empty());
    EXPECT_EQ(device.params.back().filter, 2);
}

TEST_F(Texture2DTransfer, TheTypeTreeNamesEveryFieldWithItsTypeAndFlag)
{
    Texture2D& texture = MakeTexture("t");
    TypeTree tree;
    BuildTypeTreeForObject(texture, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Texture2D");
    const struct
    {
        const char* name;
        const char* type;
        std::uint32_t flag;
    } fields[] = {
        {"m_Name", "string", 0},
        {"m_Width", "int", 16},
        {"m_Height", "int", 16},
        {"m_CompleteImageSize", "int", 16},
        {"m_TextureFormat", "int", 1},
        {"m_MipMap", "bool", 16},
        {"m_IsReadable", "bool", 0},
        {"m_ReadAllowed", "bool", 16},
        {"m_ImageCount", "int", 16},
        {"m_TextureDimension", "int", 1},
        {"m_TextureSettings", "GLTextureSettings", 0},
        {"m_LightmapFormat", "int", 0},
        {"m_ColorSpace", "int", 0},
        {"image data", "TypelessData", 1},
    };
    // The loop indexes fields in step with the children, so a different count must end the test
    // before it can read past the array.
    ASSERT_EQ(tree.m_Children.size(), sizeof(fields) / sizeof(fields[0]));
    int i = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        EXPECT_EQ(child.m_Name, fields[i].name);
        EXPECT_EQ(child.m_Type, fields[i].type) << fields[i].name;
        // The flag of the first child, the name, is not compared, so the 0 in its row has no
        // effect.
        if (i > 0)
        {
            // Only the low byte of the flag is compared; a change in the higher bits does not fail
            // the test.
            EXPECT_EQ(child.m_MetaFlag & 0xFFu, fields[i].flag) << fields[i].name;
        }
        ++i;
    }
    // The loop sees direct children only, so members of the nested settings are looked up by a
    // dotted path.
    const TypeTree* aniso = TypeTree::FindByPath(tree, "m_TextureSettings.m_Aniso");
    ASSERT_NE(aniso, nullptr);
    EXPECT_EQ(aniso->m_Type, "int");
    EXPECT_NE(TypeTree::FindByPath(tree, "m_TextureSettings.m_MipBias"), nullptr);
}
