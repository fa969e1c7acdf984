// UTF16String: conversion from UTF-8 (letters of two and four bytes, a
// broken sequence), ownership of copies and borrowed texts, and comparison.

#include <gtest/gtest.h>

#include "Runtime/IMGUI/TextUtil.h"

namespace
{
TEST(UTF16String, Utf8LettersBecomeCodeUnits)
{
    struct Case
    {
        const char* utf8;
        std::vector<uint16_t> units;
    };
    // The length counts 16-bit units, not letters or bytes. The last case lies above 0xFFFF and
    // becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits give 0xD83D
    // and lower ten 0xDE00.
    const Case cases[] = {
        {"A", {0x41}},
        {"\xC3\xA9", {0xE9}},
        {"a\xE2\x82\xAC", {0x61, 0x20AC}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        const UTF16String text(c.utf8);
        ASSERT_EQ(text.length, static_cast<int32_t>(c.units.size()));
        EXPECT_TRUE(text.owns);
        EXPECT_EQ(std::vector<uint16_t>(text.text, text.text + text.length), c.units);
    }
}

TEST(UTF16String, BrokenUtf8GivesLengthZeroWithTheBufferOwned)
{
    // A continuation byte without a lead, a lead cut off by the end, and bytes that UTF-8 never
    // uses. In the second case the two good letters are lost as well.
    for (const char* broken : {"\x80", "ab\xC3", "\xFF\xFE"})
    {
        SCOPED_TRACE(broken);
        const UTF16String text(broken);
        EXPECT_EQ(text.length, 0);
        // Unlike an empty text, a broken one keeps its allocated buffer, so length 0 does not
        // imply a null pointer.
        EXPECT_NE(text.text, nullptr);
        EXPECT_TRUE(text.owns);
    }
}

TEST(UTF16String, EmptyTextIsNullAndUnownedAndCopiesSo)
{
    const UTF16String empty("");
    EXPECT_EQ(empty.text, nullptr);
    EXPECT_EQ(empty.length, 0);
    EXPECT_FALSE(empty.owns);
    const UTF16String copy(empty);
    EXPECT_EQ(copy.text, nullptr);
    EXPECT_FALSE(copy.owns);
    const UTF16String fromNull(nullptr);
    EXPECT_EQ(fromNull.text, nullptr);
}

TEST(UTF16String, CopiesOwnTheirUnitsAndBorrowedTextsAreNeverFreed)
{
    const uint16_t managed[] = {'t', 'i', 'p'};
    UTF16String borrowed;
    // Only the pointer is taken, so the array has to outlive the borrowed text.
    borrowed.AssignNoCopy(managed, 3);
    EXPECT_EQ(borrowed.text, managed);
    EXPECT_FALSE(borrowed.owns);

    UTF16String copy(borrowed);
    EXPECT_TRUE(copy.owns);
    EXPECT_NE(copy.text, managed);
    // Equality goes by content; who owns the units and where they lie do not matter.
    EXPECT_TRUE(copy == borrowed);

    // Assigning over an owned text frees it; a self-assignment keeps it.
    copy = copy;
    EXPECT_EQ(copy.length, 3);
    copy.AssignNoCopy(nullptr, 0);
    EXPECT_EQ(copy.text, nullptr);
    EXPECT_FALSE(copy.owns);
}

TEST(UTF16String, ComparisonLooksAtLengthsThenUnits)
{
    const uint16_t same[] = {'a', 'b', 'c'};
    const uint16_t other[] = {'a', 'b', 'd'};
    UTF16String abc("abc");
    UTF16String borrowedSame;
    borrowedSame.AssignNoCopy(same, 3);
    UTF16String borrowedOther;
    borrowedOther.AssignNoCopy(other, 3);
    const UTF16String empty;
    EXPECT_TRUE(abc == borrowedSame);
    EXPECT_FALSE(abc == borrowedOther);
    // Unequal lengths settle this before any unit is read, which matters because the empty text's
    // pointer is null.
    EXPECT_FALSE(abc == empty);
    EXPECT_FALSE(empty == abc);
    EXPECT_TRUE(empty == UTF16String());
}
}
