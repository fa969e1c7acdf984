/*
 * Turns the tags in a UTF-16 text into a flat list of format changes, and replays such a list on a
 * stack of formats. The scan walks the text with one position that the tag, value and attribute
 * readers move forward in turn, each leaving it where the next one starts. When the scan ends, the
 * list is checked for nesting and dropped as a whole if it fails. A caller then feeds the changes
 * in order to the stack, where an opening tag pushes a modified copy of the top and a closing tag
 * pops it. Nothing is kept between calls.
 */
#include "Runtime/IMGUI/RichText.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/IMGUI/TextUtil.h"
#include "Runtime/Utilities/TextUtilities.h"

// Sections: the tables; scanning; values and colours; balance; the format stack.

// ---- The tables ----------------------------------------------------------------------------------
namespace
{
// The position is the tag kind.
const char* const kTagNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
const int kTagCount = sizeof(kTagNames) / sizeof(kTagNames[0]);
// The order must match kTagNames and kTagFlags, because the scanner returns an index into the
// first and uses it to look up the second.
enum TagKind
{
    kTagBold,
    kTagItalic,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight,
};
// Kind bits by kind; attributes carry none.
const std::uint32_t kTagFlags[] = {kTextFormatBold,     kTextFormatItalic, kTextFormatColor, kTextFormatSize,
                                   kTextFormatMaterial, kTextFormatQuad,   0, 0, 0, 0};

struct NamedColor
{
    const char* name;
    std::uint32_t rgba; // bytes R, G, B, A from the high byte down
};
// Names must be lower case here: the comparison folds only the text's value, not the table entry.
const NamedColor kColorNames[] = {
    {"red", 0xff0000ff},    {"cyan", 0x00ffffff},    {"blue", 0x0000ffff},  {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff}, {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff}, {"white", 0xffffffff},  {"silver", 0xc0c0c0ff}, {"grey", 0x808080ff},
    {"black", 0x000000ff},  {"orange", 0xffa500ff},  {"brown", 0xa52a2aff}, {"maroon", 0x800000ff},
    {"green", 0x008000ff},  {"olive", 0x808000ff},   {"navy", 0x000080ff},  {"teal", 0x008080ff},
    {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff},
};

// Only the low byte of a code unit takes part in the syntax.
inline char Folded(std::uint16_t unit)
{
    const char c = char(unit & 0xFF);
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline char Byte(std::uint16_t unit) { return char(unit & 0xFF); }

// The name stands at position (folded); reaching the end of the text first is a mismatch.
bool NameAt(const std::uint16_t* text, int length, int position, const char* name, int& end)
{
    // end is written only on a full match, so a failed try leaves the caller's value alone.
    int p = position;
    for (const char* n = name; *n != 0; ++n, ++p)
        if (p >= length || Folded(text[p]) != *n)
            return false;
    end = p;
    return true;
}

// Reads leading digits and ignores the rest, so "12px" gives 12; a value with no leading number
// gives 0.
int LeadingInteger(const std::string& value) { return std::atoi(value.c_str()); }

ColorRGBA8 FromPacked(std::uint32_t rgba)
{
    // Each cast keeps the low byte after the shift: 0xffa500ff becomes R 255, G 165, B 0, A 255.
    return ColorRGBA8(std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8), std::uint8_t(rgba));
}

bool EqualsIgnoringCase(const std::string& value, const char* name)
{
    size_t i = 0;
    for (; name[i] != 0; ++i)
    {
        if (i >= value.size())
            return false;
        char c = value[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != name[i])
            return false;
    }
    // The whole value must be used up: "reds" passes all three letters of "red" but fails here,
    // because i is 3 and the size is 4.
    return i == value.size();
}
} // namespace

// ---- Scanning ----------------------------------------------------------------------------------
int ParseRichTextTag(const std::uint16_t* text, int length, int& position, bool& closing)
{
    // position is written only when a tag is recognised, which lets the scan go on from the same
    // character after a miss.
    const int p = position;
    if (p < 0 || p >= length || text[p] != '<' || p + 1 >= length)
        return -1;
    closing = text[p + 1] == '/';
    const int nameStart = closing ? p + 2 : p + 1;
    for (int kind = 0; kind < kTagCount; ++kind)
    {
        int end = 0;
        if (!NameAt(text, length, nameStart, kTagNames[kind], end) || end >= length)
            continue;
        const std::uint16_t next = text[end];
        // The character after the name decides whether it really is the tag. In "<bold>" the name
        // "b" matches, but the next character is 'o', so it is rejected. An '=' counts only on an
        // opening tag, and a space only after "quad", whose attributes follow it.
        if ((!closing && next == '=') || (next == ' ' && kind == kTagQuad) || next == '>')
        {
            position = end;
            return kind;
        }
    }
    return -1;
}

