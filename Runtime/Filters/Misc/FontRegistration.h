#pragma once
// The fonts area: the Font class (its class start-up opens FreeType and
// builds the system font map); its install puts the FreeType glyph source
// in the glyph source's slot (FontGlyphSource.h).

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kFontEntries[];
extern const int kFontEntryCount;
extern const EngineModule kFontModule;
