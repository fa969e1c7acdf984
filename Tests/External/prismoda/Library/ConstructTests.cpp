// What each construct records in the parse tree, and the constructs' messages.
#include <gtest/gtest.h>

#include "External/prismoda/Library/TagIDs.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Tests/External/prismoda/Library/ParserTestSupport.h"

using namespace parser_test;
using Prismoda::ParserPass;

namespace
{
// Parses short shader texts and compares the resulting tree, field by field, with the values
// expected for each construct. Most tests wrap a fragment with InPass and look at the first pass;
// those about categories, fallbacks and properties spell out a whole shader. A value in the tree
// is either a literal, with property -1, or a reference to a named property, which the tests
// compare through the index FastPropertyName gives. Problems show up in two ways: a syntax error
// makes Ok() false, while a bad binding or program block leaves a message and the parse still
// succeeds.
int Prop(const char* name) { return FastPropertyName(name).index; }

// Gives null when the pass has no program of that kind. The tests below find "vp" programs under
// kind 1 and "fp" programs under kind 2.
const Prismoda::ParserSubProgramList* Program(const ParserPass& pass, int kind) { return pass.programs[kind].get(); }
} // namespace

TEST(PrismodaConstructs, TheDefaultSource)
{
    Parsed parsed = Parse(kDefaultShaderSource);
    ASSERT_TRUE(parsed.Ok());
    const Prismoda::ParserShader& shader = *parsed.shader;
    EXPECT_EQ(shader.name, "Default");
    ASSERT_EQ(shader.subShaders.size(), 1u);
    // Keys and values are both interned tag IDs, so the comparison involves no strings.
    EXPECT_EQ(shader.subShaders[0]->tags, (Prismoda::ParserTagMap{{TagNameToID("ForceSupported"), TagNameToID("True")}}));
    ASSERT_EQ(shader.subShaders[0]->passes.size(), 1u);
    const ParserPass& pass = FirstPass(parsed);
    EXPECT_EQ(pass.state.cull, 0);
    ASSERT_EQ(pass.texEnvs.size(), 1u);
    const Prismoda::ParserTexEnv& stage = pass.texEnvs[0];
    EXPECT_EQ(stage.texture, Prop("_Dummy"));
    EXPECT_TRUE(stage.hasConstantColor);
    // With -1 here the colour is not taken from a property as a whole, and the four components
    // hold literals.
    EXPECT_EQ(stage.constantColor.property, -1);
    EXPECT_EQ(stage.constantColor.x.value, 1.0f);
    EXPECT_EQ(stage.constantColor.y.value, 0.0f);
    EXPECT_EQ(stage.constantColor.z.value, 1.0f);
    EXPECT_EQ(stage.constantColor.w.value, 1.0f);
    EXPECT_EQ(stage.colorCombine, 0x01020000u);
    EXPECT_EQ(stage.alphaCombine, 0x01020000u);
    for (int kind = 0; kind < Prismoda::kProgramKindCount; ++kind)
        EXPECT_EQ(Program(pass, kind), nullptr);
}

TEST(PrismodaConstructs, RootStateDefaults)
{
    Parsed parsed = Parse(InPass(""));
    ASSERT_TRUE(parsed.Ok());
    const Prismoda::ParserState& state = FirstPass(parsed).state;
    EXPECT_EQ(state.zTest, 4);
    EXPECT_EQ(state.cull, 2);
    EXPECT_TRUE(state.zWrite);
    EXPECT_EQ(state.colorMask, 15);
    // This is the same value that "Mode Global" gives in RenderStateCommands. The fog values below
    // start out as references to named properties, until a Fog block replaces them.
    EXPECT_EQ(state.fogMode, -1);
    EXPECT_EQ(state.fogStart.property, Prop("ovana_FogStart"));
    EXPECT_EQ(state.fogEnd.property, Prop("ovana_FogEnd"));
    EXPECT_EQ(state.fogDensity.property, Prop("ovana_FogDensity"));
    EXPECT_EQ(state.fogColor.property, Prop("ovana_FogColor"));
    EXPECT_EQ(state.color.w.value, 1.0f);
    EXPECT_EQ(state.channels.targetMask, 0u);
}

