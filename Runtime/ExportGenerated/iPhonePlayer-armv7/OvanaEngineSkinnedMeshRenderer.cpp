// The skinned mesh renderer family (OvanaEngine.SkinnedMeshRenderer): its
// mesh, bones, root bone, quality, off-screen updating, local bounds and
// baking. Each call resolves its receiver to a SkinnedMeshRenderer (a null,
// destroyed or other-class one raises the null-reference exception and the
// call returns at once).
//
// Bones are kept as instance IDs: the setters take the IDs of the wrappers
// and never load anything. The collector moves arrays: a bone array is read
// into native memory before anything that may allocate managed memory, and
// the getter resolves every bone before it makes its array.
//
// Sections: receivers; mesh; bones; settings and bounds; baking; the table.

#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// ---- Receivers ----------------------------------------------------------------------------------
SkinnedMeshRenderer* Self(MonoObject* self)
{
    return GetNativeFromManaged<SkinnedMeshRenderer>(self);
}

MonoClass* TransformClass()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->FindClass("OvanaEngine", "Transform") : nullptr;
}

// ---- Mesh ----------------------------------------------------------------------------------------
MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    return renderer != nullptr ? GetManagedWrapper(renderer->GetMesh()) : nullptr;
}

// Null, a destroyed mesh or an object of another class clears the mesh.
void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetMesh(TryGetNativeFromManaged<Mesh>(mesh));
}

// ---- Bones ---------------------------------------------------------------------------------------
// One element per bone slot: the transform's wrapper, or null for a slot
// that resolves to nothing.
MonoArray* SkinnedMeshRenderer_get_bones(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    if (renderer == nullptr)
        return nullptr;
    // Resolving may load a bone, so the slots are copied first; the array is
    // made only after all are known.
    const SkinnedMeshRenderer::BoneArray& slots = renderer->GetBones();
    const std::vector<PPtr<Transform>> bones(slots.begin(), slots.end());
    std::vector<Object*> transforms(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
        transforms[i] = bones[i].Resolve();
    return CreateWrapperArray(TransformClass(), transforms.data(), static_cast<int>(transforms.size()));
}

// The instance IDs of the elements (0 for null ones); a null array empties
// the list. An array of anything but transforms is refused before any
// element is read as an object.
void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones)
{
    SkinnedMeshRenderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    if (bones == nullptr)
    {
        renderer->SetBones(nullptr, 0);
        return;
    }
    MonoClass* expected = TransformClass();
    MonoClass* element = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(bones)));
    if (expected == nullptr || element == nullptr ||
        (element != expected && !mono_class_is_subclass_of(element, expected, false)))
    {
        RaiseManagedException("System", "ArgumentException", "The array's elements are of type %s, not Transform.",
                              element != nullptr ? mono_class_get_name(element) : "unknown");
        return;
    }
    const int count = static_cast<int>(mono_array_length(bones));
    std::vector<int> instanceIDs(count);
    for (int i = 0; i < count; ++i)
        instanceIDs[i] = GetInstanceIDFromScriptingWrapper(mono_array_get(bones, MonoObject*, i));
    renderer->SetBones(instanceIDs.data(), count);
}

MonoObject* SkinnedMeshRenderer_get_rootBone(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    return renderer != nullptr ? GetManagedWrapper(renderer->GetRootBone().Resolve()) : nullptr;
}

// Null, a destroyed transform or an object of another class stores 0.
void SkinnedMeshRenderer_set_rootBone(MonoObject* self, MonoObject* root)
{
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetRootBone(PPtr<Transform>(TryGetNativeFromManaged<Transform>(root)));
}

// ---- Settings and bounds ---------------------------------------------------------------------------
int SkinnedMeshRenderer_get_quality(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    return renderer != nullptr ? renderer->GetQuality() : 0;
}

void SkinnedMeshRenderer_set_quality(MonoObject* self, int quality)
{
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetQuality(quality);
}

MonoBoolean SkinnedMeshRenderer_get_updateWhenOffscreen(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    return renderer != nullptr && renderer->GetUpdateWhenOffscreen();
}

void SkinnedMeshRenderer_set_updateWhenOffscreen(MonoObject* self, MonoBoolean update)
{
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetUpdateWhenOffscreen(update != 0);
}

// The out value is zeroed first, so a refused receiver leaves no stale box.
void SkinnedMeshRenderer_INTERNAL_get_localBounds(MonoObject* self, AABB* out)
{
    *out = AABB::zero;
    if (SkinnedMeshRenderer* renderer = Self(self))
        *out = renderer->GetLocalAABB();
}

void SkinnedMeshRenderer_INTERNAL_set_localBounds(MonoObject* self, const AABB* bounds)
{
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetLocalAABB(*bounds);
}

// ---- Baking ------------------------------------------------------------------------------------------
// A null, destroyed or other-class mesh raises the null-reference exception.
void SkinnedMeshRenderer_BakeMesh(MonoObject* self, MonoObject* mesh)
{
    SkinnedMeshRenderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    if (Mesh* target = GetNativeFromManaged<Mesh>(mesh))
        renderer->BakeMesh(*target);
}

// ---- The table ---------------------------------------------------------------------------------------
const InternalCallEntry kSkinnedMeshRendererCalls[] = {
    {"OvanaEngine.SkinnedMeshRenderer::get_bones", InternalCall(&SkinnedMeshRenderer_get_bones)},
    {"OvanaEngine.SkinnedMeshRenderer::set_bones", InternalCall(&SkinnedMeshRenderer_set_bones)},
    {"OvanaEngine.SkinnedMeshRenderer::get_rootBone", InternalCall(&SkinnedMeshRenderer_get_rootBone)},
    {"OvanaEngine.SkinnedMeshRenderer::set_rootBone", InternalCall(&SkinnedMeshRenderer_set_rootBone)},
    {"OvanaEngine.SkinnedMeshRenderer::get_quality", InternalCall(&SkinnedMeshRenderer_get_quality)},
    {"OvanaEngine.SkinnedMeshRenderer::set_quality", InternalCall(&SkinnedMeshRenderer_set_quality)},
    {"OvanaEngine.SkinnedMeshRenderer::get_sharedMesh", InternalCall(&SkinnedMeshRenderer_get_sharedMesh)},
    {"OvanaEngine.SkinnedMeshRenderer::set_sharedMesh", InternalCall(&SkinnedMeshRenderer_set_sharedMesh)},
    {"OvanaEngine.SkinnedMeshRenderer::get_updateWhenOffscreen",
     InternalCall(&SkinnedMeshRenderer_get_updateWhenOffscreen)},
    {"OvanaEngine.SkinnedMeshRenderer::set_updateWhenOffscreen",
     InternalCall(&SkinnedMeshRenderer_set_updateWhenOffscreen)},
    {"OvanaEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds",
     InternalCall(&SkinnedMeshRenderer_INTERNAL_get_localBounds)},
    {"OvanaEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds",
     InternalCall(&SkinnedMeshRenderer_INTERNAL_set_localBounds)},
    {"OvanaEngine.SkinnedMeshRenderer::BakeMesh", InternalCall(&SkinnedMeshRenderer_BakeMesh)},
};
}

const InternalCallFamily kSkinnedMeshRendererInternalCalls =
    MakeInternalCallFamily("OvanaEngine.SkinnedMeshRenderer", kSkinnedMeshRendererCalls);
