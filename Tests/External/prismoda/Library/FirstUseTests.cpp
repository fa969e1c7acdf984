// The numbering the process-wide tables give from a fresh start: this
// executable interns nothing before its one test.
#include <gtest/gtest.h>

#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "External/prismoda/Library/TagIDs.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

TEST(PrismodaFirstUse, TablesNumberFromTheStart)
{
    // Keywords: the first request creates the map with the 19 built-ins.
    EXPECT_EQ(GetShaderKeyword("LIGHTMAP_ON"), 13);
    EXPECT_EQ(GetShaderKeyword("lightmap_on"), 19);
    EXPECT_EQ(GetShaderKeyword("lightmap_on"), 19);
    for (int i = 20; i < 64; ++i)
        EXPECT_EQ(GetShaderKeyword(("KEYWORD_" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(GetShaderKeyword("THE_65TH"), 64);
    EXPECT_EQ(GetShaderKeyword("ANOTHER_ONE"), 64);
    EXPECT_EQ(GetShaderKeyword("SPOT"), 0);

    // A sub-program listing the refused keyword gets no bit for it.
    Prismoda::ShaderErrors errors;
    const std::string text = "Shader \"T\" { SubShader { Pass { Program \"vp\" { SubProgram { "
                             "Keywords { \"THE_65TH\" \"POINT\" } } } } } }";
    auto shader = Prismoda::RunParser(text.data(), text.size(), 8, errors);
    ASSERT_NE(shader, nullptr);
    const auto& pass = static_cast<const Prismoda::ParserPass&>(*shader->subShaders[0]->passes[0]);
    EXPECT_EQ((*pass.programs[1])[0]->keywords, std::uint64_t(1) << 3);

    // Property names: the parse above interned the four fog names, all
    // built-ins, so the first plain names still count from 0.
    EXPECT_EQ(FastPropertyName("_First").index, 0);
    EXPECT_EQ(std::uint32_t(FastPropertyName("ovana_LightColor3").index), 0x40000003u);
    EXPECT_EQ(FastPropertyName("_Second").index, 1);
    EXPECT_EQ(FastPropertyName("_Third").index, 2);
    EXPECT_EQ(FastPropertyName("_First").index, 0);

    // Tags: the parse interned none, so the first string gets 0.
    EXPECT_EQ(TagNameToID("Queue"), 0);
    EXPECT_EQ(TagNameToID("QUEUE"), 0);
    EXPECT_EQ(TagNameToID("RenderType"), 1);
}
