/*
 * Runs the bounds check over a real managed assembly and expects it to accept the whole image and
 * refuse damaged ones. One test cuts the image at several lengths, the other overwrites one header
 * field at a time. Each damaged image is a fresh copy, so no case builds on another.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/ManagedImageBounds.h"
#include "Runtime/Utilities/File.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

std::string TestImage()
{
    std::string bytes;
    ReadFileToString(bytes, GetDataFolder() + "/Managed/" + kTestAssembly);
    return bytes;
}

bool Fits(const std::string& bytes)
{
    return ManagedImageFitsItsBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void Put32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}
}

TEST(ManagedImageBounds, AWholeImageFitsAndEveryCutOneDoesNot)
{
    const std::string image = TestImage();
    // The result of the file read is ignored, so this stops the test on a missing image, before
    // image.size() - 1 could wrap around.
    ASSERT_GT(image.size(), 1024u);
    EXPECT_TRUE(Fits(image));
    for (size_t cut : {size_t(0), size_t(2), size_t(0x40), size_t(0x90), size_t(0x200), image.size() / 2, image.size() - 1})
        EXPECT_FALSE(Fits(image.substr(0, cut))) << cut;
}

TEST(ManagedImageBounds, HeaderFieldsPointingOutsideTheFileAreRefused)
{
    const std::string image = TestImage();
    // The unsigned casts keep a byte of 0x80 or more from being sign-extended into the offset.
    const uint32_t peHeader = static_cast<uint8_t>(image[0x3c]) | static_cast<uint8_t>(image[0x3d]) << 8;
    struct Case
    {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    // Offset 0 marks the case whose target has to be computed in the loop.
    const Case cases[] = {
        {"new header beyond the file", 0x3c, 0xfffffff0u},
        {"no PE signature", peHeader, 0x00004550u + 1},
        {"too many sections", peHeader + 4, 0xffff014cu},
        {"section data beyond the file", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string damaged = image;
        if (c.offset == 0)
        {
            // The first section's raw data pointer.
            const uint32_t optional = static_cast<uint8_t>(image[peHeader + 20]) | static_cast<uint8_t>(image[peHeader + 21]) << 8;
            // The section table starts after the 24 bytes of signature and file header plus the
            // optional header, whose size was just read. Pointing the data at the file's size
            // leaves no byte for it.
            Put32(damaged, peHeader + 24 + optional + 20, static_cast<uint32_t>(image.size()));
        }
        else
        {
            Put32(damaged, c.offset, c.value);
        }
        EXPECT_FALSE(Fits(damaged));
    }
}
