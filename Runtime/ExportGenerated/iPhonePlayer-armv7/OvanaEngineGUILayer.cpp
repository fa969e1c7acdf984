// The internal call of the script class GUILayer: the hit test.
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
MonoObject* GUILayer_INTERNAL_CALL_HitTest(MonoObject* self, const Vector3f* screenPosition)
{
    // A wrapper without a native layer gives null here and raises no exception.
    GUILayer* layer = GetNativeFromManaged<GUILayer>(self);
    if (layer == nullptr)
        return nullptr;
    // Only x and y take part in the test; z is dropped, so (10, 20, 5) tests the point (10, 20).
    GUILayerElement* element = layer->HitTest(Vector2f(screenPosition->x, screenPosition->y));
    // The script gets the wrapper of the element's component, and null when nothing was hit.
    return element != nullptr ? GetManagedWrapper(&element->GetElementComponent()) : nullptr;
}

const InternalCallEntry kGUILayerCalls[] = {
    {"OvanaEngine.GUILayer::INTERNAL_CALL_HitTest", InternalCall(&GUILayer_INTERNAL_CALL_HitTest)},
};
} // namespace

const InternalCallFamily kGUILayerInternalCalls = MakeInternalCallFamily("OvanaEngine.GUILayer", kGUILayerCalls);
