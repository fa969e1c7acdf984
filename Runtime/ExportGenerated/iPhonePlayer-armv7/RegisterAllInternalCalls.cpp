#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

#include "Runtime/Mono/MonoIncludes.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kAssetBundleCreateRequestInternalCalls,
    &kResourcesInternalCalls,
    &kPlayerPrefsInternalCalls,
    &kLayerMaskInternalCalls,
    &kTouchScreenKeyboardInternalCalls,
    &kiPhoneKeyboardInternalCalls,
    &kObjectInternalCalls,
    &kComponentInternalCalls,
    &kGameObjectInternalCalls,
    &kTransformInternalCalls,
    &kBehaviourInternalCalls,
    &kMonoBehaviourInternalCalls,
    &kScriptableObjectInternalCalls,
    &kCoroutineInternalCalls,
    &kTextAssetInternalCalls,
    &kLogWriterInternalCalls,
    &kAsyncOperationInternalCalls,
    &kApplicationInternalCalls,
    &kDebugInternalCalls,
    &kInputInternalCalls,
    &kTimeInternalCalls,
    &kRandomInternalCalls,
    &kVector3InternalCalls,
    &kQuaternionInternalCalls,
    &kMatrix4x4InternalCalls,
    &kGizmosInternalCalls,
    &kEventInternalCalls,
    &kFontInternalCalls,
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
    &kGUIStyleInternalCalls,
    &kGUIStyleStateInternalCalls,
    &kRectOffsetInternalCalls,
    &kGUIUtilityInternalCalls,
    &kGUIClipInternalCalls,
    &kGUIInternalCalls,
    &kGUIWindowInternalCalls,
    &kGUISettingsInternalCalls,
};
const int kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);
}

const InternalCallFamily* const* GetInternalCallFamilies(int& count)
{
    count = kFamilyCount;
    return kFamilies;
}

void RegisterAllInternalCalls()
{
    for (const InternalCallFamily* family : kFamilies)
    {
        for (int i = 0; i < family->count; ++i)
            mono_add_internal_call(family->entries[i].name, family->entries[i].function);
    }
    InstallGUIWindowScriptCalls();
}
