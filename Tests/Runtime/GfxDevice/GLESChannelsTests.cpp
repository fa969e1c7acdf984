// The channel type rule of the OpenGL ES devices: each channel format's GL
// type and component count, and the float layout of chunk vertices.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLESChannels.h"
#include "Tests/TestSupport/LogCapture.h"

// Runs the valid formats first and checks that the log is still empty, so the single message
// expected at the end can only come from the invalid format.
TEST(GLESChannels, EachFormatHasItsGLTypeAndAnUnknownOneIsReported)
{
    LogCapture log;
    struct Case
    {
        ChannelInfo channel;
        unsigned type;
        int components;
    };
    // The last number in each channel is its stored component count. It is passed through except
    // for colours, where a count of 1 stands for one packed colour and GL is told 4 unsigned
    // bytes.
    const Case cases[] = {
        {{0, 0, kChannelFormatFloat, 3}, kGLESTypeFloat, 3},
        {{0, 0, kChannelFormatFloat16, 2}, kGLESTypeHalfFloatOES, 2},
        {{0, 0, kChannelFormatColor, 1}, kGLESTypeUnsignedByte, 4},
        {{0, 0, kChannelFormatByte, 4}, kGLESTypeByte, 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetGLESChannelType(c.channel), c.type);
        EXPECT_EQ(GetGLESChannelComponents(c.channel), c.components);
    }
    EXPECT_TRUE(log.Messages().empty());

    EXPECT_EQ(GetGLESChannelType(ChannelInfo{0, 0, 7, 0}), 0u); // absent: no message
    EXPECT_TRUE(log.Messages().empty());
    // The same unknown format with 3 components counts as present, so it is reported; the type
    // returned is 0 either way.
    EXPECT_EQ(GetGLESChannelType(ChannelInfo{0, 0, 7, 3}), 0u);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Vertex channel has invalid type for GLES");
}

TEST(GLESChannels, ChunkVerticesUseTheFloatLayout)
{
    // Component counts in channel order. Colour is the one channel that isn't float: its 4
    // components are bytes.
    const int components[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        EXPECT_EQ(GetDefaultChannelComponents(channel), components[channel]);
        EXPECT_EQ(GetDefaultChannelGLType(channel),
                  channel == kShaderChannelColor ? kGLESTypeUnsignedByte : kGLESTypeFloat);
    }
}
