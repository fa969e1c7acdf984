/*
 * Fills fields from a stream in the order the class routine visits them. A caller sets the range
 * with SetCacheReader, runs the object's transfer routine, then calls End for the position
 * reached. String lengths and inline array counts are checked against the bytes left before a
 * container is sized from them. An active resource image request changes the next array's layout
 * to a count and an offset, and is cleared once that array is handled. Everything reads through
 * one CachedBlockReader, so a skipped or extra read shifts every later field.
 */
#pragma once
// Transfer kind that fills each field from a block-cached stream.
//
// Sections: set-up; primitives; strings and arrays; references; typeless
// data; resource images.

#include <cstdint>
#include <string>
#include <type_traits>

#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

class StreamReadTransfer : public TransferBase<StreamReadTransfer>
{
public:
    // These answers are compile-time constants, so class routines can drop whole branches with if
    // constexpr, as the ColorRGBA8 transfer does when it assigns only on reading.
    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapping() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }

    // ---- Set-up ----
    explicit StreamReadTransfer(uint32_t flags = 0) : m_Flags(flags), m_UserData(0) {}

    // Must come before the first read; position and size give the range that later count checks
    // are measured against.
    void SetCacheReader(CacheReaderBase& cache, size_t position, size_t size) { m_Cache.InitRead(cache, position, size); }
    void SetResourceImageGroup(const ResourceImageGroup& group) { m_Cache.SetResourceImageGroup(group); }
    // Releases the block; the absolute position reached.
    size_t End() { return m_Cache.End(); }
    CachedBlockReader& GetCachedReader() { return m_Cache; }
    uint32_t GetFlags() const { return m_Flags; }

    // ---- Primitives ----
    template <class T>
    void Read(T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // A damaged byte must not become a bool that is neither value.
            uint8_t byte = 0;
            m_Cache.Read(&byte, 1);
            value = byte != 0;
        }
        else
            m_Cache.ReadValue(value);
    }
    void ReadDirect(void* destination, size_t size) { m_Cache.ReadDirect(destination, size); }

    template <class T>
    void TransferField(const char*, T& data, uint32_t = 0)
    {
        Read(data);
    }

    void Align() { m_Cache.Align(); }

    // ---- Strings and arrays ----
    void TransferString(const char*, std::string& data, uint32_t = 0)
    {
        int32_t length = 0;
        Read(length);
        // The check comes before the resize, so a damaged length yields an empty string rather
        // than a huge allocation. That path also leaves without aligning.
        if (!m_Cache.CheckCountFits(length, 1))
        {
            data.clear();
            return;
        }
        data.resize(static_cast<size_t>(length));
        // An empty string has no bytes to fetch, but it still reaches Align below like any other.
        if (length > 0)
            ReadDirect(&data[0], static_cast<size_t>(length));
        Align();
    }

    template <class Container>
    void TransferArray(const char*, Container& data, uint32_t = 0)
    {
        typedef typename ContainerTraits<Container>::ElementType Element;
        // Tested before the count is read, because an array in a resource image stores two
        // integers here and no elements.
        if (m_Cache.HasActiveResourceImageRequest())
        {
            TransferResourceImageArray(data);
            return;
        }
        int32_t count = 0;
        Read(count);
        // A damaged count must never size the container.
        if (!m_Cache.CheckCountFits(count, MinimumStreamSize<Element>()))
        {
            data.clear();
            return;
        }
        // Sequences can be sized once and filled in place; other containers must have their
        // elements built outside and inserted.
        if constexpr (ContainerTraits<Container>::kIsSequence)
        {
            ContainerTraits<Container>::Resize(data, static_cast<size_t>(count));
            if constexpr (IsPrimitiveField<Element>)
            {
                // Primitive elements are stored as they lie in memory, so one read fills them all:
                // 3 floats are a single 12-byte read.
                if (count > 0)
                    ReadDirect(data.data(), static_cast<size_t>(count) * sizeof(Element));
            }
            else
            {
                for (Element& element : data)
                    Transfer("data", element);
            }
        }
        else
        {
            data.clear();
            for (int32_t i = 0; i < count; ++i)
            {
                // A fresh element is made for each pass because it is moved into the container.
                // The end position is only a hint for ordered containers, and it is cheap when the
                // stream is already sorted.
                Element element{};
                Transfer("data", element);
                data.insert(data.end(), std::move(element));
            }
        }
    }

    // ---- References ----
    template <class Reference>
    void TransferPPtr(const char*, Reference& data, uint32_t = 0)
    {
        int32_t fileID = 0;
        int32_t pathID = 0;
        Read(fileID);
        Read(pathID);
        // Both integers are consumed in either mode, so a reference takes 8 bytes whatever the
        // flags. Without kReadWriteFromSerializedFile the first one is the instance ID itself:
        // (42, 0) gives 42. With the flag the pair is mapped to an instance ID, and a pathID of 0
        // means null whatever the fileID is.
        int32_t instanceID = fileID;
        if (m_Flags & kReadWriteFromSerializedFile)
            instanceID = pathID == 0 ? 0 : FileIDToInstanceID(fileID, pathID);
        SetReferenceInstanceID(data, instanceID);
    }

    template <class T>
    void TransferStruct(const char*, T& data, uint32_t = 0)
    {
        StructTransfer<T>::Transfer(data, *this);
    }

    // ---- Typeless data ----
    // A count that cannot fit in the rest of the range reads as 0.
    void TransferTypeless(const char*, int32_t& byteCount, uint32_t = 0)
    {
        Read(byteCount);
        if (!m_Cache.CheckCountFits(byteCount, 1))
            byteCount = 0;
    }
    // No destination skips the bytes.
    void TransferTypelessData(int32_t byteCount, void* destination)
    {
        // Nothing was stored for a count of 0, so there is nothing to read, skip or align. This
        // test also keeps a negative count from turning into a huge size_t.
        if (byteCount <= 0)
            return;
        if (destination != nullptr)
            ReadDirect(destination, static_cast<size_t>(byteCount));
        else
            m_Cache.Skip(static_cast<size_t>(byteCount));
        Align();
    }

    // ---- Resource images ----
    // The next array's data lies in slot `slot` of the file's image group.
    void SetActiveResourceImage(int slot) { m_Cache.SetActiveResourceImage(slot); }
    // Reads where a streamed array lies instead of its data.
    void RecordStreamedResource(uint32_t& offset, uint32_t& count, std::string& path);

