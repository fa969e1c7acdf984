#include "Runtime/ExportGenerated/iPhonePlayer-armv7/FontBindings.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kFontInternalCalls,
};
} // namespace

const EngineModule kFontBindingsModule = {"FontBindings", nullptr, 0, nullptr, nullptr,
                                          kFamilies, sizeof(kFamilies) / sizeof(kFamilies[0])};
