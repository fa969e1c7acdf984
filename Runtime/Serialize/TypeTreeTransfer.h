#pragma once
// Transfer kind that adds one TypeTree node per field: name, type name, stream
// byte size, index, flags and the field's offset inside the object.
//
// Sections: set-up; node operations; fields.

#include <cstdint>
#include <string>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

class TypeTreeTransfer : public TransferBase<TypeTreeTransfer>
{
public:
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapping() { return false; }
    static constexpr bool IsBuildingTypeTree() { return true; }

    // ---- Set-up ----
    // objectPtr and objectSize give the offsets of fields that lie inside the object.
    TypeTreeTransfer(TypeTree& root, uint32_t flags, void* objectPtr, int objectSize);

    uint32_t GetFlags() const { return m_Flags; }

    // ---- Node operations ----
    void BeginField(const char* name, const std::string& typeName, void* dataPtr, uint32_t metaFlags);
    void EndField();
    void BeginArrayField(const char* name, const char* typeName, void* sizePtr, uint32_t metaFlags);
    void EndArrayField();
    void SetVersion(int version) { m_ActiveFather->m_Version = version; }
    void AddMetaFlag(uint32_t flags) { m_ActiveFather->m_MetaFlag |= flags; }
    void Align();
    TypeTree* GetActiveNode() const { return m_ActiveFather; }

    // The root node "Base" of a value, typed by its class or type name.
    template <class T>
    void TransferRoot(T& value, const char* typeName)
    {
        BeginField("Base", typeName, &value, 0);
        StructTransfer<T>::Transfer(value, *this);
        EndField();
    }

    // ---- Fields ----
    template <class T>
    void TransferField(const char* name, T& data, uint32_t metaFlags = 0)
    {
        BeginField(name, PrimitiveTypeName<T>::Get(), &data, metaFlags);
        SetByteSize(sizeof(T));
        EndField();
    }

    // A primitive recorded under a type name of its own (see TransferNamedType.h).
    template <class T>
    void TransferFieldAs(const char* name, const char* typeName, T& data, uint32_t metaFlags = 0)
    {
        BeginField(name, typeName, &data, metaFlags);
        SetByteSize(sizeof(T));
        EndField();
    }

    void TransferString(const char* name, std::string& data, uint32_t metaFlags = 0);

    template <class Container>
    void TransferArray(const char* name, Container& data, uint32_t metaFlags = 0)
    {
        typedef typename ContainerTraits<Container>::ElementType Element;
        BeginField(name, ContainerTraits<Container>::GetTypeString(), &data, metaFlags);
        int32_t size = 0;
        BeginArrayField("Array", "Array", &size, 0);
        // One element describes them all.
        Element element{};
        Transfer("data", element);
        EndArrayField();
        EndField();
    }

    template <class Reference>
    void TransferPPtr(const char* name, Reference& data, uint32_t metaFlags = 0)
    {
        BeginField(name, ReferenceTypeName<Reference>::Get(), &data, metaFlags);
        int32_t fileID = 0;
        int32_t pathID = 0;
        TransferField("m_FileID", fileID, 1);
        TransferField("m_PathID", pathID, 1);
        EndField();
    }

    template <class T>
    void TransferStruct(const char* name, T& data, uint32_t metaFlags = 0)
    {
        BeginField(name, StructTransfer<T>::GetTypeString(), &data, metaFlags);
        StructTransfer<T>::Transfer(data, *this);
        EndField();
    }

    void TransferTypeless(const char* name, int32_t& byteCount, uint32_t metaFlags = 0);
    void TransferTypelessData(int32_t, void*) { m_TypelessDataPending = false; }

private:
    void SetByteSize(int size)
    {
        m_ActiveFather->m_ByteSize = size;
        m_SimulatedByteOffset += size;
    }

    TypeTree* m_TypeTree;
    TypeTree* m_ActiveFather;
    uint32_t m_Flags;
    char* m_ObjectPtr;
    int m_ObjectSize;
    int32_t m_Index;
    int32_t m_SimulatedByteOffset;
    bool m_DidErrorAlignment;
    bool m_TypelessDataPending;
    int32_t m_Reserved;
};
