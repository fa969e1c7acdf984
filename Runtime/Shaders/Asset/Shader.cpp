#include "Runtime/Shaders/Asset/Shader.h"

#include <strings.h>

#include <algorithm>
#include <memory>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/ParseShader.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "External/prismoda/Library/TagIDs.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_CLASS(Shader, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(Shader)

const char kDefaultShaderSource[] =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off "
    "SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";
static_assert(sizeof(kDefaultShaderSource) - 1 == 150, "the built-in source is 150 bytes");

namespace
{
Prismoda::IntShader* gDefaultRuntimeShader = nullptr;
Shader* gDefaultShaderObject = nullptr;

int GetAPICode()
{
    return IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererOpenGLES20;
}

const Prismoda::IntShader* LookUpForBuild(const std::string& name, void* dependencies, bool baked)
{
    Shader* found = FindShaderForParser(name, *static_cast<std::vector<PPtr<Shader>>*>(dependencies), baked);
    return found != nullptr ? found->GetRuntimeShader() : nullptr;
}

void ClearDependencies(void* dependencies)
{
    static_cast<std::vector<PPtr<Shader>>*>(dependencies)->clear();
}

bool IsNamed(Shader& shader, const std::string& name)
{
    return shader.GetShaderName() == name;
}

Prismoda::Pass* FindPassWithLightMode(const Prismoda::IntShader& shader, const char* lightMode)
{
    // Looked up each time: the tag table is emptied when the shader system
    // is cleaned up, and a later start interns the names anew.
    const int lightModeTag = TagNameToID("LIGHTMODE");
    for (int s = 0; s < shader.GetSubShaderCount(); ++s)
    {
        const Prismoda::SubShader& subShader = shader.GetSubShader(s);
        for (int p = 0; p < subShader.GetPassCount(); ++p)
        {
            Prismoda::Pass* pass = subShader.GetPass(p);
            const auto found = pass->tags.find(lightModeTag);
            if (found != pass->tags.end() && strcasecmp(TagIDToName(found->second), lightMode) == 0)
                return pass;
        }
    }
    return nullptr;
}

// The lookup and the globals the parser needs, once.
void InitializeShaderBuild()
{
    Prismoda::InitializePrismoda();
    Prismoda::SetShaderLookup(&LookUpForBuild, &ClearDependencies);
}

// The built-in source is parsed once (until the clean-up), whatever comes
// of it. States and combiners are the device's: without one no runtime
// shader, not even the default, can be built, so a later shader made with a
// device builds the default then.
bool gDefaultShaderParsed = false;

bool ShouldParseDefaultShader()
{
    return !gDefaultShaderParsed && IsGfxDevice();
}
} // namespace

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    // Main thread only: a shader made on the loading thread finds the
    // default built at graphics start-up.
    if (ShouldParseDefaultShader())
    {
        gDefaultShaderParsed = true;
        InitializeShaderBuild();
        std::vector<PPtr<Shader>> none;
        std::unique_ptr<Prismoda::ParserShader> tree;
        Prismoda::ShaderErrors errors;
        gDefaultRuntimeShader = Prismoda::ParseShader(kDefaultShaderSource, sizeof(kDefaultShaderSource) - 1, &none,
                                                      false, tree, errors, GetAPICode());
        if (!errors.GetErrors().empty())
            ErrorString("Default Shader has errors! Something is wrong.");
    }
    m_Shader = gDefaultRuntimeShader;
    if (mode != kCreateDeferRegistration)
        PostParseSetup();
}

Shader::~Shader()
{
    if (m_Shader != gDefaultRuntimeShader)
        delete m_Shader;
    // The world's destruction takes the default shader object with the rest.
    if (this == gDefaultShaderObject)
        gDefaultShaderObject = nullptr;
}

void Shader::Parse(const char* source, size_t length)
{
    m_NeedsParsing = false;
    // The default stands in while parsing: a UsePass or fallback that comes
    // back to this shader must not reach the runtime shader being freed.
    if (m_Shader != gDefaultRuntimeShader)
        delete m_Shader;
    m_Shader = gDefaultRuntimeShader;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;

    m_BeingParsed = true;
    std::unique_ptr<Prismoda::ParserShader> tree;
    Prismoda::ShaderErrors errors;
    Prismoda::IntShader* built =
        Prismoda::ParseShader(source, length, &m_Dependencies, m_ShaderIsBaked, tree, errors, GetAPICode());
    m_BeingParsed = false;
    m_ShaderName = Prismoda::GetCurrentShaderName();
    if (built == nullptr)
        PrintfConsole("Unsupported: %s\n", m_ShaderName.c_str());
    else
        m_Shader = built;
}

void Shader::PostParseSetup()
{
    if (m_Shader == nullptr)
        return;
    m_Shader->PostParseSetup();
    m_ShadowCasterPass = FindPassWithLightMode(*m_Shader, "SHADOWCASTER");
    m_ShadowCollectorPass = FindPassWithLightMode(*m_Shader, "SHADOWCOLLECTOR");
}

bool Shader::SetScript(const std::string& text, bool keepBytes)
{
    TextAsset::SetScript(text, keepBytes);
    Parse(GetScript().c_str(), GetScript().size());
    PostParseSetup();
    return m_Shader != gDefaultRuntimeShader;
}