TEST(PrismodaConstructs, Combiners)
{
    struct Case
    {
        const char* combine;
        std::uint32_t color;
        std::uint32_t alpha;
    };
    // Comparing the rows shows the layout of a word: scale, first source, operator, second source,
    // one byte each from the top. "texture * primary double" gives 02 01 01 03. The alpha form of
    // a source adds 4, so texture goes from 01 to 05, and "one -" adds 8, giving 09. In the
    // three-operand forms the operator byte also carries the middle source: lerp(texture) is 81,
    // and it stays 81 in the alpha word.
    const Case cases[] = {
        {"texture * primary double, texture", 0x02010103u, 0x01050004u},
        {"previous lerp(texture) constant", 0x01008102u, 0x01008102u},
        {"one - texture * previous +- constant quad", 0x0409C002u, 0x0409C002u},
        {"texture + previous, texture - previous", 0x01010200u, 0x01050404u},
        {"texture +- previous", 0x01010300u, 0x01010300u},
        {"texture dot3 primary", 0x01010603u, 0x01010603u},
        {"texture dot3rgba primary", 0x01010703u, 0x01010703u},
        {"texture * previous + constant", 0x0101A002u, 0x0101A002u},
        {"texture * previous - constant", 0x0101E002u, 0x0101E002u},
        {"constant alpha", 0x01060000u, 0x01060000u},
        {"texture, previous lerp(texture) constant", 0x01010000u, 0x01048106u},
    };
    for (const Case& c : cases)
    {
        Parsed parsed = Parse(InPass(std::string("SetTexture [_A] { combine ") + c.combine + " }"));
        ASSERT_TRUE(parsed.Ok()) << c.combine << " " << parsed.FirstMessage();
        ASSERT_EQ(FirstPass(parsed).texEnvs.size(), 1u);
        EXPECT_EQ(FirstPass(parsed).texEnvs[0].colorCombine, c.color) << std::hex << c.combine;
        // Without a comma the alpha word equals the colour word, while the text after a comma is
        // encoded separately with alpha sources.
        EXPECT_EQ(FirstPass(parsed).texEnvs[0].alphaCombine, c.alpha) << std::hex << c.combine;
    }
}

TEST(PrismodaConstructs, RenderStateCommands)
{
    struct Case
    {
        const char* command;
        // Lambdas without captures convert to this plain function pointer. Null marks a command
        // that must fail to parse.
        int (*read)(const Prismoda::ParserState&);
        int expected;
    };
    // Some rows pack or shift what they read. The blend operations are combined as colour times 10
    // plus alpha, so 22 means a single name set both and 34 means 3 and 4; fog mode gets 10 added,
    // so 9 stands for -1. LOD drops its fraction and is clamped to the int range at both ends. The
    // lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"ZTest True", [](const Prismoda::ParserState& s) { return s.zTest; }, 4},
        {"ZTest Off", [](const Prismoda::ParserState& s) { return s.zTest; }, 0},
        {"ZTest Greater", [](const Prismoda::ParserState& s) { return s.zTest; }, 5},
        {"Cull Off", [](const Prismoda::ParserState& s) { return s.cull; }, 0},
        {"Cull Front", [](const Prismoda::ParserState& s) { return s.cull; }, 1},
        {"ZWrite Off", [](const Prismoda::ParserState& s) { return int(s.zWrite); }, 0},
        {"Lighting On", [](const Prismoda::ParserState& s) { return int(s.lighting); }, 1},
        {"LOD 250.9", [](const Prismoda::ParserState& s) { return s.lod; }, 250},
        {"LOD 1e", nullptr, 0}, // the number 1 and the name e
        {"LOD 99999999999", [](const Prismoda::ParserState& s) { return s.lod; }, 2147483647},
        {"LOD -99999999999", [](const Prismoda::ParserState& s) { return s.lod; }, -2147483647 - 1},
        {"BlendOp RevSub", [](const Prismoda::ParserState& s) { return s.blendOp * 10 + s.blendOpAlpha; }, 22},
        {"BlendOp Min, Max", [](const Prismoda::ParserState& s) { return s.blendOp * 10 + s.blendOpAlpha; }, 34},
        {"AlphaTest Off", [](const Prismoda::ParserState& s) { return s.alphaTest; }, 0},
        {"Fog { Mode Exp2 }", [](const Prismoda::ParserState& s) { return s.fogMode; }, 3},
        {"Fog { Mode Global }", [](const Prismoda::ParserState& s) { return s.fogMode + 10; }, 9},
    };
    for (const Case& c : cases)
    {
        Parsed parsed = Parse(InPass(c.command));
        if (c.read == nullptr)
        {
            // The tree is not touched in this case, as there is no state to read after a failed
            // parse.
            EXPECT_FALSE(parsed.Ok()) << c.command;
            continue;
        }
        ASSERT_TRUE(parsed.Ok()) << c.command << " " << parsed.FirstMessage();
        EXPECT_EQ(c.read(FirstPass(parsed).state), c.expected) << c.command;
    }
}

