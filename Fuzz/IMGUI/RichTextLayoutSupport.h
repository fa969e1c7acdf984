#pragma once
// What the rich-text layout fuzzer and its seed maker share: the input's
// form. Byte 0 holds the options (bit 0 wrap, bit 1 rich text, bit 2 pixel
// correction, bits 3-4 alignment, bits 5-7 anchor with 7 meaning 9); byte 1
// the wrap width in units of 4 pixels; the rest is the text, little-endian
// UTF-16 code units.

#include <cstdint>
#include <string>
#include <vector>

struct RichTextLayoutInput
{
    bool wrap = false;
    bool rich = true;
    bool pixelCorrect = true;
    int alignment = 0;
    int anchor = 0;
    float wrapWidth = 0.0f;
    std::vector<std::uint16_t> text;
};

inline RichTextLayoutInput ReadRichTextLayoutInput(const std::uint8_t* data, std::size_t size)
{
    RichTextLayoutInput input;
    const std::uint8_t options = size > 0 ? data[0] : 0;
    input.wrap = (options & 1) != 0;
    input.rich = (options & 2) != 0;
    input.pixelCorrect = (options & 4) != 0;
    input.alignment = (options >> 3) & 3;
    input.anchor = options >> 5 == 7 ? 9 : options >> 5;
    input.wrapWidth = input.wrap ? float(size > 1 ? data[1] : 0) * 4.0f : 0.0f;
    for (std::size_t i = 2; i + 1 < size; i += 2)
        input.text.push_back(std::uint16_t(data[i] | (data[i + 1] << 8)));
    return input;
}

inline std::vector<std::uint8_t> WriteRichTextLayoutInput(std::uint8_t options, std::uint8_t wrap,
                                                          const std::string& text)
{
    std::vector<std::uint8_t> bytes = {options, wrap};
    for (unsigned char c : text)
    {
        bytes.push_back(c);
        bytes.push_back(0);
    }
    return bytes;
}
