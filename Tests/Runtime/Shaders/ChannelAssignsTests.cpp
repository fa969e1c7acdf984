/*
 * Binds shader channels (sources) to vertex components (targets) with Bind, Unbind or a parsed
 * table, then reads the result back. After each change the tests check whether the table counts as
 * directly wired, which source feeds a target, and the target and source bit maps, where bit n
 * stands for component or channel n.
 */
#include <gtest/gtest.h>

#include "External/prismoda/Library/ParserChannelAssigns.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/Shaders/ChannelAssigns.h"

TEST(ChannelAssigns, OnlyEachChannelsOwnInputIsDirectlyWired)
{
    struct Case
    {
        ShaderChannel channel;
        int input;
        bool direct;
    };
    // Being direct depends on the pair, not on the channel alone: kShaderChannelTangent is direct
    // on input 7 but not on input 4.
    const Case cases[] = {{kShaderChannelVertex, 1, true},    {kShaderChannelNormal, 3, true},
                          {kShaderChannelColor, 2, true},     {kShaderChannelTexCoord0, 5, true},
                          {kShaderChannelTexCoord1, 6, true}, {kShaderChannelTangent, 7, true},
                          {kShaderChannelTangent, 4, false},  {kShaderChannelTexCoord0, 4, false},
                          {kShaderChannelColor, 16, false}};
    for (const Case& c : cases)
    {
        ChannelAssigns channels;
        channels.Bind(c.channel, VertexComponent(c.input));
        EXPECT_EQ(channels.IsDirectlyWired(), c.direct) << c.channel << " to " << c.input;
        EXPECT_EQ(channels.GetSourceForTarget(VertexComponent(c.input)), c.channel);
        EXPECT_EQ(channels.GetTargetMap(), 1u << c.input);
        EXPECT_EQ(channels.GetSourceMap(), 1u << c.channel);
    }
}

TEST(ChannelAssigns, UnbindRecalculatesAndKeepsTheSourceBit)
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    // This one binding is off its own input, which is enough to clear the flag for the whole
    // table.
    channels.Bind(kShaderChannelTangent, kVertexCompTexCoord);
    EXPECT_FALSE(channels.IsDirectlyWired());
    channels.Unbind(kVertexCompTexCoord);
    EXPECT_TRUE(channels.IsDirectlyWired());
    EXPECT_EQ(channels.GetTargetMap(), 1u << kVertexCompVertex);
    // Unbind clears the target bit only. The source map can therefore still name a channel that
    // feeds nothing, as the tangent does here.
    EXPECT_EQ(channels.GetSourceMap(), (1u << kShaderChannelVertex) | (1u << kShaderChannelTangent));
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord), kShaderChannelNone);
}

TEST(ChannelAssigns, FromAParsedTable)
{
    Prismoda::ShaderErrors errors;
    Prismoda::ParserChannelAssigns parsed;
    parsed.Bind(5, 4, true, errors); // TANGENT to texcoord
    parsed.Bind(0, 1, true, errors);
    parsed.Bind(-1, 13, true, errors); // an unknown name on an attribute: bound, but to nothing
    ChannelAssigns channels;
    channels.FromParser(parsed);
    EXPECT_FALSE(channels.IsDirectlyWired());
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord), kShaderChannelTangent);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompAttr0), kShaderChannelNone);
    // Source -1 still sets target bit 13 but adds no source bit, so the two maps hold three bits
    // and two.
    EXPECT_EQ(channels.GetTargetMap(), (1u << 4) | (1u << 1) | (1u << 13));
    EXPECT_EQ(channels.GetSourceMap(), (1u << 5) | 1u);
}
