#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ParticleBindings.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kParticleEmitterInternalCalls,
};
} // namespace

const EngineModule kParticleBindingsModule = {"ParticleBindings", nullptr, 0, nullptr, nullptr,
                                              kFamilies, sizeof(kFamilies) / sizeof(kFamilies[0])};
