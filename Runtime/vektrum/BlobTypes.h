#pragma once
// The relocatable constant data of the vektrum core: vectors, transforms,
// self-relative pointers, counted arrays and fixed arrays, with their file
// forms. A blob's references are relative to their own address, so its
// bytes stay valid wherever they are placed; a blob member is never copied
// (a copied reference would point elsewhere).
//
// Sections: values; references and arrays; their transfers.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/vektrum/Memory.h"

namespace vektrum
{
// ---- Values -----------------------------------------------------------------------------------
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    float4() = default;
    float4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    bool operator==(const float4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("x", x);
        transfer.Transfer("y", y);
        transfer.Transfer("z", z);
        transfer.Transfer("w", w);
    }
};

// Identity: no translation, no rotation, unit scale.
struct xform
{
    float4 t = float4(0.0f, 0.0f, 0.0f, 0.0f);
    float4 q = float4(0.0f, 0.0f, 0.0f, 1.0f);
    float4 s = float4(1.0f, 1.0f, 1.0f, 1.0f);

    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("t", t);
        transfer.Transfer("q", q);
        transfer.Transfer("s", s);
    }
};

// ---- References and arrays ----------------------------------------------------------------------
// The allocator a transfer builds blob members in, set by the blob's owner.
template <class TransferFunction>
memory::Allocator* TransferAllocator(TransferFunction& transfer)
{
    return static_cast<memory::Allocator*>(transfer.GetUserData());
}

// The byte distance from itself to its target; 0 is null. A whole pointer
// wide: the blocks of one arena may lie further apart than 32 bits reach.
template <class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    T* Get() const
    {
        return m_Offset == 0 ? nullptr
                             : reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(this) + m_Offset);
    }
    void Set(T* target)
    {
        m_Offset = target == nullptr ? 0
                                     : reinterpret_cast<std::intptr_t>(target) - reinterpret_cast<std::intptr_t>(this);
    }
    bool IsNull() const { return m_Offset == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    static const char* GetTypeString() { return "OffsetPtr"; }
    // Reading or writing a null target first builds a default one in the
    // transfer's allocator; without one the stream is still read through.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsRemapping())
            return;
        else
        {
            if (IsNull() && !TransferFunction::IsBuildingTypeTree())
                if (memory::Allocator* allocator = TransferAllocator(transfer))
                    Set(memory::Construct<T>(*allocator));
            if (T* target = Get())
                transfer.Transfer("data", *target);
            else
            {
                T scratch;
                transfer.Transfer("data", scratch);
            }
        }
    }

private:
    std::intptr_t m_Offset = 0;
};

// A count and a reference to that many consecutive elements.
template <class T>
struct BlobArray
{
    std::uint32_t size = 0;
    OffsetPtr<T> data;

    T* begin() const { return data.Get(); }
    T* end() const { return data.Get() + (data.IsNull() ? 0 : size); }
    T& operator[](std::size_t i) const { return data.Get()[i]; }
    // A fresh block of count default elements; 0 or a failed allocation gives none.
    void Resize(memory::Allocator* allocator, std::size_t count)
    {
        T* elements = allocator != nullptr ? memory::ConstructArray<T>(*allocator, count) : nullptr;
        data.Set(elements);
        size = elements != nullptr ? static_cast<std::uint32_t>(count) : 0;
    }
};

// N elements in place.
template <class T, int N>
struct staticvector
{
    T m_Data[N];

    static constexpr int capacity() { return N; }
    T& operator[](int i) { return m_Data[i]; }
    const T& operator[](int i) const { return m_Data[i]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + N; }
};

// ---- Their transfers ---------------------------------------------------------------------------
// The stream form of a fixed array: a count and that many entries, of which
// a reader keeps at most the capacity.
template <class T>
struct StaticVectorStream
{
    std::vector<T> entries;

    std::size_t size() const { return entries.size(); }
    void clear() { entries.clear(); }
    T* data() { return entries.data(); }
    typename std::vector<T>::iterator begin() { return entries.begin(); }
    typename std::vector<T>::iterator end() { return entries.end(); }
    typename std::vector<T>::const_iterator begin() const { return entries.begin(); }
    typename std::vector<T>::const_iterator end() const { return entries.end(); }
};

// A counted array's stream form is an ordinary vector; a reader builds the
// elements in the transfer's allocator. The scratch copy keeps the stream
// checks (counts that cannot fit, resource images) those of every vector.
template <class T, class TransferFunction>
void TransferBlobArray(TransferFunction& transfer, const char* name, BlobArray<T>& array, uint32_t metaFlags = 0)
{
    if constexpr (TransferFunction::IsRemapping())
        return;
    else
    {
        std::vector<T> scratch;
        if constexpr (!TransferFunction::IsReading())
            scratch.assign(array.begin(), array.end());
        transfer.Transfer(name, scratch, metaFlags);
        if constexpr (TransferFunction::IsReading())
        {
            array.Resize(TransferAllocator(transfer), scratch.size());
            for (std::uint32_t i = 0; i < array.size; ++i)
                array[i] = scratch[i];
        }
    }
}

// A stored count above the capacity is a malformed file: the first N
// entries are kept and the rest read through.
template <class T, int N, class TransferFunction>
void TransferStaticVector(TransferFunction& transfer, const char* name, staticvector<T, N>& vector,
                          uint32_t metaFlags = 0)
{
    if constexpr (TransferFunction::IsRemapping())
        return;
    else
    {
        StaticVectorStream<T> stream;
        if constexpr (!TransferFunction::IsReading())
            stream.entries.assign(vector.begin(), vector.end());
        transfer.Transfer(name, stream, metaFlags);
        if constexpr (TransferFunction::IsReading())
        {
            const std::size_t kept = stream.entries.size() < std::size_t(N) ? stream.entries.size() : std::size_t(N);
            for (std::size_t i = 0; i < kept; ++i)
                vector[static_cast<int>(i)] = stream.entries[i];
        }
    }
}
} // namespace vektrum

template <class T>
struct ContainerTraits<vektrum::StaticVectorStream<T>>
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = true;
    typedef T ElementType;
    static const char* GetTypeString() { return "staticvector"; }
    static void Resize(vektrum::StaticVectorStream<T>& data, size_t count) { data.entries.resize(count); }
};
