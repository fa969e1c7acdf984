/*
 * Walks a value through the dispatch in TransferBase, where plain fields, strings and typeless
 * data end in empty methods and only references do work. TransferStruct and TransferArray recurse
 * until TransferPPtr is reached. All three bracket their work with PushMetaFlag and PopMetaFlag
 * when given flags, so a reference also sees what its enclosing fields asked for. The functor is
 * held by pointer and must stay alive during the transfer.
 */
#pragma once
// Transfer kind that visits only object references: each is shown to a
// GenerateIDFunctor with the union of the meta flags around it and, with
// write-back, replaced by the answer.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

class ReferenceRemapTransfer : public TransferBase<ReferenceRemapTransfer>
{
public:
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapping() { return true; }
    static constexpr bool IsBuildingTypeTree() { return false; }

    ReferenceRemapTransfer(GenerateIDFunctor& functor, uint32_t flags, bool writeBack);

    uint32_t GetFlags() const { return m_Flags; }
    bool IsWritingBack() const { return m_WriteBack; }
    uint32_t GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }

    // An entry already includes the flags current when it was pushed, so a pop needs no
    // recomputation: with 1 current, pushing 4 stores 5, and the pop brings back 1.
    void PushMetaFlag(uint32_t flags)
    {
        m_MetaFlags.push_back(m_CurrentMetaFlags | flags);
        m_CurrentMetaFlags = m_MetaFlags.back();
    }
    void PopMetaFlag()
    {
        // The new top is read right after the pop, so the stack needs a bottom entry that no
        // PushMetaFlag call added.
        m_MetaFlags.pop_back();
        m_CurrentMetaFlags = m_MetaFlags.back();
    }

    template <class T>
    void TransferField(const char*, T&, uint32_t = 0)
    {
    }
    void TransferString(const char*, std::string&, uint32_t = 0) {}
    void Align() {}
    void TransferTypeless(const char*, int32_t&, uint32_t = 0) {}
    void TransferTypelessData(int32_t, void*) {}

    template <class Reference>
    void TransferPPtr(const char*, Reference& data, uint32_t metaFlags = 0)
    {
        if (metaFlags != 0)
            PushMetaFlag(metaFlags);
        // Asked even without write-back, so the functor can be used just to see the references.
        // The flags are read after the push and so include this field's own.
        const int32_t newID = m_Functor->GenerateInstanceID(data.GetInstanceID(), m_CurrentMetaFlags);
        if (m_WriteBack)
            SetReferenceInstanceID(data, newID);
        if (metaFlags != 0)
            PopMetaFlag();
    }

    template <class Container>
    void TransferArray(const char*, Container& data, uint32_t metaFlags = 0)
    {
        typedef typename ContainerTraits<Container>::ElementType Element;
        // Arrays of numbers or strings compile to nothing here, whatever their length.
        if constexpr (MayHoldReferences<Element>())
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            if constexpr (ContainerTraits<Container>::kIsSequence)
            {
                for (Element& element : data)
                    Transfer("data", element);
            }
            else
                TransferAssociative(data);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    template <class T>
    void TransferStruct(const char*, T& data, uint32_t metaFlags = 0)
    {
        if (metaFlags != 0)
            PushMetaFlag(metaFlags);
        StructTransfer<T>::Transfer(data, *this);
        if (metaFlags != 0)
            PopMetaFlag();
    }

private:
    // Keys are const inside the container; a rewritten key may move, so the
    // container is rebuilt from remapped copies.
    template <class Container>
    void TransferAssociative(Container& data)
    {
        typedef typename ContainerTraits<Container>::ElementType Element;
        std::vector<Element> elements(data.begin(), data.end());
        for (Element& element : elements)
            Transfer("data", element);
        if (m_WriteBack)
        {
            // If two keys were remapped to the same ID, a map or set keeps the first and drops the
            // later one. The end() position is only a hint; elements still land in sorted order.
            data.clear();
            for (Element& element : elements)
                data.insert(data.end(), std::move(element));
        }
    }

    GenerateIDFunctor* m_Functor;
    std::vector<uint32_t, STLAllocator<uint32_t, kMemSerializationTemp>> m_MetaFlags;
    uint32_t m_CurrentMetaFlags;
    uint32_t m_Flags;
    bool m_WriteBack;
    int32_t m_Reserved;
};
