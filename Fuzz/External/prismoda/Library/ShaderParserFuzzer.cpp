// Arbitrary bytes, zero bytes included, through the shader parser: the
// first byte's low bit picks the device (OpenGL ES 1.1 or 2.0), the rest is
// the source. Every outcome is a parse tree or a null one with an error in
// the list; never a crash or a leak. Then the runtime shader is built from
// the same bytes on a recording device of that kind, with lookups answering
// fixture shaders: one to borrow passes from, one with programs, and one
// that names the fuzzed shader ("Fuzzed", as the seeds call it) in its
// fallback and a UsePass; the shader being parsed is never found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/ParseShader.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"

namespace
{
const char* const kFixtureSources[][2] = {
    {"Fixture/Base",
     "Shader \"Fixture/Base\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } SubShader { "
     "Pass { Name \"BASE\" SetTexture [_MainTex] { combine texture } } Pass { Name \"BASE\" } } }"},
    {"Fixture/Programs",
     "Shader \"Fixture/Programs\" { SubShader { Pass { Name \"LIT\" Program \"vp\" { SubProgram \"gles \" { "
     "\"!!GLES\" } } } } SubShader { Pass { Name \"LIT\" } } }"},
    {"Fixture/NamesFuzzed",
     "Shader \"Fixture/NamesFuzzed\" { SubShader { UsePass \"Fuzzed/BASE\" } SubShader { Pass { } } "
     "Fallback \"Fuzzed\" }"},
};

// The null device below leaves sub-programs to their owner (it cannot see
// their class); the devices that make them free them, as this one does.
class ShaderBuildingDevice : public RecordingGfxDevice
{
public:
    void DestroySubProgram(Prismoda::SubProgram* subProgram) override { delete subProgram; }
};

ShaderBuildingDevice* gDevice = nullptr;
// Held from the heap so the fixtures stay reachable after static destruction.
std::map<std::string, Prismoda::IntShader*>* gFixtures = nullptr;

const Prismoda::IntShader* LookUp(const std::string& name, void*, bool)
{
    if (name == Prismoda::GetCurrentShaderName())
        return nullptr;
    const auto found = gFixtures->find(name);
    return found != gFixtures->end() ? found->second : nullptr;
}

void ClearList(void*) {}

Prismoda::IntShader* Build(const char* source, std::size_t length, int apiCode, Prismoda::ShaderErrors& errors)
{
    std::unique_ptr<Prismoda::ParserShader> tree;
    Prismoda::IntShader* shader = Prismoda::ParseShader(source, length, nullptr, false, tree, errors, apiCode);
    if (shader != nullptr)
        shader->PostParseSetup();
    return shader;
}

void BuildFixtures()
{
    gDevice = new ShaderBuildingDevice();
    gFixtures = new std::map<std::string, Prismoda::IntShader*>();
    GetDeviceCapabilities().maxTexImageUnits = 8;
    SetGfxDevice(gDevice);
    Prismoda::InitializePrismoda();
    Prismoda::SetShaderLookup(&LookUp, &ClearList);
    for (const auto& fixture : kFixtureSources)
    {
        Prismoda::ShaderErrors errors;
        gDevice->SetRendererType(kGfxRendererOpenGLES20);
        if (Prismoda::IntShader* shader = Build(fixture[1], std::strlen(fixture[1]), 8, errors))
            (*gFixtures)[fixture[0]] = shader;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (gDevice == nullptr)
        BuildFixtures();
    const int apiCode = (data[0] & 1) ? 8 : 7;
    const char* source = reinterpret_cast<const char*>(data + 1);
    Prismoda::ShaderErrors errors;
    {
        std::unique_ptr<Prismoda::ParserShader> shader = Prismoda::RunParser(source, size - 1, apiCode, errors);
        // A failed parse always says why.
        if (shader == nullptr && !errors.HasErrors())
            std::abort();
    }

    gDevice->SetRendererType(apiCode == 8 ? kGfxRendererOpenGLES20 : kGfxRendererOpenGLES);
    std::unique_ptr<Prismoda::IntShader> built(Build(source, size - 1, apiCode, errors));
    // A shader that comes back always has a sub-shader to draw with.
    if (built != nullptr && built->GetSubShaderCount() == 0)
        std::abort();
    gDevice->calls.clear();
    return 0;
}
