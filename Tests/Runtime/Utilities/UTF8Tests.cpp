/*
 * Checks UTF-8 to UTF-16 conversion at two levels. The core function moves a source and a target
 * pointer and returns a detailed result, so its tests look at where both pointers stop as well as
 * at the units. The wrappers reduce that to success or failure, and one table drives both the raw
 * buffer form and the dynamic_array form so that they must agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
using Units = std::vector<std::uint16_t>;

struct CoreCase
{
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool lenient;
    ConversionResult result;
    Units units;
    // How far the source pointer has moved. After an error it stands at the start of the sequence
    // that failed, not in the middle of it.
    std::size_t bytesConsumed;
};

TEST(UTF8, CoreConversionTable)
{
    // The "pair" row is U+1F600: less 0x10000 it leaves 0xF600, whose upper ten bits 0x3D give
    // 0xD83D and lower ten bits 0x200 give 0xDE00. Illegal and truncated rows keep the units
    // converted before the bad sequence.
    const CoreCase cases[] = {
        {"ascii", {'a', 'b', 'c'}, false, kConversionOK, {'a', 'b', 'c'}, 3},
        {"two and three bytes", {0xC3, 0xA9, 0xE2, 0x82, 0xAC}, false, kConversionOK, {0x00E9, 0x20AC}, 5},
        {"pair", {0xF0, 0x9F, 0x98, 0x80}, false, kConversionOK, {0xD83D, 0xDE00}, 4},
        {"highest", {0xF4, 0x8F, 0xBF, 0xBF}, false, kConversionOK, {0xDBFF, 0xDFFF}, 4},
        {"encoded surrogate strict", {'x', 0xED, 0xA0, 0x80}, false, kSourceIllegal, {'x'}, 1},
        {"encoded surrogate lenient", {'x', 0xED, 0xA0, 0x80}, true, kSourceIllegal, {'x'}, 1},
        {"lone continuation", {0x80}, true, kSourceIllegal, {}, 0},
        {"overlong", {0xC0, 0xAF}, true, kSourceIllegal, {}, 0},
        {"overlong three", {0xE0, 0x80, 0xAF}, true, kSourceIllegal, {}, 0},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, true, kSourceIllegal, {}, 0},
        {"five-byte form", {0xF8, 0x88, 0x80, 0x80, 0x80}, true, kSourceIllegal, {}, 0},
        {"bad trailing byte", {0xE2, 0x28, 0xA1}, true, kSourceIllegal, {}, 0},
        {"truncated tail", {'a', 0xE2, 0x82}, false, kSourceExhausted, {'a'}, 1},
        {"truncated lead", {'a', 0xF0}, true, kSourceExhausted, {'a'}, 1},
        {"empty", {}, false, kConversionOK, {}, 0},
    };
    for (const CoreCase& c : cases)
    {
        // UTF-16 never needs more units than UTF-8 has bytes, so this target cannot run out and
        // kTargetExhausted stays out of the table.
        Units target(c.bytes.size() + 2, 0xAAAA);
        const std::uint8_t* source = c.bytes.data();
        std::uint16_t* out = target.data();
        const ConversionResult result =
            ConvertUTF8toUTF16Core(&source, c.bytes.data() + c.bytes.size(), &out, target.data() + target.size(), c.lenient);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Units(target.data(), out), c.units) << c.name;
        EXPECT_EQ(static_cast<std::size_t>(source - c.bytes.data()), c.bytesConsumed) << c.name;
    }
}

TEST(UTF8, CoreChecksRoomForSingleUnits)
{
    const std::uint8_t bytes[] = {'a', 'b', 'c'};
    std::uint16_t target[3] = {0, 0, 0x5555};
    const std::uint8_t* source = bytes;
    std::uint16_t* out = target;
    EXPECT_EQ(ConvertUTF8toUTF16Core(&source, bytes + 3, &out, target + 2, false), kTargetExhausted);
    EXPECT_EQ(out, target + 2);
    EXPECT_EQ(source, bytes + 2); // back at the start of the sequence that did not fit
    EXPECT_EQ(target[2], 0x5555); // nothing written past the end
}

TEST(UTF8, CoreNeedsRoomForBothHalvesOfAPair)
{
    const std::uint8_t bytes[] = {'a', 0xF0, 0x9F, 0x98, 0x80};
    std::uint16_t target[2] = {};
    const std::uint8_t* source = bytes;
    std::uint16_t* out = target;
    // The letter takes one of the two units. The pair needs two, so neither half is written and
    // the source stays at byte 1.
    EXPECT_EQ(ConvertUTF8toUTF16Core(&source, bytes + 5, &out, target + 2, false), kTargetExhausted);
    EXPECT_EQ(out, target + 1);
    EXPECT_EQ(source, bytes + 1);
}

struct WrapperCase
{
    const char* name;
    std::string text;
    // True for a truncated tail too, which just drops the unfinished sequence. Illegal input gives
    // false and no units at all, even where a valid letter came first.
    bool result;
    Units units;
};

TEST(UTF8, ConvertAndStringFormsReportOnlyIllegalInput)
{
    const WrapperCase cases[] = {
        {"abc", "abc", true, {'a', 'b', 'c'}},
        {"emoji", "\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
        {"truncated tail", "ok\xE2\x82", true, {'o', 'k'}},
        {"lone continuation", "\x80", false, {}},
        {"encoded surrogate", "a\xED\xA0\x80", false, {}},
        {"empty", "", true, {}},
    };
    for (const WrapperCase& c : cases)
    {
        Units target(c.text.size() + 1, 0);
        // A nonzero start shows that the call sets the count itself, also when it fails.
        std::size_t written = 99;
        EXPECT_EQ(ConvertUTF8ToUTF16(c.text.data(), c.text.size(), target.data(), written), c.result) << c.name;
        EXPECT_EQ(Units(target.begin(), target.begin() + static_cast<long>(written)), c.units) << c.name;

        dynamic_array<std::uint16_t> viaString;
        // Old contents that must be gone afterwards, on failure as well as on success.
        viaString.resize_initialized(3, 7);
        EXPECT_EQ(UTF8ToUTF16String(c.text, viaString), c.result) << c.name;
        EXPECT_EQ(Units(viaString.data(), viaString.data() + viaString.size()), c.units) << c.name;
    }
}
} // namespace
