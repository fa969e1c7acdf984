// The renderer family (OvanaEngine.Renderer) and the gradient handle's
// release (OvanaEngine.Gradient).

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
void Renderer_set_enabled(MonoObject* self, MonoBoolean enabled)
{
    if (Renderer* renderer = GetNativeFromManaged<Renderer>(self))
        renderer->SetEnabled(enabled != 0);
}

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

const InternalCallEntry kRendererCalls[] = {
    {"OvanaEngine.Renderer::set_enabled", InternalCall(&Renderer_set_enabled)},
};

const InternalCallEntry kGradientCalls[] = {
    {"OvanaEngine.Gradient::Cleanup", InternalCall(&Gradient_Cleanup)},
};
}

const InternalCallFamily kRendererInternalCalls = MakeInternalCallFamily("OvanaEngine.Renderer", kRendererCalls);
const InternalCallFamily kGradientInternalCalls = MakeInternalCallFamily("OvanaEngine.Gradient", kGradientCalls);
