#pragma once
// The object model's bindings: objects, components, game objects, transforms and
// script components; resources, text assets, coroutines and asynchronous
// operations; the application, the log and debug calls; input, time, random;
// the on-screen keyboards; the math value types and gizmos.
// The module record carries the families; the app shell hands them to the
// scripting runtime before it starts.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

extern const InternalCallFamily kAssetBundleCreateRequestInternalCalls;
extern const InternalCallFamily kResourcesInternalCalls;
extern const InternalCallFamily kPlayerPrefsInternalCalls;
extern const InternalCallFamily kLayerMaskInternalCalls;
extern const InternalCallFamily kTouchScreenKeyboardInternalCalls;
extern const InternalCallFamily kiPhoneKeyboardInternalCalls;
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
extern const InternalCallFamily kInputInternalCalls;
extern const InternalCallFamily kTimeInternalCalls;
extern const InternalCallFamily kRandomInternalCalls;
extern const InternalCallFamily kVector3InternalCalls;
extern const InternalCallFamily kQuaternionInternalCalls;
extern const InternalCallFamily kMatrix4x4InternalCalls;
extern const InternalCallFamily kGizmosInternalCalls;

extern const EngineModule kObjectBindingsModule;
