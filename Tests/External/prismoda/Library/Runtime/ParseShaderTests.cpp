// Building runtime shaders from source: fallback chains, UsePass borrowing,
// the refusals and their messages, and programs the device cannot run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/ParseShader.h"
#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Tests/External/prismoda/Library/Runtime/ShaderRuntimeTestSupport.h"
#include "Tests/TestSupport/LogCapture.h"

using namespace Prismoda;

namespace
{
// A runnable program of a chosen kind.
class KindedGpuProgram : public TestGpuProgram
{
public:
    // Sets the kind that the parameter code later looks at to decide whether the declared value
    // indices are kept.
    explicit KindedGpuProgram(int kind) { m_Kind = kind; }
};

// Makes a runnable program of every text except "!!error", of programKind.
class ProgramMakingDevice : public ShaderRecordingDevice
{
public:
    GpuProgram* CreateGpuProgram(SubProgram*, const std::string& source, ShaderErrors&) override
    {
        // Counted before the text is examined, so refused texts are included.
        ++created;
        // The null result is how the tests get a program, and with it a sub-shader, that cannot
        // run.
        return source == "!!error" ? nullptr : new KindedGpuProgram(programKind);
    }
    int created = 0;
    // Read when a program is made, so a test has to set it before it builds the shader.
    int programKind = -1;
};

// The shaders the lookup finds, by name; the dependency list is a list of names.
std::map<std::string, IntShader*> gRegistry;
// Counts failed lookups too, so a zero shows that no lookup was even tried.
int gLookups = 0;

// Finds a registered shader and notes its name as a dependency, once per name and not at all for a
// baked build. A missing name returns before the list is touched. The registry stays the owner of
// the shader returned.
const IntShader* LookUp(const std::string& name, void* dependencies, bool baked)
{
    ++gLookups;
    const auto found = gRegistry.find(name);
    if (found == gRegistry.end())
        return nullptr;
    auto& list = *static_cast<std::vector<std::string>*>(dependencies);
    if (!baked && std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
    return found->second;
}

// The pointer must be the address of a vector of strings, the type Build passes and LookUp casts
// to.
void ClearList(void* dependencies) { static_cast<std::vector<std::string>*>(dependencies)->clear(); }

// Builds shaders from source against a device that makes test programs, with a registry standing
// behind fallback, UsePass and dependency lookups. The device, capabilities, keywords and lookup
// are process-wide, so SetUp puts them in a known state and TearDown undoes what would reach other
// tests.
class ParseShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the next line changes the texture unit limit, so TearDown can restore the
        // real values.
        savedCaps = GetDeviceCapabilities();
        GetDeviceCapabilities().maxTexImageUnits = 8;
        SetGfxDevice(&device);
        device.SetRendererType(kGfxRendererOpenGLES20);
        InitializeShaderPropertyGlobals();
        // No keyword is enabled, so which variant matches does not depend on tests that ran
        // earlier.
        GetEnabledShaderKeywords().SetMask(0);
        SetShaderLookup(LookUp, ClearList);
        gLookups = 0;
    }
    void TearDown() override
    {
        // Shaders held by a test's own pointers are already gone here, because the test body has
        // ended. The registered ones are deleted while the device and the property globals are
        // still in place.
        for (auto& entry : gRegistry)
            delete entry.second;
        gRegistry.clear();
        SetShaderLookup(nullptr, nullptr);
        CleanupShaderPropertyGlobals();
        SetGfxDevice(nullptr);
        GetDeviceCapabilities() = savedCaps;
    }
    // The caller owns the result, which is null when the build is refused. The errors are cleared
    // first, so they describe the last build only, while the dependency list is left to
    // ParseShader. Setup runs here because the active sub-shader is chosen there.
    IntShader* Build(const std::string& source, bool baked = false)
    {
        // The parse tree is dropped on return, so the runtime shader must not depend on it.
        std::unique_ptr<ParserShader> tree;
        errors.Clear();
        IntShader* shader = ParseShader(source.c_str(), source.size(), &dependencies, baked, tree, errors, 8);
        if (shader != nullptr)
            shader->PostParseSetup();
        return shader;
    }
    // Builds and registers under the name.
    IntShader* Register(const std::string& name, const std::string& source)
    {
        IntShader* shader = Build(source);
        EXPECT_NE(shader, nullptr) << name;
        // The map holds the owning pointer, so a test should register each name only once.
        gRegistry[name] = shader;
        return shader;
    }
    // Text, line and severity must all agree, so a warning is not mistaken for an error of the
    // same words.
    bool HasMessage(const std::string& text, int line, bool warning) const
    {
        for (const ShaderError& error : errors.GetErrors())
            if (error.message == text && error.line == line && error.warning == warning)
                return true;
        return false;
    }

