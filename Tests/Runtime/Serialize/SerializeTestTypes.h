/*
 * Gives the transfer tests values to write and read back, from single numbers to nested
 * containers. One Transfer template per type serves both directions, so the order of its calls is
 * the stream layout, and moving a call changes the bytes. TestEverything holds TestItem and
 * TestReference inside its containers, and MakeSampleEverything fills it with values chosen to
 * expose lost signs, widths or padding.
 */
#pragma once
// Small serialisable types shared by the transfer tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferMathTypes.h"

// A reference in its plainest form: just an instance ID.
struct TestReference
{
    int32_t instanceID = 0;
    static std::string GetTypeString() { return "PPtr<Object>"; }
    int32_t GetInstanceID() const { return instanceID; }
    void SetInstanceID(int32_t id) { instanceID = id; }
    bool operator==(const TestReference& other) const { return instanceID == other.instanceID; }
    bool operator<(const TestReference& other) const { return instanceID < other.instanceID; }
};

// Stays an aggregate, because MakeSampleEverything fills it by position as {count, label,
// {instance ID}}; reordering the fields changes what those braces mean.
struct TestItem
{
    int32_t m_Count = 0;
    std::string m_Label;
    TestReference m_Target;
    DECLARE_SERIALIZE(TestItem)
};

template <class TransferFunction>
void TestItem::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Count);
    transfer.Transfer("m_Label", m_Label);
    transfer.Align();
    TRANSFER(m_Target);
}

// One field of each kind the tests care about.
struct TestEverything
{
    int8_t m_SInt8 = 0;
    uint8_t m_UInt8 = 0;
    bool m_Bool = false;
    int16_t m_SInt16 = 0;
    uint16_t m_UInt16 = 0;
    int32_t m_SInt32 = 0;
    uint32_t m_UInt32 = 0;
    int64_t m_SInt64 = 0;
    float m_Float = 0;
    double m_Double = 0;
    std::string m_Name;
    std::vector<TestItem> m_Items;
    std::vector<uint8_t> m_Bytes;
    TestReference m_Reference;
    std::map<std::string, TestReference> m_Map;
    std::vector<std::string> m_Strings;
    Vector3f m_LocalPosition;
    DECLARE_SERIALIZE(TestEverything)
};

template <class TransferFunction>
void TestEverything::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_SInt8);
    TRANSFER(m_UInt8);
    TRANSFER(m_Bool);
    // The three one-byte fields before this leave the position at 3 from the start, so the 16-bit
    // values need padding before them.
    transfer.Align();
    TRANSFER(m_SInt16);
    TRANSFER(m_UInt16);
    TRANSFER(m_SInt32);
    TRANSFER(m_UInt32);
    TRANSFER(m_SInt64);
    TRANSFER(m_Float);
    TRANSFER(m_Double);
    TRANSFER(m_Name);
    transfer.Align();
    TRANSFER(m_Items);
    TRANSFER(m_Bytes);
    transfer.Align();
    TRANSFER(m_Reference);
    TRANSFER(m_Map);
    TRANSFER(m_Strings);
    TRANSFER(m_LocalPosition);
}

inline TestEverything MakeSampleEverything()
{
    TestEverything e;
    e.m_SInt8 = -5;
    // 200 does not fit a signed byte, just as 54321 and 0xDEADBEEF below exceed the signed range
    // of their widths, so a read with the wrong sign shows up.
    e.m_UInt8 = 200;
    e.m_Bool = true;
    e.m_SInt16 = -1234;
    e.m_UInt16 = 54321;
    e.m_SInt32 = -100000;
    e.m_UInt32 = 0xDEADBEEF;
    // The low 32 bits of this value are all zero, so a transfer that kept only half of it would
    // give 0.
    e.m_SInt64 = -(int64_t(1) << 40);
    e.m_Float = 1.5f;
    e.m_Double = -2.25;
    e.m_Name = "hello";
    // Labels of 1 and 5 characters, like the 5-character name and the 5 bytes below, end off a
    // 4-byte boundary and give Align something to pad.
    e.m_Items = {{1, "a", {12}}, {2, "bcdef", {-14}}};
    e.m_Bytes = {1, 2, 3, 4, 5};
    e.m_Reference.instanceID = 42;
    e.m_Map = {{"one", {2}}, {"two", {4}}};
    e.m_Strings = {"x", "", "yz"};
    e.m_LocalPosition = {1.0f, 2.0f, 3.0f};
    return e;
}
