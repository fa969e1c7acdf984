#pragma once
// Material, as far as renderers need it: a named asset that can be copied
// into an instance owned by one renderer. The shader, its properties and
// drawing belong to the materials area, which extends this class.

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, kMaterialClassID, NamedObject)
public:
    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    // Instance ID of the renderer that owns this instance; 0 for a shared material.
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }

    // The renderer's own instance of material. Null stands for the built-in
    // "Default-Diffuse.mat"; a material the renderer already owns comes back
    // unchanged; anything else is copied, named with " (Instance)" appended
    // and owned by the renderer (0 without one). Never null. The flag only
    // matters outside the player.
    static Material* GetInstantiatedMaterial(Material* material, Object* owner, bool allowInEditMode);

    DECLARE_OBJECT_SERIALIZE()

private:
    int32_t m_OwnerInstanceID;
};

DECLARE_CLASS_ENTRY(Material)

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
