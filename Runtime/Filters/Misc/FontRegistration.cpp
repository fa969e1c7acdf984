#include "Runtime/Filters/Misc/FontRegistration.h"

#include "Runtime/Filters/Misc/Font.h"

const ClassEntryFunction kFontEntries[] = {&RegisterClass_Font};
const int kFontEntryCount = sizeof(kFontEntries) / sizeof(kFontEntries[0]);

const EngineModule kFontModule = {"Fonts", kFontEntries, kFontEntryCount, nullptr, nullptr};
