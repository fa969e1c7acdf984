#pragma once
// The social platform's bindings: GameCenterPlatform's requests and a
// GcLeaderboard's loads, forwarded to the Game Center service.
// The module record carries the families; the app shell hands them to the
// scripting runtime before it starts.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"

extern const InternalCallFamily kGcLeaderboardInternalCalls;
extern const InternalCallFamily kGameCenterPlatformInternalCalls;

extern const EngineModule kSocialBindingsModule;