    ProgramMakingDevice device;
    DeviceCapabilities savedCaps;
    ShaderErrors errors;
    std::vector<std::string> dependencies;
};

// The device makes no program of this text, so a sub-shader with this pass is pruned.
const char* const kBrokenPass = "Pass { Program \"vp\" { SubProgram { \"!!error\" } } }";

// C is registered before B, and B before A, because a fallback is looked up while the shader that
// names it is being built.
TEST_F(ParseShaderTest, FallbacksChainAndSharePasses)
{
    IntShader* c = Register("C", "Shader \"C\" { SubShader { Pass { Name \"C1\" } } }");
    IntShader* b = Register("B", "Shader \"B\" { SubShader { Pass { Name \"B1\" } } SubShader { Pass { } } Fallback \"C\" }");
    // Two sub-shaders of its own and one taken from C.
    ASSERT_EQ(b->GetSubShaderCount(), 3);
    std::unique_ptr<IntShader> a(Build("Shader \"A\" { SubShader { " + std::string(kBrokenPass) +
                                       " } Fallback \"B\" }"));
    ASSERT_NE(a, nullptr);
    // A's own sub-shader cannot run and is gone; B's copies end with C's.
    ASSERT_EQ(a->GetSubShaderCount(), 3);
    // The same object is expected, since fallback sub-shaders share their passes with the shader
    // they came from.
    EXPECT_EQ(a->GetSubShader(0).GetPass(0), b->GetSubShader(0).GetPass(0));
    EXPECT_EQ(a->GetSubShader(2).GetPass(0), c->GetSubShader(0).GetPass(0));
    EXPECT_EQ(a->GetSubShader(2).GetPass(0)->name, "C1");
    // C is not listed: its sub-shader reaches A through B, without a lookup of its own. The list
    // left by the build of B was cleared when this build began.
    EXPECT_EQ(dependencies, std::vector<std::string>{"B"});
}

// Neither missing name stops the build, since the shader has a sub-shader of its own that runs.
// Both are reported on the console and name the shader that asked.
TEST_F(ParseShaderTest, AMissingFallbackOrDependencyIsPrintedAndTheBuildGoesOn)
{
    LogCapture log;
    std::unique_ptr<IntShader> shader(
        Build("Shader \"T\" { SubShader { Pass { } } Fallback \"Gone\" Dependency \"Base\" = \"Away\" }"));
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(log.Console().find("Shader 'T': fallback shader 'Gone' not found\n") != std::string::npos);
    EXPECT_TRUE(log.Console().find("Shader 'T': dependency 'Base' shader 'Away' not found\n") != std::string::npos);
}

// The shader's own name is recognised before any lookup, as the count of zero shows. The fallback
// is then emptied and the build goes on with the shader's own sub-shader.
TEST_F(ParseShaderTest, ASelfFallbackWarnsAtLineZeroAndStillBuilds)
{
    std::unique_ptr<IntShader> shader(Build("Shader \"Self\" { SubShader { Pass { } } Fallback \"Self\" }"));
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(HasMessage("can't fallback to the same shader name 'Self'", 0, true));
    EXPECT_TRUE(shader->fallback.empty());
    EXPECT_EQ(gLookups, 0);
}

// Three refusals that differ in what they report: no runnable sub-shader gives a warning without a
// line, the same with Fallback Off gives nothing, and a text that does not parse gives an error.
TEST_F(ParseShaderTest, NothingRunnableIsRefusedWithAWarningUnlessFallbackIsOff)
{
    EXPECT_EQ(Build("Shader \"T\" { SubShader { " + std::string(kBrokenPass) + " } }"), nullptr);
    EXPECT_TRUE(HasMessage("No subshaders can run on this graphics card", -1, true));

    EXPECT_EQ(Build("Shader \"T\" { SubShader { " + std::string(kBrokenPass) + " } Fallback Off }"), nullptr);
    EXPECT_TRUE(errors.GetErrors().empty());

    EXPECT_EQ(Build("Shader \"T\" { SubShader { Pass { Cull Sideways } } }"), nullptr);
    EXPECT_TRUE(errors.HasErrors());
}

