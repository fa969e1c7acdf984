/*
 * Appends fields in the byte layout that StreamReadTransfer reads back, so a change to the order
 * or width of a write here needs the same change there. SetCacheWriter must come first and
 * CompleteWriting last, since its result tells whether the writing succeeded. Variable-length data
 * is preceded by a 32-bit count, and strings and typeless data are followed by alignment.
 */
#pragma once
// Transfer kind that appends each field's bytes to a block-cached stream.

#include <cstdint>
#include <string>

#include "Runtime/Serialize/CachedBlockWriter.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

class StreamWriteTransfer : public TransferBase<StreamWriteTransfer>
{
public:
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    static constexpr bool IsRemapping() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }

    // The three words are passed through; every creator gives 0, -2 and 0.
    explicit StreamWriteTransfer(uint32_t flags = 0, int32_t word0 = 0, int32_t word1 = -2, int32_t word2 = 0)
        : m_Flags(flags), m_PassThroughWords{word0, word1, word2}
    {
    }

    void SetCacheWriter(CacheWriterBase& cache) { m_Cache.InitWrite(cache); }
    bool CompleteWriting() { return m_Cache.CompleteWriting(); }
    CachedBlockWriter& GetCachedWriter() { return m_Cache; }
    uint32_t GetFlags() const { return m_Flags; }
    // No range check is made: index must be 0, 1 or 2.
    int32_t GetPassThroughWord(int index) const { return m_PassThroughWords[index]; }

    template <class T>
    void Write(const T& value)
    {
        // Copies the value's in-memory bytes, so T must be a plain type without pointers or
        // padding that matters.
        m_Cache.Write(&value, sizeof(T));
    }

    template <class T>
    void TransferField(const char*, T& data, uint32_t = 0)
    {
        Write(data);
    }

    void Align() { m_Cache.Align(); }

    void TransferString(const char*, std::string& data, uint32_t = 0)
    {
        // The length is a signed 32-bit integer to match the reader. For "abc" the stream gets the
        // number 3, the three characters without a terminator, then alignment.
        const int32_t length = static_cast<int32_t>(data.size());
        Write(length);
        m_Cache.WriteBulk(data.data(), data.size());
        Align();
    }

    template <class Container>
    void TransferArray(const char*, Container& data, uint32_t = 0)
    {
        typedef typename ContainerTraits<Container>::ElementType Element;
        const int32_t count = static_cast<int32_t>(data.size());
        Write(count);
        // Contiguous primitives go out as one block; the reader takes the same branch on the same
        // traits, so both sides agree on the layout.
        if constexpr (ContainerTraits<Container>::kIsSequence && IsPrimitiveField<Element>)
            m_Cache.WriteBulk(data.data(), data.size() * sizeof(Element));
        else if constexpr (ContainerTraits<Container>::kIsSequence)
        {
            for (Element& element : data)
                Transfer("data", element);
        }
        else
        {
            // Keys are const inside the container: write a copy.
            for (const auto& element : data)
            {
                Element copy(element);
                Transfer("data", copy);
            }
        }
    }

    template <class Reference>
    void TransferPPtr(const char*, Reference& data, uint32_t = 0)
    {
        // Without kReadWriteFromSerializedFile the raw instance ID travels in the fileID slot: ID
        // 42 is written as (42, 0).
        int32_t fileID = data.GetInstanceID();
        int32_t pathID = 0;
        if (m_Flags & kReadWriteFromSerializedFile)
        {
            const int32_t instanceID = fileID;
            // The slot must be reset before the lookup, or a null or unmapped reference could
            // carry a raw instance ID as its file ID. Null is written as (0, 0).
            fileID = 0;
            if (instanceID != 0)
                InstanceIDToLocalIdentifier(instanceID, fileID, pathID);
        }
        Write(fileID);
        Write(pathID);
    }

    template <class T>
    void TransferStruct(const char*, T& data, uint32_t = 0)
    {
        StructTransfer<T>::Transfer(data, *this);
    }

    // Writes only the count; the bytes follow through a separate TransferTypelessData call with
    // the same count.
    void TransferTypeless(const char*, int32_t& byteCount, uint32_t = 0) { Write(byteCount); }
    void TransferTypelessData(int32_t byteCount, const void* data)
    {
        m_Cache.WriteBulk(data, static_cast<size_t>(byteCount));
        Align();
    }

private:
    CachedBlockWriter m_Cache;
    uint32_t m_Flags;
    int32_t m_PassThroughWords[3];
};
