#pragma once
// One node of a type tree: a field's name, type name, stream byte size and
// flags, with its children in transfer order. Built only from live objects.

#include <cstdint>
#include <list>
#include <string>

#include "Runtime/Allocator/STLAllocator.h"

class TypeTree
{
public:
    typedef std::list<TypeTree, STLAllocator<TypeTree, kMemTypeTree>> TypeTreeList;

    TypeTree();
    // Deep copy; the copy's children point at it as their parent.
    TypeTree(const TypeTree& other);
    // Deep copy that keeps this node's byte offset and data pointer.
    TypeTree& operator=(const TypeTree& other);

    // Byte size, names, version, the align flag and the children in order;
    // indexes, offsets and the other flags do not count.
    static bool IsEqual(const TypeTree& a, const TypeTree& b);
    // The node reached by a '.'-separated path of field names below root, or null.
    static const TypeTree* FindByPath(const TypeTree& root, const std::string& path);

    TypeTreeList m_Children;
    TypeTree* m_Father;
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize;
    int32_t m_Index;
    int32_t m_IsArray;
    int32_t m_Version;
    uint32_t m_MetaFlag;
    int32_t m_ByteOffset;
    void* m_DirectPtr;

private:
    void CopyContentsFrom(const TypeTree& other);
};
