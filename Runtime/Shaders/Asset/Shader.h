#pragma once
// Shader: the shader asset. It keeps its source text and the runtime shader
// built from it; a shader whose text cannot be used draws with the shared
// default runtime shader (opaque magenta, culling off), which no shader
// frees. Fallback and UsePass lookups reach other shaders through
// FindShaderForParser.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/LinkedList.h"

class ChannelAssigns;
class Material;
namespace Prismoda
{
class IntShader;
class Pass;
class PropertySheet;
}

// The built-in source of the default runtime shader (150 bytes).
extern const char kDefaultShaderSource[];

class Shader : public TextAsset
{
    DECLARE_OBJECT_CLASS(Shader, kShaderClassID, TextAsset)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    DECLARE_OBJECT_SERIALIZE()

    // Rebuilds the runtime shader; falls back to the default one.
    void Parse(const char* source, size_t length);
    void PostParseSetup();
    // True when the text gave a runtime shader of its own.
    bool SetScript(const std::string& text, bool keepBytes) override;
    void ParseIfNeeded();
    bool IsSupported() const;
    const std::string& GetShaderName() const { return m_ShaderName; }
    // A shader is known by the name its text declares, not its object name.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    const std::string& GetScriptClassName() const override { return m_ShaderName; }

    const ChannelAssigns* SetPass(int subShader, int pass, const Prismoda::PropertySheet* properties);
    // Null when the shader has no shadow caster pass.
    const ChannelAssigns* SetShadowCasterPass(const Prismoda::PropertySheet* properties);
    // The materials whose sheets were built on this shader; a shader that
    // goes unlinks them all.
    List<Material>& GetMaterialUsers() { return m_MaterialUsers; }
    Prismoda::IntShader* GetRuntimeShader() const { return m_Shader; }
    Prismoda::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    Prismoda::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    Prismoda::PropertySheet* MakeProperties() const;
    bool IsBeingParsed() const { return m_BeingParsed; }
    void FinishLoad(int mode) override;
    void FinishLoadThreaded() override;
    // Frees a runtime shader of its own and marks the text for parsing.
    void ReleaseRuntimeShader();
    // Drops the default runtime shader before it is freed (engine clean-up).
    void ForgetDefaultRuntimeShader();

    std::vector<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }

    // The default shader object (hide flags 13), made on first call.
    static Shader* GetDefault();
    static Prismoda::IntShader* GetDefaultRuntimeShader();

private:
    Prismoda::IntShader* m_Shader = nullptr;
    Prismoda::Pass* m_ShadowCasterPass = nullptr;
    Prismoda::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    std::vector<PPtr<Shader>> m_Dependencies;
    List<Material> m_MaterialUsers;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;
    bool m_BeingParsed = false;
};

DECLARE_CLASS_ENTRY(Shader)

// The lookup of a fallback, dependency or UsePass shader by name: baked,
// only the dependency list; else the name registry, adding what it finds.
// A shader being parsed is never found (it is not built yet).
Shader* FindShaderForParser(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked);

// Every loaded shader rebuilt after the device lost its resources.
void ReloadAllShaders();
// Engine clean-up: frees the default runtime shader (no shader keeps it),
// then the shader system's globals.
void CleanupDefaultShader();

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Dependencies", m_Dependencies);
    transfer.Transfer("m_ShaderIsBaked", m_ShaderIsBaked);
    transfer.Align();
}
