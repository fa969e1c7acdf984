// The grammar: which texts parse, the consequences of the lexical states
// users meet, and the parser's stack limits.
#include <gtest/gtest.h>

#include "Tests/External/prismoda/Library/ParserTestSupport.h"

using namespace parser_test;

namespace
{
// The properties block stands alone in the shader: an empty Properties list followed by the
// closing brace is enough, so a refusal can only come from the property text itself.
std::string WithProperties(const std::string& properties)
{
    return "Shader \"T\" { Properties { " + properties + " } }";
}

// Opens `depth` categories, puts one sub-shader in the innermost and closes them again. The
// sub-shader needs its Pass, since one without a pass is refused and the text would then fail for
// a reason other than its depth.
std::string NestedCategories(int depth)
{
    std::string text = "Shader \"T\" { ";
    for (int i = 0; i < depth; ++i)
        text += "Category { ";
    text += "SubShader { Pass { } } ";
    for (int i = 0; i < depth; ++i)
        text += "} ";
    return text + "}";
}
} // namespace

// After a texture property without its `{}` the words Color and Range are not read as property
// types, while Float, Vector and 2D still are. The braces end that state: `"white" _C ("c",
// Color)` fails, `"white" {} _C ("c", Color)` parses.
TEST(PrismodaGrammar, ATexturePropertyWithoutOptionsLeavesTheTextureStageState)
{
    const std::string texture = "_MainTex (\"Base\", 2D) = \"white\" ";
    struct Case
    {
        const char* next;
        bool withBraces;
        bool parses;
    };
    const Case cases[] = {
        {"_C (\"c\", Color) = (1,1,1,1)", false, false}, {"_R (\"r\", Range(0, 1)) = 0.5", false, false},
        {"_F (\"f\", Float) = 1", false, true},          {"_V (\"v\", Vector) = (1,2,3,4)", false, true},
        {"_T (\"t\", 2D) = \"\" {}", false, true},        {"_C (\"c\", Color) = (1,1,1,1)", true, true},
        {"_R (\"r\", Range(0, 1)) = 0.5", true, true},
    };
    for (const Case& c : cases)
    {
        const std::string text = WithProperties(texture + (c.withBraces ? "{} " : "") + c.next);
        Parsed parsed = Parse(text);
        EXPECT_EQ(parsed.Ok(), c.parses) << text << "\n" << parsed.FirstMessage();
    }
}

// Both texts hold the same two items and differ only in their order. Bind is understood before
// SetTexture but not after it, so a sub-program has to list its bindings first.
TEST(PrismodaGrammar, SubProgramItemsAfterSetTextureStayInTheTextureStageState)
{
    const std::string head = "Program \"vp\" { SubProgram { ";
    EXPECT_TRUE(Parse(InPass(head + "Bind \"vertex\" Vertex SetTexture 0 [_A] 2D } }")).Ok());
    Parsed parsed = Parse(InPass(head + "SetTexture 0 [_A] 2D Bind \"vertex\" Vertex } }"));
    EXPECT_FALSE(parsed.Ok());
    EXPECT_EQ(parsed.FirstMessage(), "1: Parse error: syntax error");
}

TEST(PrismodaGrammar, ShapesOfShaders)
{
    struct Case
    {
        const char* text;
        bool parses;
    };
    const Case cases[] = {
        {"Shader \"T\" { }", true},
        {"Shader \"T\" { SubShader { } }", false}, // a sub-shader holds a pass
        {"Shader \"T\" { SubShader { Cull Off Pass { } Cull Back } }", false}, // nothing after the last pass
        {"Shader \"T\" { SubShader { Pass { SetTexture [_A] Cull Off } } }", false},
        {"Shader \"T\" { Cull Off SubShader { Pass { } } }", false}, // no state commands at the top
        {"Shader \"T\" { Fallback \"A\" Category { Dependency \"a\" = \"b\" SubShader { Pass { } } } Fallback Off }",
         true},
        {"Shader \"T\" { SubShader { Pass { } } Properties { } }", false}, // properties come first
        {"Shader \"T\" { SubShader { UsePass \"A/B\" GrabPass { } GrabPass { Name \"g\" \"_Tex\" Tags { } } } }",
         true},
        {"Shader \"T\" { } trailing", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.Ok(), c.parses) << c.text << "\n" << parsed.FirstMessage();
        // A refusal has to leave an error in the list as well as return no tree, the empty text
        // included.
        if (!c.parses)
        {
            EXPECT_TRUE(parsed.errors.HasErrors()) << c.text;
        }
    }
}

// Each open Category stays on the parser's stack until its brace closes, so depth and not length
// uses it up. 1000 levels fit; 10001 end in an ordinary error record.
TEST(PrismodaGrammar, NestingIsBoundedByTheParserStack)
{
    Parsed deep = Parse(NestedCategories(1000));
    EXPECT_TRUE(deep.Ok()) << deep.FirstMessage();
    EXPECT_TRUE(deep.errors.GetErrors().empty());
    // The categories only wrap the sub-shader; a thousand of them still yield one entry.
    ASSERT_EQ(deep.shader->subShaders.size(), 1u);

    Parsed tooDeep = Parse(NestedCategories(10001));
    EXPECT_FALSE(tooDeep.Ok());
    EXPECT_EQ(tooDeep.FirstMessage(), "1: Parse error: memory exhausted");
}

TEST(PrismodaGrammar, AParseThatFailsDeepInsideLeavesNothingForTheNext)
{
    // The text breaks off with a category and a pass both open and both having set Cull, so state
    // left over from either would show in the next parse.
    Parsed failed = Parse("Shader \"Broken\" { Category { Cull Front SubShader { Pass { Cull Back ZTest oops");
    EXPECT_FALSE(failed.Ok());
    // The name was read before the failure, and a failed parse keeps it.
    EXPECT_EQ(Prismoda::GetCurrentShaderName(), "Broken");
    Parsed next = Parse(InPass(""));
    ASSERT_TRUE(next.Ok());
    EXPECT_EQ(FirstPass(next).state.cull, 2) << "the next parse starts from a fresh root";
    EXPECT_EQ(Prismoda::GetCurrentShaderName(), "T");
    // This text fails before any quoted name, so the name must be empty here and not the "T" of
    // the parse before.
    EXPECT_FALSE(Parse("Shader oops").Ok());
    EXPECT_EQ(Prismoda::GetCurrentShaderName(), "");
}