TEST_F(ParseShaderTest, UsePassBorrowsEveryPassOfTheNameFromTheFirstSubShader)
{
    // "Base" and "base" are both stored as "BASE", so the reference matches passes 0 and 2 of the
    // first sub-shader. The second sub-shader also has such a pass, which must not be borrowed.
    IntShader* x = Register("X", "Shader \"X\" { SubShader { Pass { Name \"Base\" } Pass { Name \"Other\" } "
                                 "Pass { Name \"base\" } } SubShader { Pass { Name \"BASE\" } } }");
    std::unique_ptr<IntShader> user(Build("Shader \"U\" { SubShader { UsePass \"X/BASE\" Pass { } } }"));
    ASSERT_NE(user, nullptr);
    const SubShader& borrowed = user->GetSubShader(0);
    // Two borrowed passes and then the user's own, in the order of the text. A pass taken from X's
    // second sub-shader would make it four.
    ASSERT_EQ(borrowed.GetPassCount(), 3);
    EXPECT_EQ(borrowed.GetPass(0), x->GetSubShader(0).GetPass(0));
    EXPECT_EQ(borrowed.GetPass(1), x->GetSubShader(0).GetPass(2));
    EXPECT_EQ(x->GetSubShader(0).GetPass(0)->GetRefCount(), 2);

    // Stored names are upper case, and the comparison is exact.
    std::unique_ptr<IntShader> lower(Build("Shader \"U\" { SubShader { UsePass \"X/Base\" } SubShader { Pass { } } }"));
    ASSERT_NE(lower, nullptr);
    // The reference matched nothing, which left its sub-shader without a pass, and it was dropped.
    // The unnamed pass checked next belongs to the second one.
    EXPECT_EQ(lower->GetSubShaderCount(), 1);
    EXPECT_EQ(lower->GetSubShader(0).GetPass(0)->name, "");
}

// The split is at the last slash, so "A/B/P" means pass P of shader "A/B". No slash, an empty
// shader name or a shader name of 256 characters cannot be split. "Missing/P" splits well but
// names no registered shader, so its sub-shader is dropped without this message.
TEST_F(ParseShaderTest, UsePassNamesThatCannotBeSplit)
{
    Register("A/B", "Shader \"A/B\" { SubShader { Pass { Name \"P\" } } }");
    struct Case
    {
        std::string reference;
        bool unsplittable;
        int passes; // -1: the sub-shader is dropped
    };
    const Case cases[] = {
        {"A/B/P", false, 1},
        {"NoSlash", true, -1},
        {"/P", true, -1},
        {"Missing/P", false, -1},
        {std::string(256, 'n') + "/P", true, -1},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<IntShader> shader(
            Build("Shader \"U\" { SubShader { UsePass \"" + c.reference + "\" } SubShader { Pass { Name \"OWN\" } } }"));
        ASSERT_NE(shader, nullptr) << c.reference;
        // The record is an error and not a warning, and still the build succeeds on the second
        // sub-shader.
        EXPECT_EQ(HasMessage("UsePass: unable to separate shader/passname part in '" + c.reference + "'", -1, false),
                  c.unsplittable)
            << c.reference;
        if (c.passes == -1)
        {
            ASSERT_EQ(shader->GetSubShaderCount(), 1) << c.reference;
            EXPECT_EQ(shader->GetSubShader(0).GetPass(0)->name, "OWN");
        }
        else
            EXPECT_EQ(shader->GetSubShader(0).GetPassCount(), c.passes) << c.reference;
    }
}

