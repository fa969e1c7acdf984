#include "PlatformDependent/Linux/SocialBindings.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kGcLeaderboardInternalCalls,
    &kGameCenterPlatformInternalCalls,
};
} // namespace

const EngineModule kSocialBindingsModule = {"SocialBindings", nullptr, 0, nullptr, nullptr,
                                            kFamilies, sizeof(kFamilies) / sizeof(kFamilies[0])};
