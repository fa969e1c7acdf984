#pragma once
// The render areas' bindings: immediate-mode drawing and the screen's size;
// cameras and the GUI layer's hit test; meshes, materials, renderers (skinned
// ones too), textures and gradients; textures drawn to the screen.
// The module record carries the families; the app shell hands them to the
// scripting runtime before it starts.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

extern const InternalCallFamily kGUILayerInternalCalls;
extern const InternalCallFamily kGLInternalCalls;
extern const InternalCallFamily kScreenInternalCalls;
extern const InternalCallFamily kGraphicsInternalCalls;
extern const InternalCallFamily kCameraInternalCalls;
extern const InternalCallFamily kMeshInternalCalls;
extern const InternalCallFamily kRendererInternalCalls;
extern const InternalCallFamily kSkinnedMeshRendererInternalCalls;
extern const InternalCallFamily kMaterialInternalCalls;
extern const InternalCallFamily kTextureInternalCalls;
extern const InternalCallFamily kTexture2DInternalCalls;
extern const InternalCallFamily kRenderTextureInternalCalls;
extern const InternalCallFamily kGradientInternalCalls;

extern const EngineModule kRenderBindingsModule;