private:
    template <class Container>
    void TransferResourceImageArray(Container& data)
    {
        typedef typename ContainerTraits<Container>::ElementType Element;
        int32_t count = 0;
        int32_t offset = 0;
        Read(count);
        Read(offset);
        if constexpr (ResourceImageArrayTraits<Container>::kCanPointIntoImage)
        {
            // The product is formed in 64 bits: 1073741824 elements of 4 bytes give 4294967296,
            // where 32-bit arithmetic would wrap to 0. The array is pointed at the image's memory
            // instead of being copied, and it is left unchanged when no bytes come back.
            void* bytes = m_Cache.ReadFromResourceImage(offset, static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(Element)));
            if (bytes != nullptr)
                ResourceImageArrayTraits<Container>::PointInto(data, static_cast<Element*>(bytes), static_cast<size_t>(count));
        }
        else
        {
            (void)data;
            // This container type cannot refer to image memory, so its contents stay as they were;
            // the count and offset have still been consumed.
            if (m_Cache.GetActiveResourceImage() == nullptr)
                m_Cache.ReadFromResourceImage(0, 0);
        }
        // The request covers one array only. Left active, it would make the next inline array be
        // read as a count and offset.
        m_Cache.ClearActiveResourceImage();
    }

    CachedBlockReader m_Cache;
    uint32_t m_Flags;
    int32_t m_UserData;
};