TEST(PrismodaConstructs, BlendFactors)
{
    struct Case
    {
        const char* command;
        // One pair of factors in the text sets both the colour and the alpha pair; a second pair
        // after a comma sets alpha separately, as in the last row.
        int src, dst, srcAlpha, dstAlpha;
    };
    // The constant-colour row parses without error but ends up as 1, 0, the same as "Off", and
    // does not keep the factors set before it.
    const Case cases[] = {
        {"Blend Off", 1, 0, 1, 0},
        {"Blend SrcAlpha OneMinusSrcAlpha", 5, 10, 5, 10},
        {"Blend ConstantColor OneMinusConstantAlpha", 1, 0, 1, 0},
        {"Blend DstColor Zero, One One", 2, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        // The pass sets something first, so "Off" must put back One Zero.
        Parsed parsed = Parse(InPass(std::string("Blend SrcColor DstAlpha ") + c.command));
        ASSERT_TRUE(parsed.Ok()) << c.command << " " << parsed.FirstMessage();
        const Prismoda::ParserState& s = FirstPass(parsed).state;
        EXPECT_EQ(s.srcBlend, c.src) << c.command;
        EXPECT_EQ(s.dstBlend, c.dst) << c.command;
        EXPECT_EQ(s.srcBlendAlpha, c.srcAlpha) << c.command;
        EXPECT_EQ(s.dstBlendAlpha, c.dstAlpha) << c.command;
    }
}

TEST(PrismodaConstructs, ValuesMaterialFogAndAlphaTest)
{
    // The text mixes literals and bracketed property names inside single values, such as the third
    // component of Color and the end of the fog Range.
    Parsed parsed = Parse(InPass("Color (1, 0.5, [_Level]) Material { Diffuse [_Color] Shininess [_Shine] } "
                                 "Fog { Color (0,0,1,1) Density 0.5 Range 1, [_FogEnd] } AlphaTest Greater [_Cutoff] "
                                 "Offset -1, -2 Name \"base\" SeparateSpecular On"));
    ASSERT_TRUE(parsed.Ok()) << parsed.FirstMessage();
    const Prismoda::ParserState& s = FirstPass(parsed).state;
    EXPECT_EQ(s.color.property, -1);
    EXPECT_EQ(s.color.y.value, 0.5f);
    EXPECT_EQ(s.color.z.property, Prop("_Level"));
    // Color was given three components, so the fourth is filled in as the literal 1.
    EXPECT_EQ(s.color.w.value, 1.0f);
    EXPECT_EQ(s.color.w.property, -1);
    EXPECT_EQ(s.diffuse.property, Prop("_Color"));
    EXPECT_EQ(s.shininess.property, Prop("_Shine"));
    // The literal colour must also clear the property reference that RootStateDefaults shows here;
    // otherwise the default name would remain beside the new value. The same holds for the density
    // below.
    EXPECT_EQ(s.fogColor.property, -1);
    EXPECT_EQ(s.fogColor.z.value, 1.0f);
    EXPECT_EQ(s.fogDensity.value, 0.5f);
    EXPECT_EQ(s.fogDensity.property, -1);
    EXPECT_EQ(s.fogStart.value, 1.0f);
    EXPECT_EQ(s.fogEnd.property, Prop("_FogEnd"));
    EXPECT_EQ(s.alphaTest, 5);
    EXPECT_EQ(s.alphaTestRef.property, Prop("_Cutoff"));
    EXPECT_EQ(s.offsetFactor, -1.0f);
    EXPECT_EQ(s.offsetUnits, -2.0f);
    // Pass names are stored in upper case, so "base" becomes "BASE".
    EXPECT_EQ(s.name, "BASE");
    EXPECT_TRUE(s.separateSpecular);
}

TEST(PrismodaConstructs, CategoriesAndTagsAreInherited)
{
    // The first two sub-shaders sit inside the category and the third outside it, which makes the
    // third the control for inheritance.
    Parsed parsed = Parse("Shader \"T\" { Category { Blend One One Tags { \"Queue\" = \"Transparent\" } "
                          "SubShader { Tags { \"LightMode\" = \"Base\" \"Queue\" = \"Geometry\" } "
                          "Pass { Tags { LIGHTMODE = Other RenderType = Opaque } } Pass { } } "
                          "SubShader { Pass { } } } SubShader { Pass { } } }");
    ASSERT_TRUE(parsed.Ok()) << parsed.FirstMessage();
    const auto& subShaders = parsed.shader->subShaders;
    ASSERT_EQ(subShaders.size(), 3u);
    // The text spells these "Queue" and "LightMode"; the lower-case lookups work because tag IDs
    // ignore letter case.
    const int queue = TagNameToID("queue"), lightMode = TagNameToID("lightmode");
    EXPECT_EQ(subShaders[0]->tags.at(queue), TagNameToID("Transparent")) << "an inherited key keeps its value";
    EXPECT_EQ(subShaders[0]->tags.at(lightMode), TagNameToID("Base"));
    const auto& pass = static_cast<const ParserPass&>(*subShaders[0]->passes[0]);
    // The outer value wins at this level too: the pass asks for Other under the spelling LIGHTMODE
    // but keeps Base from its sub-shader, while its new key RenderType is added.
    EXPECT_EQ(pass.state.tags.at(lightMode), TagNameToID("Base"));
    EXPECT_EQ(pass.state.tags.at(TagNameToID("RenderType")), TagNameToID("Opaque"));
    EXPECT_EQ(pass.state.srcBlend, 1);
    EXPECT_EQ(pass.state.dstBlend, 1);
    // The destination factor is the telling one here. The source factor is 1 for "One One" and for
    // "Blend Off" alike, but the destination is 1 inside the category and 0 outside it.
    EXPECT_EQ(static_cast<const ParserPass&>(*subShaders[1]->passes[0]).state.dstBlend, 1);
    EXPECT_EQ(static_cast<const ParserPass&>(*subShaders[2]->passes[0]).state.dstBlend, 0);
    EXPECT_TRUE(subShaders[2]->tags.empty());
}

TEST(PrismodaConstructs, OtherPassesFallbacksAndDependencies)
{
    Parsed parsed = Parse("Shader \"T\" { SubShader { UsePass \"Other/Base\" GrabPass { Name \"grab\" \"_Grab\" "
                          "Tags { \"A\" = \"B\" } } Pass { } } Fallback \"First\" Fallback \"Second\", 2 "
                          "Fallback Off Dependency \"Base\" = \"Other\" }");
    ASSERT_TRUE(parsed.Ok()) << parsed.FirstMessage();
    const Prismoda::ParserShader& shader = *parsed.shader;
    // A later Fallback replaces the name of an earlier one, while "Fallback Off" sets its flag and
    // leaves the name "Second" in place.
    EXPECT_EQ(shader.fallbackName, "Second");
    EXPECT_TRUE(shader.fallbackOff);
    ASSERT_EQ(shader.dependencies.size(), 1u);
    EXPECT_EQ(shader.dependencies[0], std::make_pair(std::string("Base"), std::string("Other")));
    const auto& passes = shader.subShaders[0]->passes;
    ASSERT_EQ(passes.size(), 3u);
    // The type has to be confirmed before the static_cast below, since the list holds different
    // kinds of pass behind one base class. The list keeps the order of the text.
    ASSERT_EQ(passes[0]->type, Prismoda::ParserBasePass::kUsePass);
    EXPECT_EQ(static_cast<const Prismoda::ParserUsePass&>(*passes[0]).name, "Other/Base");
    ASSERT_EQ(passes[1]->type, Prismoda::ParserBasePass::kGrabPass);
    const auto& grab = static_cast<const Prismoda::ParserGrabPass&>(*passes[1]);
    // The grab pass name is put in upper case like other pass names, but its texture name keeps
    // its spelling.
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_Grab");
    EXPECT_EQ(grab.tags.at(TagNameToID("A")), TagNameToID("B"));
}

TEST(PrismodaConstructs, Properties)
{
    Parsed parsed = Parse("Shader \"T\" { Properties { [HIDEININSPECTOR] [Other] _C (\"Tint\", Color) = (1,0.5,0) "
                          "_V (\"v\", Vector) = (1,2,3,4) _W (\"w\", Float) = (5,6,7) _F (\"f\", Float) = 2 "
                          "_R (\"r\", Range(-1, 3)) = 0.25 _T (\"t\", Cube) = \"grey\" { TexGen CubeReflect "
                          "Matrix [_M] LightmapMode 2D } } }");
    ASSERT_TRUE(parsed.Ok()) << parsed.FirstMessage();
    const auto& properties = parsed.shader->properties;
    ASSERT_EQ(properties.size(), 6u);
    EXPECT_EQ(properties[0].name, "_C");
    EXPECT_EQ(properties[0].description, "Tint");
    EXPECT_EQ(properties[0].type, 0);
    EXPECT_EQ(properties[0].flags, 1);
    // The colour was written with three numbers, so the fourth defaults to 1.
    EXPECT_EQ(properties[0].value[3], 1.0f);
    EXPECT_EQ(properties[1].type, 1);
    EXPECT_EQ(properties[1].flags, 0);
    // _W is declared Float, yet its value in brackets makes it type 1, the same as the Vector
    // above. _F, with a plain number, gets type 2.
    EXPECT_EQ(properties[2].type, 1);
    EXPECT_EQ(properties[2].value[2], 7.0f);
    EXPECT_EQ(properties[3].type, 2);
    EXPECT_EQ(properties[3].value[0], 2.0f);
    EXPECT_EQ(properties[4].type, 3);
    // A range stores its default first, then its lower and upper limits: 0.25, -1, 3.
    EXPECT_EQ(properties[4].value[0], 0.25f);
    EXPECT_EQ(properties[4].value[1], -1.0f);
    EXPECT_EQ(properties[4].value[2], 3.0f);
    EXPECT_EQ(properties[5].type, 4);
    EXPECT_EQ(properties[5].defaultTexture, "grey");
    EXPECT_EQ(properties[5].dimension, 4);
    EXPECT_EQ(properties[5].texGenMode, 4);
    EXPECT_EQ(properties[5].matrixName, "_M");
}

TEST(PrismodaConstructs, ChannelBindings)
{
    Parsed parsed = Parse(InPass("BindChannels { Bind \"Vertex\", vertex Bind \"color\", texcoord0 "
                                 "Bind \"COLOR\", attr3 Bind \"nothing\", attr15 Bind \"normal\", normal }"));
    ASSERT_TRUE(parsed.Ok()) << parsed.FirstMessage();
    // Binding "color" to texcoord0 is refused with this message, source 2 to target 5, but the
    // parse goes on. The unknown name "nothing" adds no message.
    EXPECT_EQ(parsed.Messages(), (std::vector<std::string>{"0: Invalid channel binding (2 to 5)"}));
    const Prismoda::ParserChannelAssigns& channels = FirstPass(parsed).state.channels;
    // Slots are indexed by target and hold the source: "Vertex" is source 0 and the target vertex
    // is slot 1.
    EXPECT_EQ(channels.slots[1], 0);
    EXPECT_EQ(channels.slots[5], -1);
    // "COLOR" finds the same source 2 as "color" did, and attr3 is slot 16, which puts attr15 at
    // slot 28.
    EXPECT_EQ(channels.slots[16], 2);
    EXPECT_EQ(channels.slots[28], -1) << "an unknown name binds nothing usable";
    EXPECT_EQ(channels.slots[3], 1);
    EXPECT_EQ(channels.targetMask, (1u << 1) | (1u << 16) | (1u << 3)) << "a -1 slot is not merged";
    // Sources 0, 1 and 2 (vertex, normal and color) were bound, so bits 0 to 2 are set.
    EXPECT_EQ(channels.sourceMask, 0x7u);
}

TEST(PrismodaConstructs, SubProgramsAreChosenByTheDeviceApi)
{
    const std::string pass = "Program \"vp\" { SubProgram \"d3d9 gles \" { \"kept\" } "
                             "SubProgram \"glesdesktop \" { \"desktop\" } SubProgram { \"unnamed\" } }";
    // The second argument selects the device API. Under 8 the "gles" entry is kept and
    // "glesdesktop" is dropped although it begins with the same letters; a sub-program without a
    // name is kept under both values.
    Parsed gles20 = Parse(InPass(pass), 8);
    ASSERT_TRUE(gles20.Ok()) << gles20.FirstMessage();
    const Prismoda::ParserSubProgramList* list = Program(FirstPass(gles20), 1);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->source, "kept");
    EXPECT_EQ((*list)[1]->source, "unnamed");
    Parsed gles11 = Parse(InPass(pass), 7);
    ASSERT_EQ(Program(FirstPass(gles11), 1)->size(), 3u);
    // A malformed item inside a dropped sub-program is still a syntax error.
    EXPECT_FALSE(Parse(InPass("Program \"vp\" { SubProgram \"glesdesktop \" { Float [_X] } }"), 8).Ok());
}

