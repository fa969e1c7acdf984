// Sections: class; copies; loading.
#include "Runtime/Shaders/ProceduralMaterial.h"

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class ------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS(ProceduralMaterial, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode) {}

ProceduralMaterial::~ProceduralMaterial() = default;

// ---- Copies -----------------------------------------------------------------------------------
ProceduralMaterial* ProceduralMaterial::CreateFromCode(int finishLoadMode)
{
    // Not in the class table, so made through its own factory.
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(Produce(kMemBaseObject, kCreateAndRegister));
    // The object gets its instance ID before it is reset and finished.
    AllocateAndAssignInstanceID(material);
    material->Reset();
    material->FinishLoad(finishLoadMode);
    return material;
}

ProceduralMaterial* ProceduralMaterial::Clone(const ProceduralMaterial& source)
{
    // Mode 4 lacks the leave-textures bit, so FinishLoad already runs ResolveTextures on a still
    // empty list and sets kFlagTexturesMissing; the flag assignment below overwrites that.
    ProceduralMaterial* copy = CreateFromCode(4);
    copy->m_SubstancePackage = source.m_SubstancePackage;
    copy->m_Width = source.m_Width;
    copy->m_Height = source.m_Height;
    copy->m_Textures = source.m_Textures;
    copy->m_Inputs = source.m_Inputs;
    copy->m_LoadingBehavior = source.m_LoadingBehavior;
    // Bits 0x08, 0x20 and 0x80 are cleared, then 0x08 and 0x80 set again, so 0x20 is the one a
    // copy loses: 0x821 becomes 0x889. A missing-textures bit in the source carries over.
    copy->m_Flags = (source.m_Flags & ~uint32_t(kFlagsClearedByClone)) | kFlagsSetByClone;
    // Has to follow the copying of references and flags, since it reads the first and may add to
    // the second.
    copy->ResolveTextures(false);
    return copy;
}

// ---- Loading ------------------------------------------------------------------------------------
void ProceduralMaterial::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    if ((mode & kFinishLoadLeavesTextures) == 0)
        ResolveTextures(false);
}

void ProceduralMaterial::FinishLoadThreaded()
{
    ResolveTextures(true);
}

void ProceduralMaterial::ResolveTextures(bool threaded)
{
    if (m_Textures.empty())
    {
        m_Flags |= kFlagTexturesMissing;
        return;
    }
    // Keeps the two lists parallel; newly added slots start out null.
    m_ResolvedTextures.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        const int32_t instanceID = m_Textures[i].GetInstanceID();
        // An empty reference is a valid slot, not a missing texture: no flag is set and the loop
        // goes on.
        if (instanceID == 0)
        {
            m_ResolvedTextures[i] = nullptr;
            continue;
        }
        Object* texture = nullptr;
        if (threaded)
        {
            // The lookup goes by ID alone and can find an object of another class, hence the class
            // check.
            texture = ResolveInstanceIDThreadSafe(instanceID);
            if (texture != nullptr &&
                !Object::IsDerivedFromClassID(texture->GetClassIDVirtual(), kProceduralTextureClassID))
                texture = nullptr;
        }
        else
        {
            texture = m_Textures[i].Resolve();
        }
        m_ResolvedTextures[i] = texture;
        // The first failure ends the pass. With references 5, 7, 9 and 7 unresolved, the list
        // becomes 5, 0, 9 and the third is not looked up; a later pass takes the zeroed one for an
        // empty slot.
        if (texture == nullptr)
        {
            m_Textures[i].SetInstanceID(0);
            m_Flags |= kFlagTexturesMissing;
            return;
        }
        // Generated textures would take this material as their owner here;
        // the engine has no such textures to tell.
    }
}
