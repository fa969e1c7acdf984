/*
 * Gives the shader runtime tests a device that writes calls down as text, helpers that build
 * programs and textures, and a fixture that surrounds each test with fresh shader globals. SetUp
 * installs the device before the globals are initialized, and TearDown undoes this in reverse.
 * Textures from MakeTexture are kept in a list that TearDown empties, so tests do not destroy
 * them.
 */
#include "Tests/External/prismoda/Library/Runtime/ShaderRuntimeTestSupport.h"

#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/ShaderState.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
void StartObjectModel() { ClassEntryTable().Add(&RegisterClass_Texture2D).RegisterAndInitialize(); }

// Initializing this constant registers the start function before the tests run; the pointer itself
// is not used again.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);
} // namespace

void ShaderRecordingDevice::SetShaders(GpuProgram* programs[kShaderTypeCount], const GpuProgramParameters*[kShaderTypeCount],
                                       const Prismoda::PropertySheet*)
{
    std::string kinds;
    // Starts at 1, so slot 0 is not recorded. Two kinds with just the first set would read
    // "SetShaders(program, none)".
    for (int kind = 1; kind < kShaderTypeCount; ++kind)
        kinds += std::string(kind > 1 ? ", " : "") + (programs[kind] != nullptr ? "program" : "none");
    calls.push_back("SetShaders(" + kinds + ")");
}

void ShaderRecordingDevice::SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity,
                                                const float*)
{
    // The matrix is left out of the text, so tests can compare the unit, dimension, texGen and
    // identity flag alone.
    calls.push_back("SetTextureTransform(" + std::to_string(unit) + ", " + std::to_string(int(dim)) + ", " +
                    std::to_string(texGen) + ", " + std::to_string(int(identity)) + ")");
}

void ShaderRecordingDevice::DestroySubProgram(Prismoda::SubProgram* subProgram) { delete subProgram; }

Prismoda::SubProgram* NewTestSubProgram(bool supported)
{
    Prismoda::SubProgram* subProgram = new Prismoda::SubProgram();
    subProgram->SetGpuProgram(new TestGpuProgram(supported));
    return subProgram;
}

void ShaderRuntimeTest::SetUp()
{
    SetGfxDevice(&device);
    Prismoda::InitializeShaderPropertyGlobals();
    GetEnabledShaderKeywords().SetMask(0);
}

void ShaderRuntimeTest::TearDown()
{
    // The global sheet may still hold a test's textures, so it is cleaned up before they are
    // destroyed below.
    Prismoda::CleanupShaderPropertyGlobals();
    // Default texture ids, fog mode and keywords are global state and would otherwise leak into
    // the next test.
    for (int dimension = 0; dimension < Prismoda::kPropertyTexDimCount; ++dimension)
        Prismoda::SetDefaultTextureID(dimension, 0);
    Prismoda::SetSceneFogMode(0);
    GetEnabledShaderKeywords().SetMask(0);
    for (Object* object : made)
        DestroyEngineObject(object);
    made.clear();
    SetGfxDevice(nullptr);
}

DimensionTexture& ShaderRuntimeTest::MakeTexture(int width, int height, TextureDimension dimension)
{
    DimensionTexture* texture =
        static_cast<DimensionTexture*>(ProduceDouble<DimensionTexture>(kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0u, 1));
    // Set after InitTexture, so a cube map here is set up like a 2D texture and differs in this
    // field.
    texture->dimension = dimension;
    made.push_back(texture);
    return *texture;
}