void Shader::ParseIfNeeded()
{
    if (!m_NeedsParsing)
        return;
    const std::string saved = Prismoda::GetCurrentShaderName();
    Parse(GetScript().c_str(), GetScript().size());
    PostParseSetup();
    Prismoda::SetCurrentShaderName(saved);
}

void Shader::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    Parse(GetScript().c_str(), GetScript().size());
    PostParseSetup();
}

void Shader::ReleaseRuntimeShader()
{
    if (m_Shader == gDefaultRuntimeShader)
        return;
    delete m_Shader;
    m_Shader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    m_NeedsParsing = true;
}

void Shader::FinishLoadThreaded()
{
    if (m_Shader == gDefaultRuntimeShader)
    {
        m_Shader = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_NeedsParsing = true;
    }
}

bool Shader::IsSupported() const
{
    return m_Shader != gDefaultRuntimeShader;
}

const ChannelAssigns* Shader::SetPass(int subShader, int pass, const Prismoda::PropertySheet* properties)
{
    // A shader between a threaded load and its parse has no runtime shader;
    // callers pass indices of another shader's layout after a change.
    if (m_Shader == nullptr || subShader < 0 || subShader >= m_Shader->GetSubShaderCount())
        return nullptr;
    Prismoda::SubShader& chosen = m_Shader->GetSubShader(subShader);
    if (pass < 0 || pass >= chosen.GetPassCount())
        return nullptr;
    return Prismoda::Pass::ApplyPass(*chosen.GetPass(pass), properties);
}

const ChannelAssigns* Shader::SetShadowCasterPass(const Prismoda::PropertySheet* properties)
{
    return m_ShadowCasterPass != nullptr ? Prismoda::Pass::ApplyPass(*m_ShadowCasterPass, properties) : nullptr;
}

Prismoda::PropertySheet* Shader::MakeProperties() const
{
    if (m_Shader == nullptr)
        return new Prismoda::PropertySheet();
    return m_Shader->MakeProperties();
}

Prismoda::IntShader* Shader::GetDefaultRuntimeShader()
{
    return gDefaultRuntimeShader;
}

Shader* Shader::GetDefault()
{
    if (gDefaultShaderObject == nullptr)
    {
        // Made on its label as loaded objects are: the world's clean-up deletes it the same way.
        Shader* shader =
            NewObjectWithLabel<Shader>(kMemTextAsset, OVANA_SOURCE_FILE, __LINE__, kMemTextAsset, kCreateAndRegister);
        AllocateAndAssignInstanceID(shader);
        shader->Reset();
        shader->m_Shader = gDefaultRuntimeShader;
        shader->PostParseSetup();
        shader->SetHideFlags(13);
        gDefaultShaderObject = shader;
        // Tools build shaders without a device; the engine's graphics must not.
        if (gDefaultRuntimeShader == nullptr)
            ErrorString("The default shader could not be built: there is no graphics device");
    }
    return gDefaultShaderObject;
}

Shader* FindShaderForParser(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    const std::string saved = Prismoda::GetCurrentShaderName();
    Shader* found = nullptr;
    if (baked)
    {
        const char* current = GetCompatibleShaderName(name);
        const std::string compatible = current != nullptr ? current : "";
        for (const PPtr<Shader>& dependency : dependencies)
        {
            Shader* shader = dependency;
            if (shader == nullptr || shader->IsBeingParsed())
                continue;
            shader->ParseIfNeeded();
            if (IsNamed(*shader, name) || (!compatible.empty() && IsNamed(*shader, compatible)))
            {
                found = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* registry = GetScriptMapperPtr())
    {
        found = registry->FindShader(name);
        if (found != nullptr && found->IsBeingParsed())
            found = nullptr;
    }
    if (found != nullptr)
    {
        found->ParseIfNeeded();
        if (!baked && std::find(dependencies.begin(), dependencies.end(), PPtr<Shader>(found)) == dependencies.end())
            dependencies.push_back(PPtr<Shader>(found));
    }
    Prismoda::SetCurrentShaderName(saved);
    return found;
}

void ReloadAllShaders()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kShaderClassID, &objects);
    for (Object* object : objects)
        static_cast<Shader*>(object)->ReleaseRuntimeShader();
    for (Object* object : objects)
    {
        if (object == gDefaultShaderObject)
            continue;
        Shader& shader = static_cast<Shader&>(*object);
        shader.Parse(shader.GetScript().c_str(), shader.GetScript().size());
        shader.PostParseSetup();
    }
}

void CleanupDefaultShader()
{
    // Shaders still alive must not keep pointing at what is freed here; they
    // are left without a runtime shader and parse again when asked.
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kShaderClassID, &objects);
    for (Object* object : objects)
        static_cast<Shader*>(object)->ForgetDefaultRuntimeShader();
    delete gDefaultRuntimeShader;
    gDefaultRuntimeShader = nullptr;
    gDefaultShaderParsed = false;
    Prismoda::CleanupPrismoda();
}

void Shader::ForgetDefaultRuntimeShader()
{
    if (m_Shader != gDefaultRuntimeShader || m_Shader == nullptr)
        return;
    m_Shader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    m_NeedsParsing = this != gDefaultShaderObject;
}
