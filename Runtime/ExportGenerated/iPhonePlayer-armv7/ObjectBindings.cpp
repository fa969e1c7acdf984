/*
 * Gathers the addresses of the object model's internal-call families into one list and publishes
 * it, with its length, in the module record. Only addresses are taken, so the list does not depend
 * on the families being initialised first.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"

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
};
} // namespace

// The count comes from the array's size, so a family added to the list is included without
// touching this record.
const EngineModule kObjectBindingsModule = {"ObjectBindings", nullptr, 0, nullptr, nullptr,
                                            kFamilies, sizeof(kFamilies) / sizeof(kFamilies[0])};
