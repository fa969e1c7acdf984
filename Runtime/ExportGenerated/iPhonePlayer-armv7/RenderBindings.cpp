/*
 * Collects the drawing, camera, mesh, material and texture families into one constant module
 * record that refers to them by address, so nothing is copied.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kGUILayerInternalCalls,
    &kGLInternalCalls,
    &kScreenInternalCalls,
    &kGraphicsInternalCalls,
    &kCameraInternalCalls,
    &kMeshInternalCalls,
    &kRendererInternalCalls,
    &kSkinnedMeshRendererInternalCalls,
    &kMaterialInternalCalls,
    &kTextureInternalCalls,
    &kTexture2DInternalCalls,
    &kRenderTextureInternalCalls,
    &kGradientInternalCalls,
};
} // namespace

// The two null pointers before kFamilies are the install and uninstall hooks, which this module
// does without.
const EngineModule kRenderBindingsModule = {"RenderBindings", nullptr, 0, nullptr, nullptr,
                                            kFamilies, sizeof(kFamilies) / sizeof(kFamilies[0])};
