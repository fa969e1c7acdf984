// Programs: choosing the variant for the enabled keywords, failed variants,
// the shadow-variant flag and the channel mask.
#include <gtest/gtest.h>

#include <vector>

#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Tests/External/prismoda/Library/Runtime/ShaderRuntimeTestSupport.h"

using Prismoda::Program;
using Prismoda::SubProgram;

namespace
{
class ProgramTest : public ShaderRuntimeTest
{
protected:
    // The base SetUp runs first because it installs the device. The renderer type must differ from
    // the null one, on which a variant that cannot run is kept and the failure tests would not
    // hold.
    void SetUp() override
    {
        ShaderRuntimeTest::SetUp();
        device.SetRendererType(kGfxRendererOpenGLES20);
    }

    // ORs one bit per keyword into a mask, the form AddSubProgram takes. An empty list gives 0, a
    // variant without keywords.
    std::uint64_t Keywords(std::initializer_list<const char*> names)
    {
        std::uint64_t mask = 0;
        for (const char* name : names)
            mask |= ShaderKeywordSet::Bit(GetShaderKeyword(name));
        return mask;
    }
};
} // namespace

TEST_F(ProgramTest, TheBestScoringVariantWinsAndTiesPickTheEarlier)
{
    // The expected field is an index into variants, which is also the order in which they are
    // added to the program.
    struct Case
    {
        const char* what;
        std::vector<std::vector<const char*>> variants;
        std::vector<const char*> enabled;
        int expected;
    };
    // In "A alone", variant 0 also wants KW_B, which is off, so variant 1 wins. With both on,
    // variant 0 matches two keywords and wins. In "a tie", both variants match one keyword and
    // index 0 is kept.
    const Case cases[] = {
        {"SPOT enabled", {{}, {"SPOT"}}, {"SPOT"}, 1},
        {"nothing enabled", {{}, {"SPOT"}}, {}, 0},
        {"A alone", {{"KW_A", "KW_B"}, {"KW_A"}}, {"KW_A"}, 1},
        {"A and B", {{"KW_A", "KW_B"}, {"KW_A"}}, {"KW_A", "KW_B"}, 0},
        {"a tie", {{"KW_A"}, {"KW_B"}}, {"KW_A", "KW_B"}, 0},
        {"unused keywords", {{}, {"SPOT"}}, {"KW_UNUSED", "KW_OTHER"}, 0},
    };
    for (const Case& c : cases)
    {
        Program* program = new Program(int(c.variants.size()));
        std::vector<SubProgram*> added;
        for (const std::vector<const char*>& variant : c.variants)
        {
            std::uint64_t mask = 0;
            for (const char* name : variant)
                mask |= ShaderKeywordSet::Bit(GetShaderKeyword(name));
            added.push_back(NewTestSubProgram());
            program->AddSubProgram(added.back(), mask);
        }
        std::uint64_t enabled = 0;
        for (const char* name : c.enabled)
            enabled |= ShaderKeywordSet::Bit(GetShaderKeyword(name));
        // Replaces the whole enabled set, so keywords from the previous case do not carry over.
        GetEnabledShaderKeywords().SetMask(enabled);
        EXPECT_TRUE(program->IsUsable()) << c.what;
        EXPECT_EQ(program->GetMatchingSubProgram(), added[c.expected]) << c.what;
        program->Release();
    }
}

TEST_F(ProgramTest, TheChoiceFollowsTheEnabledSetWhenItChanges)
{
    Program* program = new Program(2);
    SubProgram* plain = NewTestSubProgram();
    SubProgram* spot = NewTestSubProgram();
    program->AddSubProgram(plain, 0);
    program->AddSubProgram(spot, Keywords({"SPOT"}));
    EXPECT_EQ(program->GetMatchingSubProgram(), plain);
    // Asked twice with the same keywords, so a remembered choice must agree with a fresh one. The
    // later Enable and Disable then require that choice to be dropped.
    EXPECT_EQ(program->GetMatchingSubProgram(), plain);
    GetEnabledShaderKeywords().Enable(GetShaderKeyword("SPOT"));
    EXPECT_EQ(program->GetMatchingSubProgram(), spot);
    GetEnabledShaderKeywords().Disable(GetShaderKeyword("SPOT"));
    EXPECT_EQ(program->GetMatchingSubProgram(), plain);
    program->Release();
}

TEST_F(ProgramTest, OneFailedVariantMakesTheProgramUnusable)
{
    Program* program = new Program(3);
    EXPECT_FALSE(program->IsUsable()); // no variants yet
    EXPECT_EQ(program->GetMatchingSubProgram(), nullptr);
    // A null variant is not counted and does not make the program usable.
    program->AddSubProgram(nullptr, 0);
    EXPECT_FALSE(program->IsUsable());
    program->AddSubProgram(NewTestSubProgram(), 0);
    EXPECT_TRUE(program->IsUsable());
    // One working variant was enough until here. After this unsupported one and the next, which
    // has no GPU program set, the program is unusable although the good variant remains, so the
    // count is 1.
    program->AddSubProgram(NewTestSubProgram(false), Keywords({"SPOT"}));
    SubProgram* noDeviceProgram = new SubProgram();
    program->AddSubProgram(noDeviceProgram, 0);
    EXPECT_FALSE(program->IsUsable());
    EXPECT_EQ(program->GetSubProgramCount(), 1);
    program->Release();
}

// The same unsupported variant that spoils a program on the GLES renderer is counted here and
// leaves the program usable.
TEST_F(ProgramTest, OnTheNullRendererAVariantThatCannotRunStays)
{
    device.SetRendererType(kGfxRendererNull);
    Program* program = new Program(1);
    program->AddSubProgram(NewTestSubProgram(false), 0);
    EXPECT_TRUE(program->IsUsable());
    EXPECT_EQ(program->GetSubProgramCount(), 1);
    program->Release();
}

TEST_F(ProgramTest, TheChannelMaskJoinsTheVariantsAndSettlesShadowVariants)
{
    Program* program = new Program(2);
    SubProgram* first = NewTestSubProgram();
    first->GetChannels().Bind(kShaderChannelVertex, kVertexCompVertex);
    SubProgram* second = NewTestSubProgram();
    second->GetChannels().Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    program->AddSubProgram(first, 0);
    program->AddSubProgram(second, Keywords({"SHADOWS_CUBE"}));
    // The order of these checks matters. The flag is still false after the SHADOWS_CUBE variant is
    // added, and turns true once GetChannelMask has run.
    EXPECT_FALSE(program->HasShadowVariants());
    // The mask is the union over both variants: the vertex bit comes from the first and the
    // texture coordinate bit from the second.
    EXPECT_EQ(program->GetChannelMask(), (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0));
    EXPECT_TRUE(program->HasShadowVariants());
    program->Release();
}