TEST(PrismodaConstructs, SubProgramItems)
{
    Parsed parsed = Parse(InPass("Program \"fp\" { SubProgram { \"first\" \"src\" Bind \"tangent\" texcoord "
                                 "Keywords { \"SPOT\" \"LIGHTMAP_ON\" } Keywords { \"POINT\" } "
                                 "Float 3.9 [_F] Vector 1 [_V] Vector 2 [_V3] 3 Matrix 0 [_M] Matrix 4 [_M3] 3 "
                                 "SetBuffer 2 [_B] BindCB \"cb\" 1 ConstBuffer \"cb\" 64 Vector 5 [_InCB] "
                                 "SetTexture 2 [_T] 2D 7 SetTexture 3 [_U] Cube SetTexture [_W] 3D } }"));
    ASSERT_TRUE(parsed.Ok()) << parsed.FirstMessage();
    const Prismoda::ParserSubProgram& sub = *(*Program(FirstPass(parsed), 2))[0];
    // Of two strings in a row the later one becomes the source.
    EXPECT_EQ(sub.source, "src");
    // The target "texcoord" is slot 4, separate from texcoord0 in slot 5, and tangent is source 5.
    EXPECT_EQ(sub.channels.slots[4], 5);
    EXPECT_EQ(sub.keywords, std::uint64_t(1) << GetShaderKeyword("POINT")) << "each block replaces the mask";
    // Float parameters share this list with vectors, as dimension 1. The fourth vector in the text
    // is missing here because it follows ConstBuffer and so belongs to that buffer.
    ASSERT_EQ(sub.vectorParams.size(), 3u);
    EXPECT_EQ(sub.vectorParams[0].name, "_F");
    // The index 3.9 is cut down to 3, not rounded.
    EXPECT_EQ(sub.vectorParams[0].index, 3);
    EXPECT_EQ(sub.vectorParams[0].dimension, 1);
    // The number after the name gives the dimension, here 3; after a matrix name it gives the
    // rows.
    EXPECT_EQ(sub.vectorParams[2].dimension, 3);
    ASSERT_EQ(sub.matrixParams.size(), 2u);
    EXPECT_EQ(sub.matrixParams[1].rows, 3);
    ASSERT_EQ(sub.bufferParams.size(), 1u);
    EXPECT_EQ(sub.bufferParams[0].index, 2);
    ASSERT_EQ(sub.constantBufferBindings.size(), 1u);
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].size, 64);
    ASSERT_EQ(sub.constantBuffers[0].vectorParams.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].vectorParams[0].name, "_InCB");
    ASSERT_EQ(sub.textureParams.size(), 3u);
    EXPECT_EQ(sub.textureParams[0].unit, 2);
    EXPECT_EQ(sub.textureParams[0].sampler, 7);
    // With no sampler number in the text the sampler equals the unit, whereas _T names 7
    // explicitly.
    EXPECT_EQ(sub.textureParams[1].sampler, 3);
    EXPECT_EQ(sub.textureParams[1].dimension, 4);
    // _W has no unit number and gets 2, which matches the number of textures listed before it,
    // even though _T already uses unit 2.
    EXPECT_EQ(sub.textureParams[2].unit, 2);
    EXPECT_EQ(sub.textureParams[2].sampler, 2);
}