int MatchRichTextAttribute(const std::uint16_t* text, int length, int& position)
{
    for (int kind = 0; kind < kTagCount; ++kind)
    {
        int end = 0;
        // An attribute needs its '=' directly after the name. The position stays on the '=' so
        // that ReadRichTextValue can step over it.
        if (NameAt(text, length, position, kTagNames[kind], end) && end < length && text[end] == '=')
        {
            position = end;
            return kind;
        }
    }
    return -1;
}

std::string ReadRichTextValue(const std::uint16_t* text, int length, int& position, bool stopAtSpace)
{
    std::string value;
    int p = position;
    if (p < length && text[p] == '=')
        ++p;
    // The stop character is not consumed: position ends on the '>', on the space, or at length if
    // neither comes.
    while (p < length && text[p] != '>' && !(stopAtSpace && text[p] == ' '))
        value.push_back(Byte(text[p++]));
    position = p;
    // Any character pair counts as quotes, not only quote marks.
    if (value.size() >= 3 && value.front() == value.back())
        value = value.substr(1, value.size() - 2);
    return value;
}

void ParseRichTextAttributes(const std::uint16_t* text, int length, int& position, TextFormatChange& change)
{
    int& p = position;
    // Each pass must move p forward or the loop would not end. A matched attribute moves it past
    // the name, and a character that starts no attribute is skipped singly. On return p is on the
    // '>' or at length.
    while (p < length && text[p] != '>')
    {
        const int kind = MatchRichTextAttribute(text, length, p);
        switch (kind)
        {
        case kTagColor:
            change.flags |= kTextFormatColor;
            change.color = ParseRichTextColor(ReadRichTextValue(text, length, p, true));
            break;
        case kTagSize:
            change.flags |= kTextFormatSize;
            change.size = LeadingInteger(ReadRichTextValue(text, length, p, true));
            break;
        case kTagMaterial:
            change.flags |= kTextFormatMaterial;
            change.material = LeadingInteger(ReadRichTextValue(text, length, p, true));
            break;
        case kTagX:
        case kTagY:
        case kTagWidth:
        case kTagHeight:
        {
            // kind - kTagX picks the field, so x, y, width and height must stay adjacent and in
            // this order in TagKind.
            float* fields[] = {&change.x, &change.y, &change.width, &change.height};
            const std::string value = ReadRichTextValue(text, length, p, true);
            float parsed = 0.0f;
            // A value that is not a number leaves the field's default: 0 for x and y, 1 for width
            // and height.
            if (std::sscanf(value.c_str(), "%f", &parsed) == 1)
                *fields[kind - kTagX] = parsed;
            break;
        }
        case -1:
            ++p;
            break;
        default:
            // "b", "i", "quad" as attributes: p stays on the '=' and the next step moves on.
            break;
        }
    }
}

// In "<b>hi</b>" this records start 0, length 3 and then start 5, length 4. After a tag p rests on
// its '>', and the loop's own step moves past it.
void GetRichTextFormatChanges(const std::uint16_t* text, int length, TextFormatChanges& changes)
{
    changes.clear();
    for (int p = 0; p < length; ++p)
    {
        const int start = p;
        bool closing = false;
        const int kind = ParseRichTextTag(text, length, p, closing);
        if (kind < 0)
            continue;
        TextFormatChange change;
        change.flags = closing ? (kTextFormatClosing | kTagFlags[kind]) : kTagFlags[kind];
        // A closing tag carries only its kind and the closing bit; its other fields keep their
        // defaults.
        if (!closing)
        {
            switch (kind)
            {
            case kTagColor:
                // The value runs up to the '>' with spaces included, unlike attribute values,
                // which a space ends.
                change.color = ParseRichTextColor(ReadRichTextValue(text, length, p, false));
                break;
            case kTagSize:
                change.size = LeadingInteger(ReadRichTextValue(text, length, p, false));
                break;
            case kTagMaterial:
                change.material = LeadingInteger(ReadRichTextValue(text, length, p, false));
                break;
            case kTagQuad:
                ParseRichTextAttributes(text, length, p, change);
                break;
            default:
                break;
            }
        }
        // A value running to the end of the text leaves p past it: the tag then ends on the last character.
        if (p >= length)
            p = length - 1;
        change.start = start;
        change.length = p - start + 1;
        changes.push_back(change);
        // A quad has no closing tag in the text, so one is added for it. The copy is taken after
        // the attributes have set their flags, so both flag sets agree in the balance check. Its
        // length of 0 means that no further characters are skipped.
        if (!closing && kind == kTagQuad)
        {
            TextFormatChange closingCopy = change;
            closingCopy.flags |= kTextFormatClosing;
            closingCopy.length = 0;
            changes.push_back(closingCopy);
        }
    }
    // One misplaced or unclosed tag empties the list, so no part of the text is formatted.
    if (!RichTextTagsBalanced(changes))
        changes.clear();
}

