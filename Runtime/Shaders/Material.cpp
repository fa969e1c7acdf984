// Sections: class; instances; transfers.
#include "Runtime/Shaders/Material.h"

#include <string>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class ------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS(Material, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(Material)

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_OwnerInstanceID(0) {}

Material::~Material() {}

void Material::Reset()
{
    Super::Reset();
    m_SavedProperties.Clear();
}

// ---- Instances ----------------------------------------------------------------------------------
namespace
{
const char* const kDefaultMaterialName = "Default-Diffuse.mat";
const char* const kInstanceSuffix = " (Instance)";
}

Material* Material::GetInstantiatedMaterial(Material* material, Object* owner, bool)
{
    const int32_t ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    if (material == nullptr)
        material = static_cast<Material*>(GetBuiltinResourceManager().GetResource(kClassID, kDefaultMaterialName));
    if (material != nullptr && ownerID != 0 && material->m_OwnerInstanceID == ownerID)
        return material;

    Material* instance = static_cast<Material*>(CreateObjectFromClassID(kClassID, 0, kMemBaseObject, kCreateAndRegister));
    instance->Reset();
    // Without the built-in resources the instance still stands for the default material.
    std::string name = kDefaultMaterialName;
    if (material != nullptr)
    {
        CopyObjectSerializedState(*material, *instance);
        name = material->GetName();
    }
    instance->SetName((name + kInstanceSuffix).c_str());
    instance->m_OwnerInstanceID = ownerID;
    return instance;
}
