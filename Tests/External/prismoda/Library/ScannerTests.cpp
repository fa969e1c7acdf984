// The scanner through whole parses: keywords, lexical states, numbers,
// comments, directives and line counting.
#include <gtest/gtest.h>

#include <cstring>

#include "Tests/External/prismoda/Library/ParserTestSupport.h"

using namespace parser_test;

// Tests the scanner through complete parses, so a wrongly read token shows up as a syntax error, a
// wrong line number or a wrong value in the parsed pass. InPass wraps a fragment in a shader with
// one pass, and FirstPass fetches the result for checking. How a word is read depends on the
// scanner's current state, which is why masks, combiners and colour materials have their own
// tests. Ok and the error list are separate answers: a parse can succeed and still leave errors
// behind.
TEST(PrismodaScanner, TheDefaultSourceIs150BytesAndParses)
{
    EXPECT_EQ(std::strlen(kDefaultShaderSource), 150u);
    Parsed parsed = Parse(kDefaultShaderSource);
    EXPECT_TRUE(parsed.Ok()) << parsed.FirstMessage();
    // The list must be empty too, since a warning would leave Ok true.
    EXPECT_TRUE(parsed.errors.GetErrors().empty());
}

TEST(PrismodaScanner, KeywordsInAnyCaseAndKeywordsRunIntoNamesAreNames)
{
    for (const char* cull : {"CULL OFF", "cull off", "cUlL oFf"})
    {
        Parsed parsed = Parse(InPass(cull));
        ASSERT_TRUE(parsed.Ok()) << cull << " " << parsed.FirstMessage();
        EXPECT_EQ(FirstPass(parsed).state.cull, 0) << cull;
    }
    // "Cullx" is a NAME, so the pass body is a syntax error; so is "Shaderx".
    for (const char* text : {"Shader \"T\" { SubShader { Pass { Cullx Off } } }", "Shaderx \"T\" { }"})
    {
        Parsed parsed = Parse(text);
        EXPECT_FALSE(parsed.Ok()) << text;
        EXPECT_EQ(parsed.FirstMessage(), "1: Parse error: syntax error") << text;
    }
}

TEST(PrismodaScanner, ColorMaskReadsItsOwnRun)
{
    struct Case
    {
        const char* mask;
        int value;
    };
    // The letters stand for bits: R is 8, G is 4, B is 2 and A is 1. They are combined by OR, so
    // the repeated G in "GgA" counts once and gives 5, not 9.
    const Case cases[] = {{"RGB", 14}, {"A", 1}, {"0", 0}, {"rgba", 15}, {"00", 0}, {"GgA", 5}};
    for (const Case& c : cases)
    {
        Parsed parsed = Parse(InPass(std::string("ColorMask ") + c.mask));
        ASSERT_TRUE(parsed.Ok()) << c.mask << " " << parsed.FirstMessage();
        EXPECT_EQ(FirstPass(parsed).state.colorMask, c.value) << c.mask;
    }
    // In the mask state "off" is a name, RGBx a name, 01 a number.
    for (const char* bad : {"Off", "RGBx", "01"})
        EXPECT_FALSE(Parse(InPass(std::string("ColorMask ") + bad)).Ok()) << bad;
}

TEST(PrismodaScanner, TwoWordCombinerSourcesTakeExactlyOneSpace)
{
    // The stage is left open here, and each ending tried below brings its own closing brace.
    const std::string stage = "SetTexture [_A] { combine texture * previous";
    Parsed one = Parse(InPass(stage + " alpha }"));
    ASSERT_TRUE(one.Ok()) << one.FirstMessage();
    EXPECT_EQ(FirstPass(one).texEnvs[0].colorCombine, 0x01010104u);
    // Two spaces or a tab split the phrase into separate tokens, which the parser refuses.
    for (const char* gap : {"  alpha }", "\talpha }"})
        EXPECT_FALSE(Parse(InPass(stage + gap)).Ok()) << "'" << gap << "'";
}

TEST(PrismodaScanner, NumbersHaveNoPlusAndNoExponent)
{
    struct Case
    {
        const char* text;
        float value;
    };
    // A point may end or start a number, and a minus sign belongs to it.
    const Case cases[] = {{"1.", 1.0f}, {"-.5", -0.5f}, {".25", 0.25f}, {"-3", -3.0f}, {"0.1", 0.1f}};
    for (const Case& c : cases)
    {
        Parsed parsed = Parse(InPass(std::string("Offset ") + c.text + ", 0"));
        ASSERT_TRUE(parsed.Ok()) << c.text << " " << parsed.FirstMessage();
        EXPECT_FLOAT_EQ(FirstPass(parsed).state.offsetFactor, c.value) << c.text;
    }
    // "1e3" is 1 and then the NAME e3; "+1" is '+' and then 1.
    EXPECT_FALSE(Parse(InPass("Offset 1e3, 0")).Ok());
    EXPECT_FALSE(Parse(InPass("Offset +1, 0")).Ok());
}

