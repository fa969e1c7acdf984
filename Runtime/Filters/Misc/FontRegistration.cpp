/*
 * Connects the fonts area to the engine: a file-local slot holds the current glyph source, and the
 * module record bundles the class entries with the two functions that fill and empty that slot.
 * Uninstalling passes null, which brings the null source back.
 */
#include "Runtime/Filters/Misc/FontRegistration.h"

#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontGlyphSource.h"
#include "Runtime/Utilities/ServiceSlot.h"

// ---- The glyph source's slot ------------------------------------------------------------------------
namespace
{
ServiceSlot<FontGlyphSource, NullFontGlyphSource> gGlyphSource;
}

void SetFontGlyphSource(FontGlyphSource* source) { gGlyphSource.Set(source); }
FontGlyphSource& GetFontGlyphSource() { return gGlyphSource.Get(); }
bool IsFontGlyphSourceInstalled() { return gGlyphSource.IsInstalled(); }

// ---- The module -----------------------------------------------------------------------------------------
namespace
{
void InstallFonts() { SetFontGlyphSource(&GetFreeTypeGlyphSource()); }
void UninstallFonts() { SetFontGlyphSource(nullptr); }
} // namespace

const ClassEntryFunction kFontEntries[] = {&RegisterClass_Font};
// Derived from the array, so a new class entry needs no second edit.
const int kFontEntryCount = sizeof(kFontEntries) / sizeof(kFontEntries[0]);

const EngineModule kFontModule = {"Fonts", kFontEntries, kFontEntryCount, &InstallFonts, &UninstallFonts};
