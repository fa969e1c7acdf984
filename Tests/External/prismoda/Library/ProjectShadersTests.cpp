// The project's own shaders parse cleanly on both devices.
#include <gtest/gtest.h>

#include <cstring>

#include "DataTools/DataBuilder/DemoShaderSources.h"
#include "Tests/External/prismoda/Library/ParserTestSupport.h"

using namespace parser_test;

TEST(PrismodaProjectShaders, ParseWithAnEmptyErrorList)
{
    // Without this check an empty table would let the loop below pass without parsing anything.
    ASSERT_GE(kDemoShaderSourcesCount, 2);
    for (int i = 0; i < kDemoShaderSourcesCount; ++i)
        for (int apiCode : {7, 8})
        {
            const EmbeddedTextFile& file = kDemoShaderSources[i];
            Parsed parsed = Parse(std::string(file.text, file.length), apiCode);
            EXPECT_TRUE(parsed.Ok()) << file.fileName << " " << apiCode;
            // Comparing the whole message list makes warnings fail the test too, and prints them
            // when it does.
            EXPECT_EQ(parsed.Messages(), std::vector<std::string>()) << file.fileName << " " << apiCode;
            if (parsed.Ok())
            {
                EXPECT_FALSE(parsed.shader->subShaders.empty()) << file.fileName;
            }
        }
}

TEST(PrismodaProjectShaders, TheStandInShaderFileIsTheBuiltInText)
{
    for (int i = 0; i < kDemoShaderSourcesCount; ++i)
        if (std::strcmp(kDemoShaderSources[i].fileName, "Default.prismoda") == 0)
        {
            // The stored length bounds the file's text, so an extra or missing byte at its end,
            // such as a newline, counts as a difference.
            EXPECT_EQ(std::string(kDemoShaderSources[i].text, kDemoShaderSources[i].length), kDefaultShaderSource);
            return;
        }
    // Reached only when no entry has the name, because a match returns from inside the loop.
    ADD_FAILURE() << "no Default.prismoda";
}