TEST(PrismodaScanner, CommentsNestAndAnUnclosedOneEndsTheInput)
{
    // The first closing mark ends just the inner comment, so "still outer" is skipped as well. The
    // final newline ends the line comment; without it, the braces that InPass adds would be
    // swallowed.
    Parsed nested = Parse(InPass("/* outer /* inner */ still outer */ Cull Front // to the end\n"));
    ASSERT_TRUE(nested.Ok()) << nested.FirstMessage();
    EXPECT_EQ(FirstPass(nested).state.cull, 1);

    Parsed open = Parse("Shader \"T\" { /* never\nclosed");
    EXPECT_FALSE(open.Ok());
    EXPECT_EQ(open.Messages(), (std::vector<std::string>{"2: Parse error: Block comment not closed (EOF in comment)",
                                                         "2: Parse error: syntax error"}));

    // The comment closes the text: only the block-comment error.
    Parsed complete = Parse("Shader \"T\" { } /* trailing");
    // The shader was already complete when the comment began, so the parse succeeds although an
    // error is recorded.
    EXPECT_TRUE(complete.Ok());
    EXPECT_EQ(complete.Messages(),
              (std::vector<std::string>{"1: Parse error: Block comment not closed (EOF in comment)"}));
}

TEST(PrismodaScanner, LineDirectivesAndNewlinesSetTheLine)
{
    Parsed directive = Parse("Shader \"T\" {\n#line 40\n oops }");
    EXPECT_EQ(directive.FirstMessage(), "40: Parse error: syntax error");
    // CR LF, LF CR, lone CR and lone LF each count one line; LFs inside strings count too.
    Parsed newlines = Parse("Shader \"T\r\n\" {\r\n\n\r\r\n oops }");
    EXPECT_EQ(newlines.FirstMessage(), "5: Parse error: syntax error");
    // A number beyond the int range saturates.
    Parsed huge = Parse("Shader \"T\" {\n#line 99999999999999\n oops }");
    // The line stops at the largest 32-bit int, 2147483647, and does not wrap.
    EXPECT_EQ(huge.FirstMessage(), "2147483647: Parse error: syntax error");
}

TEST(PrismodaScanner, WarningAndErrorDirectives)
{
    Parsed parsed = Parse("#warning   look here\nShader \"T\" {\n#error stop\n}");
    // An #error directive is recorded but does not stop the parse, so Ok stays true while
    // HasErrors is true as well.
    EXPECT_TRUE(parsed.Ok());
    ASSERT_EQ(parsed.errors.GetErrors().size(), 2u);
    auto first = parsed.errors.GetErrors().begin();
    // The blanks between the directive and its text are dropped.
    EXPECT_EQ(first->message, "look here");
    EXPECT_EQ(first->line, 1);
    EXPECT_TRUE(first->warning);
    EXPECT_EQ(std::next(first)->message, "stop");
    EXPECT_FALSE(std::next(first)->warning);
    EXPECT_TRUE(parsed.errors.HasErrors());

    // The first text has a newline but no message, and the second a message but no newline; both
    // are reported as not terminated.
    for (const char* text : {"Shader \"T\" { }\n#warning\n", "Shader \"T\" { }\n#warning unended"})
    {
        Parsed unended = Parse(text);
        EXPECT_EQ(unended.FirstMessage(), "2: Parse error: #warning not terminated") << text;
    }
    EXPECT_EQ(Parse("Shader \"T\" { } #error").FirstMessage(), "1: Parse error: #error not terminated");
    // A directive word run into identifier characters is a NAME.
    EXPECT_FALSE(Parse("Shader \"T\" { #lineX }").Ok());
}

TEST(PrismodaScanner, UnterminatedStringsAndBracketNamesAreSingleCharacters)
{
    // The lone quote becomes a token of its own, so the failure is a plain syntax error and not a
    // message about strings.
    EXPECT_EQ(Parse("Shader \"T").FirstMessage(), "1: Parse error: syntax error");
    EXPECT_FALSE(Parse(InPass("SetTexture [_A")).Ok());
    // A space after the bracket also keeps the text from being read as a bracketed name.
    EXPECT_FALSE(Parse(InPass("SetTexture [ _A]")).Ok());
}

TEST(PrismodaScanner, AZeroByteEndsTheInput)
{
    // The zero byte is added as a char, because a string literal converted to std::string would be
    // cut off at it.
    const std::string text = std::string("Shader \"T\" { }") + '\0' + "garbage {{{";
    Parsed parsed = Parse(text);
    EXPECT_TRUE(parsed.Ok()) << parsed.FirstMessage();
    // Here the zero comes before the closing brace, so the shader is left incomplete and the parse
    // fails.
    EXPECT_FALSE(Parse(std::string("Shader \"T\" {") + '\0' + "}").Ok());
}

TEST(PrismodaScanner, ColourMaterialSkipsAnythingUntilItsWord)
{
    Parsed parsed = Parse(InPass("ColorMaterial // x\n\n ?? AmbientAndDiffuse\n oops"));
    // The two newlines skipped in the colour-material state are not counted.
    EXPECT_EQ(parsed.FirstMessage(), "2: Parse error: syntax error");
    Parsed emission = Parse(InPass("ColorMaterial Emission"));
    ASSERT_TRUE(emission.Ok());
    EXPECT_EQ(FirstPass(emission).state.colorMaterial, 1);
}
