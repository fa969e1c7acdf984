#pragma once
// The legacy animation's bindings: the component and its states, the clip,
// the keyframed curve (and the stored form of scripts' curve fields),
// animation events and the animator's name hash. The module record carries
// the families; its install adds the curve's stored form.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

struct ScriptWrappedNativeTransfer;

extern const InternalCallFamily kAnimationStateInternalCalls;
extern const InternalCallFamily kAnimationInternalCalls;
extern const InternalCallFamily kAnimationCurveInternalCalls;
extern const InternalCallFamily kAnimationClipInternalCalls;
extern const InternalCallFamily kAnimationEventInternalCalls;
extern const InternalCallFamily kAnimatorInternalCalls;

extern const ScriptWrappedNativeTransfer kScriptAnimationCurveTransfer;

extern const EngineModule kAnimationBindingsModule;
