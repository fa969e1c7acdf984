#pragma once
// The internal calls of the script interface: one table of (full script
// name, function) records per binding family, and the list of the tables in
// registration order, class by class. InitializeMono registers them all
// (RegisterAllInternalCalls) before any managed code runs.
//
// Sections: records; the families; registration.

#include "Runtime/Mono/MonoRuntime.h"

// ---- Records ----------------------------------------------------------------------------------
struct InternalCallFamily
{
    const char* name;
    const InternalCallEntry* entries;
    int count;
};

template <int N>
constexpr InternalCallFamily MakeInternalCallFamily(const char* name, const InternalCallEntry (&entries)[N])
{
    return {name, entries, N};
}

// A function as the table records it.
template <class Function>
const void* InternalCall(Function* function)
{
    return reinterpret_cast<const void*>(function);
}

// ---- The families ------------------------------------------------------------------------------
extern const InternalCallFamily kObjectInternalCalls;
extern const InternalCallFamily kComponentInternalCalls;
extern const InternalCallFamily kGameObjectInternalCalls;
extern const InternalCallFamily kTransformInternalCalls;
extern const InternalCallFamily kBehaviourInternalCalls;
extern const InternalCallFamily kMonoBehaviourInternalCalls;
extern const InternalCallFamily kScriptableObjectInternalCalls;
extern const InternalCallFamily kCoroutineInternalCalls;
extern const InternalCallFamily kTextAssetInternalCalls;
extern const InternalCallFamily kLogWriterInternalCalls;
extern const InternalCallFamily kAsyncOperationInternalCalls;
extern const InternalCallFamily kApplicationInternalCalls;
extern const InternalCallFamily kDebugInternalCalls;
extern const InternalCallFamily kAssetBundleCreateRequestInternalCalls;
extern const InternalCallFamily kResourcesInternalCalls;
extern const InternalCallFamily kPlayerPrefsInternalCalls;
extern const InternalCallFamily kLayerMaskInternalCalls;
extern const InternalCallFamily kTouchScreenKeyboardInternalCalls;
extern const InternalCallFamily kiPhoneKeyboardInternalCalls;
extern const InternalCallFamily kInputInternalCalls;
extern const InternalCallFamily kTimeInternalCalls;
extern const InternalCallFamily kRandomInternalCalls;
extern const InternalCallFamily kVector3InternalCalls;
extern const InternalCallFamily kQuaternionInternalCalls;
extern const InternalCallFamily kMatrix4x4InternalCalls;
extern const InternalCallFamily kGizmosInternalCalls;
extern const InternalCallFamily kEventInternalCalls;
extern const InternalCallFamily kFontInternalCalls;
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
extern const InternalCallFamily kGUIStyleInternalCalls;
extern const InternalCallFamily kGUIStyleStateInternalCalls;
extern const InternalCallFamily kRectOffsetInternalCalls;
extern const InternalCallFamily kGUIUtilityInternalCalls;
extern const InternalCallFamily kGUIClipInternalCalls;
extern const InternalCallFamily kGUIInternalCalls;
extern const InternalCallFamily kGUIWindowInternalCalls;
// The window list runs script window functions and reads script styles through these.
void InstallGUIWindowScriptCalls();
extern const InternalCallFamily kGUISettingsInternalCalls;

// Every family, in registration order.
const InternalCallFamily* const* GetInternalCallFamilies(int& count);

// ---- Registration --------------------------------------------------------------------------------
// Every record of every family, once.
void RegisterAllInternalCalls();
