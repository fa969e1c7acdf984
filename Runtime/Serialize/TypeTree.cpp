/*
 * Copies, compares and searches trees of field descriptions. Each node owns its children by value
 * in a list and holds a plain pointer to its parent, so every copy has to set those parent
 * pointers anew. Comparison and path lookup only read the tree.
 */
#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Serialize/TransferFlags.h"

TypeTree::TypeTree()
    : m_Father(nullptr), m_ByteSize(-1), m_Index(-1), m_IsArray(0), m_Version(1), m_MetaFlag(0), m_ByteOffset(-1),
      m_DirectPtr(nullptr)
{
}

// Unlike assignment, construction takes over the byte offset and data pointer. The parent stays
// null until the owner of the new node sets it.
TypeTree::TypeTree(const TypeTree& other)
    : m_Father(nullptr), m_ByteSize(-1), m_Index(-1), m_IsArray(0), m_Version(1), m_MetaFlag(0),
      m_ByteOffset(other.m_ByteOffset), m_DirectPtr(other.m_DirectPtr)
{
    CopyContentsFrom(other);
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this != &other)
        CopyContentsFrom(other);
    return *this;
}

void TypeTree::CopyContentsFrom(const TypeTree& other)
{
    // Copy the children first: `other` may be one of our own descendants.
    TypeTreeList children(other.m_Children);
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlag = other.m_MetaFlag;
    // The old children move into the local list and are destroyed on return, after the last read
    // from `other`, which may be one of them.
    m_Children.swap(children);
    // Only direct children need this; deeper levels were linked when the list copy ran each
    // child's copy constructor.
    for (TypeTree& child : m_Children)
        child.m_Father = this;
}

bool TypeTree::IsEqual(const TypeTree& a, const TypeTree& b)
{
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type || a.m_Version != b.m_Version ||
        (a.m_MetaFlag & kAlignBytesMetaFlag) != (b.m_MetaFlag & kAlignBytesMetaFlag) ||
        a.m_Children.size() != b.m_Children.size())
        return false;
    // The child counts were found equal above, so one end test serves both iterators.
    auto ia = a.m_Children.begin();
    for (auto ib = b.m_Children.begin(); ib != b.m_Children.end(); ++ia, ++ib)
    {
        if (!IsEqual(*ia, *ib))
            return false;
    }
    return true;
}

const TypeTree* TypeTree::FindByPath(const TypeTree& root, const std::string& path)
{
    const TypeTree* node = &root;
    size_t start = 0;
    while (true)
    {
        const size_t dot = path.find('.', start);
        // For "m_Center.x" the first pass compares 8 characters from 0, then start becomes 9 and
        // the last pass compares "x". Among siblings with the same name the first one wins.
        const size_t length = (dot == std::string::npos ? path.size() : dot) - start;
        const TypeTree* next = nullptr;
        for (const TypeTree& child : node->m_Children)
        {
            if (child.m_Name.size() == length && child.m_Name.compare(0, length, path, start, length) == 0)
            {
                next = &child;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        node = next;
        if (dot == std::string::npos)
            return node;
        start = dot + 1;
    }
}
