// The gizmo family (OvanaEngine.Gizmos, all static): a player draws no
// gizmos, so every call is accepted and ignored, and the colour reads white
// whatever was set.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Math/Color.h"

namespace
{
void Gizmos_INTERNAL_CALL_DrawLine(const void*, const void*) {}
void Gizmos_INTERNAL_CALL_DrawSphere(const void*, float) {}
void Gizmos_INTERNAL_CALL_DrawCube(const void*, const void*) {}
void Gizmos_INTERNAL_set_color(const void*) {}
void Gizmos_INTERNAL_set_matrix(const void*) {}

void Gizmos_INTERNAL_get_color(ColorRGBAf* color)
{
    *color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}

const InternalCallEntry kGizmosCalls[] = {
    {"OvanaEngine.Gizmos::INTERNAL_CALL_DrawLine", InternalCall(&Gizmos_INTERNAL_CALL_DrawLine)},
    {"OvanaEngine.Gizmos::INTERNAL_CALL_DrawSphere", InternalCall(&Gizmos_INTERNAL_CALL_DrawSphere)},
    {"OvanaEngine.Gizmos::INTERNAL_CALL_DrawCube", InternalCall(&Gizmos_INTERNAL_CALL_DrawCube)},
    {"OvanaEngine.Gizmos::INTERNAL_get_color", InternalCall(&Gizmos_INTERNAL_get_color)},
    {"OvanaEngine.Gizmos::INTERNAL_set_color", InternalCall(&Gizmos_INTERNAL_set_color)},
    {"OvanaEngine.Gizmos::INTERNAL_set_matrix", InternalCall(&Gizmos_INTERNAL_set_matrix)},
};
}

const InternalCallFamily kGizmosInternalCalls = MakeInternalCallFamily("OvanaEngine.Gizmos", kGizmosCalls);