TEST(PrismodaConstructs, ProgramBlockMessages)
{
    // Program type names are case-sensitive, unlike tags: "VP" is reported and its block dropped,
    // but the parse succeeds.
    Parsed unknown = Parse(InPass("Program \"VP\" { SubProgram { \"a\" } }"));
    ASSERT_TRUE(unknown.Ok());
    EXPECT_EQ(unknown.Messages(), (std::vector<std::string>{"1: Shader program had errors"}));
    EXPECT_EQ(Program(FirstPass(unknown), 1), nullptr);

    Parsed twice = Parse(InPass("Program \"vp\" { SubProgram { \"old\" } }\nProgram \"vp\" { SubProgram { \"new\" } }"));
    ASSERT_TRUE(twice.Ok());
    EXPECT_EQ(twice.Messages(), (std::vector<std::string>{"2: Shader program of type 'vp' already exists"}));
    EXPECT_EQ((*Program(FirstPass(twice), 1))[0]->source, "new");

    // A program block among the sub-shader's commands reaches no pass.
    Parsed outside = Parse("Shader \"T\" { SubShader { Program \"vp\" { SubProgram { \"a\" } } Pass { } } }");
    ASSERT_TRUE(outside.Ok());
    EXPECT_EQ(Program(FirstPass(outside), 1), nullptr);
}
