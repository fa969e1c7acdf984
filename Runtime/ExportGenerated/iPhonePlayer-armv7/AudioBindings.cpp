#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AudioBindings.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kAudioSourceInternalCalls,
    &kAudioListenerInternalCalls,
    &kAudioClipInternalCalls,
};
} // namespace

const EngineModule kAudioBindingsModule = {"AudioBindings", nullptr, 0, nullptr, nullptr, kFamilies,
                                           sizeof(kFamilies) / sizeof(kFamilies[0])};
