#pragma once
// The audio bindings: the audio source's playback and settings, the
// listener's volume, and the audio clip's sample access, script-made clips
// and lengths. The module record carries the families.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

extern const InternalCallFamily kAudioSourceInternalCalls;
extern const InternalCallFamily kAudioListenerInternalCalls;
extern const InternalCallFamily kAudioClipInternalCalls;

extern const EngineModule kAudioBindingsModule;
