#pragma once
// Compares a table with the values a header gives, entry by entry.

#include <gtest/gtest.h>

#include <initializer_list>

#include "Runtime/GfxDevice/GLEnumTables.h"

inline void ExpectTable(const GLEnumTable& table, std::initializer_list<int> expected)
{
    ASSERT_EQ(table.count, int(expected.size())) << table.enumerationName;
    int index = 0;
    for (int value : expected)
    {
        EXPECT_EQ(table.values[index], value) << table.enumerationName << " " << index;
        ++index;
    }
}
