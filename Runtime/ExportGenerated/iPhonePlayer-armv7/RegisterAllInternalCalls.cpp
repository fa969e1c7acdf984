/*
 * Binds the script interface's native functions to Mono by walking one static list of families and
 * registering each entry by name. GetInternalCallFamilies exposes the same list, so a caller can
 * inspect exactly what RegisterAllInternalCalls binds. Registration has to happen before scripts
 * make these calls, because Mono looks a function up by its name when the managed method is first
 * used.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

#include "Runtime/Mono/MonoIncludes.h"

namespace
{
// Class by class, in the order the runtime is told of them (the script
// interface's class order; the GUI's window calls are part of the GUI class).
const InternalCallFamily* const kFamilies[] = {
    &kAssetBundleCreateRequestInternalCalls,
    &kResourcesInternalCalls,
    &kScriptableObjectInternalCalls,
    &kCoroutineInternalCalls,
    &kPlayerPrefsInternalCalls,
    &kLayerMaskInternalCalls,
    &kGUILayerInternalCalls,
    &kFontInternalCalls,
    &kGLInternalCalls,
    &kRenderTextureInternalCalls,
    &kScreenInternalCalls,
    &kGraphicsInternalCalls,
    &kRendererInternalCalls,
    &kMaterialInternalCalls,
    &kSkinnedMeshRendererInternalCalls,
    &kMeshInternalCalls,
    &kTexture2DInternalCalls,
    &kTextureInternalCalls,
    &kGradientInternalCalls,
    &kGUIInternalCalls,
    &kGUIWindowInternalCalls,
    &kGUIClipInternalCalls,
    &kGUIUtilityInternalCalls,
    &kTouchScreenKeyboardInternalCalls,
    &kGUISettingsInternalCalls,
    &kGUIStyleInternalCalls,
    &kRectOffsetInternalCalls,
    &kGUIStyleStateInternalCalls,
    &kEventInternalCalls,
    &kGizmosInternalCalls,
    &kiPhoneKeyboardInternalCalls,
    &kMatrix4x4InternalCalls,
    &kQuaternionInternalCalls,
    &kVector3InternalCalls,
    &kTextAssetInternalCalls,
    &kLogWriterInternalCalls,
    &kAsyncOperationInternalCalls,
    &kApplicationInternalCalls,
    &kBehaviourInternalCalls,
    &kCameraInternalCalls,
    &kDebugInternalCalls,
    &kMonoBehaviourInternalCalls,
    &kInputInternalCalls,
    &kObjectInternalCalls,
    &kComponentInternalCalls,
    &kGameObjectInternalCalls,
    &kTransformInternalCalls,
    &kTimeInternalCalls,
    &kRandomInternalCalls,
};
// Derived from the array, so adding or removing a family needs no second edit.
const int kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);
}

// The returned array is static and stays owned here; callers may keep the pointer but must not
// free it.
const InternalCallFamily* const* GetInternalCallFamilies(int& count)
{
    count = kFamilyCount;
    return kFamilies;
}

void RegisterAllInternalCalls()
{
    for (const InternalCallFamily* family : kFamilies)
    {
        // The bound comes from the family record, since the table's size is not visible through
        // the pointer.
        for (int i = 0; i < family->count; ++i)
            mono_add_internal_call(family->entries[i].name, family->entries[i].function);
    }
    // Runs after the loop, once the families' entries are registered.
    InstallGUIWindowScriptCalls();
}
