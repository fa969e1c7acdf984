#pragma once
// ProceduralMaterial: a material whose textures a procedural texture package
// generates. The engine keeps only the record (package, output size, the
// generated textures, the package's inputs) and its stored form; nothing
// generates textures, and the class is left out of the class table, so no
// file makes one. A renderer's copy of one is made by Clone.
//
// Sections: the inputs; the class; the transfer.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Shaders/Material.h"

// ---- The inputs ---------------------------------------------------------------------------
struct ProceduralTextureClassTag
{
    enum : int { kClassID = kProceduralTextureClassID };
    static constexpr const char* kClassName = "ProceduralTexture";
};

// The package has no class here: its reference is kept, never resolved.
struct SubstanceArchiveClassTag
{
    enum : int { kClassID = 0 };
    static constexpr const char* kClassName = "SubstanceArchive";
};

struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ForeignClassPPtr<Texture2DClassTag> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("scalar[0]", scalar[0]);
        transfer.Transfer("scalar[1]", scalar[1]);
        transfer.Transfer("scalar[2]", scalar[2]);
        transfer.Transfer("scalar[3]", scalar[3]);
        transfer.Transfer("texture", texture);
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("value", value);
        transfer.Transfer("text", text);
    }
};

// One input parameter of the package.
struct SubstanceInput
{
    std::string name;
    std::string group;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0.0f;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = 8;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// ---- The class ------------------------------------------------------------------------------
class ProceduralMaterial : public Material
{
    DECLARE_OBJECT_CLASS(ProceduralMaterial, kProceduralMaterialClassID, Material)
public:
    // m_Flags bits with a meaning here.
    enum : uint32_t
    {
        kFlagReadFromFile = 0x1,   // cleared by every read
        kFlagsSetByClone = 0x88,   // set on a copy
        kFlagsClearedByClone = 0xA8,
        kFlagTexturesMissing = 0x800,  // no textures, or one that does not resolve
    };
    // The FinishLoad mode bit that leaves the textures unresolved.
    enum : int { kFinishLoadLeavesTextures = 2 };

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    // Made from code: a run-time instance ID, reset, then finished with mode.
    static ProceduralMaterial* CreateFromCode(int finishLoadMode);
    // A copy of source's record (not its Material part: the caller copies
    // that), with the copy's flags and its textures resolved.
    static ProceduralMaterial* Clone(const ProceduralMaterial& source);

    void FinishLoad(int mode) override;
    void FinishLoadThreaded() override;

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    int32_t GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int32_t behavior) { m_LoadingBehavior = behavior; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    std::vector<ForeignClassPPtr<ProceduralTextureClassTag>>& GetTextureReferences() { return m_Textures; }
    // The resolved textures, parallel to the references; empty until resolved.
    const std::vector<Object*>& GetResolvedTextures() const { return m_ResolvedTextures; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    ForeignClassPPtr<SubstanceArchiveClassTag>& GetPackage() { return m_SubstancePackage; }

    DECLARE_OBJECT_SERIALIZE()

private:
    // Threaded: the object map only (no load), and only procedural textures kept.
    void ResolveTextures(bool threaded);

    ForeignClassPPtr<SubstanceArchiveClassTag> m_SubstancePackage;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    std::vector<ForeignClassPPtr<ProceduralTextureClassTag>> m_Textures;
    std::vector<Object*> m_ResolvedTextures;
    std::vector<SubstanceInput> m_Inputs;
    int32_t m_AnimationUpdateRate = 42;
    uint32_t m_Flags = 0;
    int32_t m_LoadingBehavior = 1;
};

DECLARE_CLASS_ENTRY(ProceduralMaterial)

// ---- The transfer ------------------------------------------------------------------------------
template <class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer("name", name);
    transfer.Transfer("group", group);
    transfer.Transfer("type", type);
    transfer.Transfer("value", value);
    transfer.Transfer("internalType", internalType);
    transfer.Transfer("internalIndex", internalIndex);
    transfer.Transfer("internalIdentifier", internalIdentifier);
    transfer.Transfer("minimum", minimum);
    transfer.Transfer("maximum", maximum);
    transfer.Transfer("step", step);
    transfer.Transfer("flags", flags);
    transfer.Transfer("alteredTexturesUID", alteredTexturesUID);
    transfer.Transfer("enumValues", enumValues);
    if (transfer.IsReading())
        flags = (flags & ~12u) | 8u;
}

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Width", m_Width);
    transfer.Transfer("m_Height", m_Height);
    transfer.Transfer("m_Textures", m_Textures);
    transfer.Transfer("m_Flags", m_Flags);
    transfer.Transfer("m_LoadingBehavior", m_LoadingBehavior);
    transfer.Transfer("m_SubstancePackage", m_SubstancePackage);
    transfer.Transfer("m_Inputs", m_Inputs);
    transfer.Transfer("m_AnimationUpdateRate", m_AnimationUpdateRate);
    if (transfer.IsReading())
        m_Flags &= ~kFlagReadFromFile;
}
