// The renderer family (OvanaEngine.Renderer): the switch and the material
// slots, shared and per-renderer instances; and the gradient handle's
// release (OvanaEngine.Gradient).
//
// Materials handed to the setters are taken as instance IDs, not loaded.
// The collector moves arrays: a material array is read into native memory
// before anything that may allocate managed memory.
//
// Sections: the switch; materials; the gradient; the tables.

#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// ---- The switch -----------------------------------------------------------------------------------
void Renderer_set_enabled(MonoObject* self, MonoBoolean enabled)
{
    if (Renderer* renderer = GetNativeFromManaged<Renderer>(self))
        renderer->SetEnabled(enabled != 0);
}

// The switch as set; whether the renderer is drawn also depends on its game object.
MonoBoolean Renderer_get_enabled(MonoObject* self)
{
    Renderer* renderer = GetNativeFromManaged<Renderer>(self);
    return renderer != nullptr && renderer->GetEnabled();
}

// ---- Materials -------------------------------------------------------------------------------------
MonoClass* MaterialClass()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->FindClass("OvanaEngine", "Material") : nullptr;
}

// Slot 0 as stored (no copy is made); null without a slot.
MonoObject* Renderer_get_sharedMaterial(MonoObject* self)
{
    Renderer* renderer = GetNativeFromManaged<Renderer>(self);
    return renderer != nullptr ? GetManagedWrapper(renderer->GetSharedMaterial()) : nullptr;
}

// The renderer's own instance of slot 0, made and stored on first use.
MonoObject* Renderer_get_material(MonoObject* self)
{
    Renderer* renderer = GetNativeFromManaged<Renderer>(self);
    return renderer != nullptr ? GetManagedWrapper(renderer->GetMaterial(0)) : nullptr;
}

// Every slot instantiated, in slot order.
MonoArray* Renderer_get_materials(MonoObject* self)
{
    Renderer* renderer = GetNativeFromManaged<Renderer>(self);
    if (renderer == nullptr)
        return nullptr;
    std::vector<Material*> instances;
    renderer->GetInstantiatedMaterials(instances);
    std::vector<Object*> objects(instances.begin(), instances.end());
    return CreateWrapperArray(MaterialClass(), objects.data(), static_cast<int>(objects.size()));
}

// Keeps the slot count (at least one) and replaces slot 0.
void Renderer_set_material(MonoObject* self, MonoObject* material)
{
    if (Renderer* renderer = GetNativeFromManaged<Renderer>(self))
        renderer->SetSharedMaterial(PPtr<Material>(GetInstanceIDFromScriptingWrapper(material)));
}

// One slot per element: a null, destroyed or non-material element leaves
// its slot empty. An array of anything but materials is refused before any
// element is read as an object.
void Renderer_set_materials(MonoObject* self, MonoArray* materials)
{
    Renderer* renderer = GetNativeFromManaged<Renderer>(self);
    if (renderer == nullptr)
        return;
    if (materials == nullptr)
    {
        RaiseNullException("material array is null");
        return;
    }
    MonoClass* expected = MaterialClass();
    MonoClass* element = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(materials)));
    if (expected == nullptr || element == nullptr ||
        (element != expected && !mono_class_is_subclass_of(element, expected, false)))
    {
        RaiseManagedException("System", "ArgumentException", "The array's elements are of type %s, not Material.",
                              element != nullptr ? mono_class_get_name(element) : "unknown");
        return;
    }
    // The instance IDs first: resolving one may load it, and a load may
    // allocate managed memory.
    const int count = static_cast<int>(mono_array_length(materials));
    std::vector<PPtr<Material>> slots(count);
    for (int i = 0; i < count; ++i)
        slots[i] = PPtr<Material>(GetInstanceIDFromScriptingWrapper(mono_array_get(materials, MonoObject*, i)));
    for (PPtr<Material>& slot : slots)
    {
        if (slot.Resolve() == nullptr)
            slot = PPtr<Material>();
    }
    renderer->SetSharedMaterials(slots.data(), count);
}

// ---- The gradient ------------------------------------------------------------------------------------
// Called by the handle's finalizer on the runtime's finalizer thread: it
// touches only the handle's own gradient. A null handle or pointer does nothing.
void Gradient_Cleanup(MonoObject* self)
{
    Gradient* gradient = static_cast<Gradient*>(GetNativePointerField(self));
    if (gradient == nullptr)
        return;
    SetNativePointerField(self, nullptr);
    delete gradient;
}

// ---- The tables ----------------------------------------------------------------------------------------
const InternalCallEntry kRendererCalls[] = {
    {"OvanaEngine.Renderer::set_enabled", InternalCall(&Renderer_set_enabled)},
    {"OvanaEngine.Renderer::get_material", InternalCall(&Renderer_get_material)},
    {"OvanaEngine.Renderer::set_material", InternalCall(&Renderer_set_material)},
    {"OvanaEngine.Renderer::get_sharedMaterial", InternalCall(&Renderer_get_sharedMaterial)},
    {"OvanaEngine.Renderer::get_materials", InternalCall(&Renderer_get_materials)},
    {"OvanaEngine.Renderer::set_materials", InternalCall(&Renderer_set_materials)},
    // Beyond the six the player binds: scripts read the switch they set.
    {"OvanaEngine.Renderer::get_enabled", InternalCall(&Renderer_get_enabled)},
};

const InternalCallEntry kGradientCalls[] = {
    {"OvanaEngine.Gradient::Cleanup", InternalCall(&Gradient_Cleanup)},
};
}

const InternalCallFamily kRendererInternalCalls = MakeInternalCallFamily("OvanaEngine.Renderer", kRendererCalls);
const InternalCallFamily kGradientInternalCalls = MakeInternalCallFamily("OvanaEngine.Gradient", kGradientCalls);