TEST_F(ParseShaderTest, MoreTextureParametersThanUnitsMarkTheProgramUnsupported)
{
    // Binds textures _T0, _T1 and so on to units counted from 0, so source(8) ends at unit 7. The
    // second sub-shader has no program and can take over when the first is dropped.
    auto source = [](int textures) {
        std::string program = "Program \"fp\" { SubProgram { \"text\" ";
        for (int i = 0; i < textures; ++i)
            program += "SetTexture " + std::to_string(i) + " [_T" + std::to_string(i) + "] 2D ";
        return "Shader \"T\" { SubShader { Pass { " + program + "} } } } SubShader { Pass { Name \"FF\" } } }";
    };
    // Eight textures just fill the eight units set in SetUp, so both sub-shaders stay; the ninth
    // below makes the program unsupported, and only "FF" is left.
    std::unique_ptr<IntShader> fits(Build(source(8)));
    ASSERT_NE(fits, nullptr) << (errors.GetErrors().empty() ? "" : errors.GetErrors().begin()->message);
    EXPECT_EQ(fits->GetSubShaderCount(), 2);
    std::unique_ptr<IntShader> tooMany(Build(source(9)));
    ASSERT_NE(tooMany, nullptr);
    ASSERT_EQ(tooMany->GetSubShaderCount(), 1);
    EXPECT_EQ(tooMany->GetSubShader(0).GetPass(0)->name, "FF");
}

// The value indices a program text declares are the uniforms of program
// kinds that take them from the text; a GLSL ES program has read its own
// from the linked program, and the declared ones would upload elsewhere.
TEST_F(ParseShaderTest, DeclaredValueIndicesAreKeptExceptForProgramsThatReadTheirOwn)
{
    // Declares three values, a vector, a float and a matrix, and one texture. The counts below
    // show that only the values are dropped for the GLSL ES kind.
    const std::string source = "Shader \"T\" { SubShader { Pass { Program \"vp\" { SubProgram { \"text\" "
                               "Vector 5 [_MainTex_ST] Float 1 [_Cutoff] Matrix 0 [_Rotation] "
                               "SetTexture 0 [_MainTex] 2D } } } } }";
    const struct
    {
        int kind;
        size_t valueParams;
    } cases[] = {{-1, 3}, {GpuProgram::kKindGLSLES20, 0}};
    for (const auto& c : cases)
    {
        // The kind is fixed when the program is made, so it is set before the build.
        device.programKind = c.kind;
        std::unique_ptr<IntShader> shader(Build(source));
        ASSERT_NE(shader, nullptr) << c.kind;
        // The program and the variant below belong to the shader, so they are valid only while it
        // lives.
        Program* program = shader->GetSubShader(0).GetPass(0)->state.GetProgram(kShaderVertex);
        ASSERT_NE(program, nullptr) << c.kind;
        const SubProgram* variant = program->GetMatchingSubProgram();
        ASSERT_NE(variant, nullptr) << c.kind;
        const GpuProgramParameters& params = variant->GetParams(0);
        EXPECT_EQ(params.GetValueParams().size(), c.valueParams) << c.kind;
        EXPECT_EQ(params.GetTextureParams().size(), 1u) << c.kind;
    }
}

// A "!!GLES" program on the OpenGL ES 1.1 device is never made: its
// sub-shader gives way to the fixed-function one without an error.
TEST_F(ParseShaderTest, ProgramTextsTheDeviceCannotRunAreLeftOutAndTheNextSubShaderIsUsed)
{
    // One source serves both devices, so the difference in the result comes from the renderer type
    // alone.
    const std::string source =
        "Shader \"Both\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"!!GLES\" } } "
        "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } } "
        "SubShader { Pass { Name \"FIXED\" SetTexture [_MainTex] { combine texture } } } }";
    device.SetRendererType(kGfxRendererOpenGLES);
    std::unique_ptr<IntShader> fixed(Build(source));
    ASSERT_NE(fixed, nullptr);
    // The device is never asked to make the program, so there is no failed compile that could
    // leave an error.
    EXPECT_EQ(device.created, 0);
    EXPECT_TRUE(errors.GetErrors().empty());
    ASSERT_EQ(fixed->GetSubShaderCount(), 1);
    EXPECT_EQ(fixed->GetActiveSubShader().GetPass(0)->name, "FIXED");

    device.SetRendererType(kGfxRendererOpenGLES20);
    std::unique_ptr<IntShader> programs(Build(source));
    ASSERT_NE(programs, nullptr);
    // One program for "vp" and one for "fp"; the fixed-function sub-shader needs none.
    EXPECT_EQ(device.created, 2);
    ASSERT_EQ(programs->GetSubShaderCount(), 2);
    EXPECT_NE(programs->GetActiveSubShader().GetPass(0)->state.GetProgram(kShaderVertex), nullptr);
}

