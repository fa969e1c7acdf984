#pragma once
// Writing a manager to bytes and reading it back the way the loader does
// (read transfer, consistency check, awake from load), and hand-made streams.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

inline ByteVector WriteObject(Object& object, uint32_t flags = 0)
{
    ByteVector bytes;
    WriteObjectToVector(object, bytes, flags);
    return bytes;
}

// What the loader does with a freshly read object.
inline void LoadObject(Object& object, const ByteVector& bytes, uint32_t flags = 0)
{
    ReadObjectFromVector(object, bytes, flags);
    object.CheckConsistency();
    object.FinishLoad(3);
}

inline TypeTree BuildTypeTree(Object& object)
{
    TypeTree root;
    BuildTypeTreeForObject(object, root);
    return root;
}

// The names of a node's children, in order.
inline std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_Name);
    return names;
}

// A little-endian stream in the stored form, for streams a writer would not make.
class StreamBuilder
{
public:
    StreamBuilder& Int(int32_t value) { return Raw(&value, 4); }
    StreamBuilder& UInt(uint32_t value) { return Raw(&value, 4); }
    StreamBuilder& Float(float value) { return Raw(&value, 4); }
    StreamBuilder& Byte(uint8_t value) { return Raw(&value, 1); }
    StreamBuilder& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    StreamBuilder& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Raw(text.data(), text.size());
        return Align();
    }
    ByteVector Bytes() const
    {
        ByteVector bytes;
        for (uint8_t b : m_Bytes)
            bytes.push_back(b);
        return bytes;
    }
    const std::basic_string<uint8_t>& Raw() const { return m_Bytes; }

private:
    StreamBuilder& Raw(const void* data, size_t size)
    {
        m_Bytes.append(static_cast<const uint8_t*>(data), size);
        return *this;
    }
    std::basic_string<uint8_t> m_Bytes;
};

inline bool SameBytes(const ByteVector& a, const ByteVector& b)
{
    return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}
