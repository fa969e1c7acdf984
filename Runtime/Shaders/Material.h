#pragma once
// Material, as far as renderers need it: a named asset on a shader with its
// saved property values, that can be copied into an instance owned by one
// renderer. Building the run-time property sheet and drawing belong to the
// materials area, which extends this class.

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/StoredValueTypes.h"
#include "Runtime/Shaders/SavedProperties.h"

struct ShaderClassTag
{
    enum : int { kClassID = kShaderClassID };
    static constexpr const char* kClassName = "Shader";
};

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, kMaterialClassID, NamedObject)
public:
    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    // Instance ID of the renderer that owns this instance; 0 for a shared material.
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }

    // The shader reference; 0 for none (the default shader stands in).
    const ForeignClassPPtr<ShaderClassTag>& GetShaderReference() const { return m_Shader; }
    void SetShaderReference(int32_t shaderInstanceID) { m_Shader.SetInstanceID(shaderInstanceID); }
    OvanaPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const OvanaPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    // The saved values are cleared.
    void Reset() override;

    // The renderer's own instance of material. Null stands for the built-in
    // "Default-Diffuse.mat"; a material the renderer already owns comes back
    // unchanged; anything else is copied, named with " (Instance)" appended
    // and owned by the renderer (0 without one). Never null. The flag only
    // matters outside the player.
    static Material* GetInstantiatedMaterial(Material* material, Object* owner, bool allowInEditMode);

    DECLARE_OBJECT_SERIALIZE()

private:
    int32_t m_OwnerInstanceID;
    ForeignClassPPtr<ShaderClassTag> m_Shader;
    OvanaPropertySheet m_SavedProperties;
};

DECLARE_CLASS_ENTRY(Material)

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer("m_Shader", m_Shader);
    transfer.Transfer("m_SavedProperties", m_SavedProperties);
}
