#pragma once
// A behaviour's script fields as stored bytes, for the tests of how script
// fields are written and read.

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

using Bytes = std::vector<uint8_t>;

inline Bytes Write(MonoBehaviour& behaviour)
{
    ByteVector data;
    EXPECT_TRUE(WriteObjectToVector(behaviour, data));
    return Bytes(data.begin(), data.end());
}

// The little-endian 32-bit word at byte `at`.
inline int32_t Word(const Bytes& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The child node of that name, or null.
inline const TypeTree* Child(const TypeTree& node, const char* name)
{
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name)
            return &child;
    return nullptr;
}