void GetRichTextFormatChanges(const UTF16String& text, TextFormatChanges& changes)
{
    GetRichTextFormatChanges(text.text, text.length, changes);
}

// ---- Values and colours --------------------------------------------------------------------------
ColorRGBA8 ParseRichTextColor(const std::string& value)
{
    const ColorRGBA8 white(255, 255, 255, 255);
    // Without a leading '#' the value is looked up as a name; an empty or unknown one gives white.
    if (value.empty() || value[0] != '#')
    {
        for (const NamedColor& named : kColorNames)
            if (EqualsIgnoringCase(value, named.name))
                return FromPacked(named.rgba);
        return white;
    }
    std::string digits = value;
    // The short forms double each digit: "#f80" becomes "#ff8800", and a fourth digit becomes the
    // alpha pair.
    if (digits.size() == 4 || digits.size() == 5)
    {
        std::string doubled = "#";
        for (size_t i = 1; i < digits.size(); ++i)
            doubled.append(2, digits[i]);
        digits = doubled;
    }
    if (digits.size() != 7 && digits.size() != 9)
        return white;
    // Alpha starts at 255, so a six-digit colour is opaque.
    std::uint8_t bytes[4] = {255, 255, 255, 255};
    // With '#' counted, a size of 7 gives pairs 0 to 2 and a size of 9 gives pairs 0 to 3.
    for (size_t pair = 0; pair * 2 + 1 < digits.size(); ++pair)
    {
        const int high = HexDigitValue(digits[1 + pair * 2]), low = HexDigitValue(digits[2 + pair * 2]);
        // A pair that is not hexadecimal makes the whole value unknown: white.
        if (high < 0 || low < 0)
            return white;
        bytes[pair] = std::uint8_t(high * 16 + low);
    }
    return ColorRGBA8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// ---- Balance -------------------------------------------------------------------------------------
bool RichTextTagsBalanced(const TextFormatChanges& changes)
{
    std::vector<std::uint32_t> open;
    for (const TextFormatChange& change : changes)
    {
        if ((change.flags & kTextFormatClosing) == 0)
        {
            open.push_back(change.flags);
            continue;
        }
        // The closing tag must match the innermost open one. In "<b><i></b></i>" the first closing
        // tag meets italic on top and the check fails. Only flags are compared, so a colour tag
        // closes whatever colour was opened last.
        if (open.empty() || open.back() != (change.flags & ~std::uint32_t(kTextFormatClosing)))
            return false;
        open.pop_back();
    }
    return open.empty();
}

// ---- The format stack ------------------------------------------------------------------------------
void ApplyTextFormatChange(TextFormatStack& stack, const TextFormatChange& change)
{
    if ((change.flags & kTextFormatClosing) != 0)
    {
        // The bottom entry belongs to the user; balanced changes never reach it.
        if (stack.size() > 1)
            stack.pop_back();
        return;
    }
    // Starting from a copy of the top makes tags inherit: a size tag inside a bold one changes the
    // size and keeps the bold bit.
    TextFormat format = stack.empty() ? TextFormat() : stack.back();
    if (change.flags & kTextFormatBold)
        format.style |= 1;
    if (change.flags & kTextFormatItalic)
        format.style |= 2;
    if (change.flags & kTextFormatColor)
        format.color = change.color;
    if (change.flags & kTextFormatSize)
        format.size = change.size;
    if (change.flags & kTextFormatMaterial)
        format.material = change.material;
    stack.push_back(format);
}
