#pragma once
// Rich text: the tags a text may carry ("b", "i", "color", "size",
// "material", "quad") are scanned into a list of format changes; the layout
// and a dynamic font's glyph requests apply them through a format stack. The
// tag characters stay in the text; the layout skips them. Tags that do not
// nest properly switch formatting off for the whole text.
//
// Sections: the records; scanning; the format stack.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"

class UTF16String;

// ---- The records -------------------------------------------------------------------------------
enum TextFormatFlags : std::uint32_t
{
    kTextFormatBold = 1,
    kTextFormatItalic = 2,
    kTextFormatColor = 4,
    kTextFormatSize = 8,
    kTextFormatMaterial = 16,
    kTextFormatQuad = 32,
    kTextFormatClosing = 0x8000,
};

// One tag found in a text.
struct TextFormatChange
{
    std::int32_t start = 0;
    std::int32_t length = 0;
    ColorRGBA8 color = ColorRGBA8(255, 255, 255, 255);
    std::int32_t size = 0;
    std::int32_t material = 0;
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    std::uint32_t flags = kTextFormatClosing;
};

// One entry of the format stack.
struct TextFormat
{
    std::uint32_t style = 0;
    ColorRGBA8 color = ColorRGBA8(255, 255, 255, 255);
    std::int32_t size = 0;
    std::int32_t material = 0;
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

using TextFormatChanges = std::vector<TextFormatChange>;
using TextFormatStack = std::vector<TextFormat>;

// ---- Scanning ----------------------------------------------------------------------------------
// The changes in text order; empty when the tags do not nest properly.
void GetRichTextFormatChanges(const std::uint16_t* text, int length, TextFormatChanges& changes);
void GetRichTextFormatChanges(const UTF16String& text, TextFormatChanges& changes);

// The tag kind (0..9) at position, or -1 with the position unchanged; on a
// tag the position moves just past its name.
int ParseRichTextTag(const std::uint16_t* text, int length, int& position, bool& closing);
int MatchRichTextAttribute(const std::uint16_t* text, int length, int& position);
std::string ReadRichTextValue(const std::uint16_t* text, int length, int& position, bool stopAtSpace);
void ParseRichTextAttributes(const std::uint16_t* text, int length, int& position, TextFormatChange& change);
ColorRGBA8 ParseRichTextColor(const std::string& value);
bool RichTextTagsBalanced(const TextFormatChanges& changes);

// ---- The format stack --------------------------------------------------------------------------
void ApplyTextFormatChange(TextFormatStack& stack, const TextFormatChange& change);