TEST_F(ParseShaderTest, TheBakedFlagKeepsTheDependencyList)
{
    Register("B", "Shader \"B\" { SubShader { Pass { } } }");
    // An entry from an earlier build, there to show whether the build clears the list.
    dependencies = {"Old"};
    // A baked build still finds B for its fallback, but neither clears the list nor adds to it.
    std::unique_ptr<IntShader> baked(Build("Shader \"A\" { SubShader { Pass { } } Fallback \"B\" }", true));
    EXPECT_EQ(dependencies, std::vector<std::string>{"Old"});
    // B is named three times, by UsePass, Fallback and Dependency, and is listed once. "Old" is
    // gone, since an unbaked build starts with an empty list.
    std::unique_ptr<IntShader> unbaked(
        Build("Shader \"A\" { SubShader { UsePass \"B/\" Pass { } } Fallback \"B\" Dependency \"D\" = \"B\" }"));
    EXPECT_EQ(dependencies, std::vector<std::string>{"B"});
}

TEST_F(ParseShaderTest, TheDefaultPropertySheetHoldsTheDeclaredProperties)
{
    std::unique_ptr<IntShader> shader(Build(
        "Shader \"T\" { Properties { _Color (\"Main\", Color) = (1,0.5,0,1) _Shine (\"S\", Range(0,1)) = 0.25 "
        "_MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { Color [_Color] SetTexture [_MainTex] { "
        "constantColor [_Color] combine constant } } } }"));
    ASSERT_NE(shader, nullptr);
    const PropertySheet* sheet = shader->GetProperties();
    // Colours and vectors are both four numbers, so the sheet has to remember which properties
    // were declared as Color.
    EXPECT_TRUE(sheet->IsColorProperty(FastPropertyName("_Color")));
    EXPECT_FLOAT_EQ(sheet->GetFloats().at(FastPropertyName("_Shine")), 0.25f);
    EXPECT_NE(sheet->GetTexEnvRaw(FastPropertyName("_MainTex")), nullptr);
    const SubShader& subShader = shader->GetSubShader(0);
    // The colour first (the state's own), the fog's built-in vectors after; each once.
    const std::vector<FastPropertyName>& referenced = subShader.referencedProperties;
    ASSERT_FALSE(referenced.empty());
    EXPECT_EQ(referenced[0], FastPropertyName("_Color"));
    // The pass uses _Color twice, as its colour and as the stage's constant colour, but the list
    // has it once.
    EXPECT_EQ(std::count(referenced.begin(), referenced.end(), FastPropertyName("_Color")), 1);
    // The text binds no channel; the texture stage alone makes the sub-shader ask for the first
    // texture coordinates.
    EXPECT_NE(subShader.channels & (1u << kShaderChannelTexCoord0), 0u);
}
// The depth bias units are an integer of the device; the text may hold any
// number, which truncates toward zero and saturates at the int range.
TEST_F(ParseShaderTest, OffsetUnitsBeyondTheIntRangeClamp)
{
    const struct
    {
        // In the text the slope factor comes first and the units second, the reverse of the two
        // expected values below. "Offset 1.5, -2.9" gives a slope of 1.5 and units of -2, where
        // rounding down would give -3.
        const char* offset;
        // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // before the minus sign is applied.
        int depthBias;
        float slope;
    } cases[] = {
        {"Offset 0, 3000000000", 2147483647, 0.0f},
        {"Offset 0, -3000000000", -2147483647 - 1, 0.0f},
        {"Offset 0, 2147483520", 2147483520, 0.0f}, // the largest float below the limit stays
        {"Offset -1, 99999999999999999999999999999999999999999999999", 2147483647, -1.0f},
        {"Offset 1.5, -2.9", -2, 1.5f},
        {"Offset 0, 0.99", 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<IntShader> shader(Build(std::string("Shader \"T\" { SubShader { Pass { ") + c.offset + " } } }"));
        ASSERT_NE(shader, nullptr) << c.offset;
        // Clamping is silent: a number out of range adds no error or warning.
        EXPECT_TRUE(errors.GetErrors().empty()) << c.offset;
        const DeviceRasterState* raster = shader->GetSubShader(0).GetPass(0)->state.rasterState;
        ASSERT_NE(raster, nullptr) << c.offset;
        EXPECT_EQ(raster->sourceState.depthBias, c.depthBias) << c.offset;
        // Exact comparison is fine for these slopes, since 0, -1 and 1.5 have exact float values.
        EXPECT_EQ(raster->sourceState.slopeDepthBias, c.slope) << c.offset;
    }
}
} // namespace
