#pragma once
// The audio area's module: the audio manager and the audio clip, the
// player-loop hooks of the audio step and the audio services.

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kAudioEntries[];
extern const int kAudioEntryCount;
extern const EngineModule kAudioModule;
