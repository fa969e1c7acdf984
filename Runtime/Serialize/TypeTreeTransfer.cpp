/*
 * Builds a tree of type nodes from the fields of an object. BeginField opens a node and makes it
 * active, nested calls hang children under it, and EndField closes it and adds its size to its
 * father. The father pointers act as the stack, so begin and end calls must pair up. A size of -1
 * marks a length that varies, and it spreads to the enclosing nodes.
 */
#include "Runtime/Serialize/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, uint32_t flags, void* objectPtr, int objectSize)
    : m_TypeTree(&root), m_ActiveFather(nullptr), m_Flags(flags), m_ObjectPtr(static_cast<char*>(objectPtr)),
      m_ObjectSize(objectSize), m_Index(0), m_SimulatedByteOffset(0), m_DidErrorAlignment(false),
      m_TypelessDataPending(false), m_Reserved(0)
{
}

void TypeTreeTransfer::BeginField(const char* name, const std::string& typeName, void* dataPtr, uint32_t metaFlags)
{
    TypeTree* node;
    if (m_ActiveFather == nullptr)
    {
        node = m_TypeTree;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    else
    {
        m_ActiveFather->m_Children.emplace_back();
        node = &m_ActiveFather->m_Children.back();
        node->m_Father = m_ActiveFather;
        // The child inherits its father's flags except the one that records an aligned child;
        // kept, it would mark this field because of an earlier sibling.
        node->m_MetaFlag = (m_ActiveFather->m_MetaFlag | metaFlags) & ~static_cast<uint32_t>(kAnyChildUsesAlignBytesMetaFlag);
    }
    node->m_Type = typeName;
    node->m_Name = name;
    node->m_ByteSize = 0;

    // A skipped node uses up no number: after indices 0 and 1 it gets -1 and the next field gets
    // 2.
    if ((node->m_MetaFlag & kNoIndexMetaFlag) && (m_Flags & kSkipIndexOfMarkedFields))
        node->m_Index = -1;
    else
        node->m_Index = m_Index++;

    m_ActiveFather = node;
    char* data = static_cast<char*>(dataPtr);
    // Locals, such as the array size in TransferString, lie outside the object, so no offset is
    // set for them.
    if (m_ObjectPtr != nullptr && data >= m_ObjectPtr && data < m_ObjectPtr + m_ObjectSize)
        node->m_ByteOffset = static_cast<int32_t>(data - m_ObjectPtr);
    node->m_DirectPtr = dataPtr;
}

void TypeTreeTransfer::EndField()
{
    TypeTree* child = m_ActiveFather;
    m_ActiveFather = child->m_Father;
    if (m_ActiveFather == nullptr)
        return;
    // Tested before adding, because -1 plus a 4-byte field would pass for a size of 3.
    if (m_ActiveFather->m_ByteSize == -1 || child->m_ByteSize == -1)
        m_ActiveFather->m_ByteSize = -1;
    else
        m_ActiveFather->m_ByteSize += child->m_ByteSize;
    if (child->m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag)
        m_ActiveFather->m_MetaFlag |= kAnyChildUsesAlignBytesMetaFlag;
}

void TypeTreeTransfer::BeginArrayField(const char* name, const char* typeName, void* sizePtr, uint32_t metaFlags)
{
    BeginField(name, typeName, nullptr, metaFlags);
    m_ActiveFather->m_IsArray = 1;
    BeginField("size", "SInt32", sizePtr, 0);
    SetByteSize(4);
    EndField();
}

void TypeTreeTransfer::EndArrayField()
{
    // Replaces the sum of the size field and one sample element, and must come before EndField so
    // that the father turns -1 too.
    m_ActiveFather->m_ByteSize = -1;
    EndField();
}

void TypeTreeTransfer::Align()
{
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    m_SimulatedByteOffset = (m_SimulatedByteOffset + 3) & ~3;
    if (m_ActiveFather == nullptr || m_ActiveFather->m_Children.empty())
        return;
    m_ActiveFather->m_Children.back().m_MetaFlag |= kAlignBytesMetaFlag;
    m_ActiveFather->m_MetaFlag |= kAnyChildUsesAlignBytesMetaFlag;
}

void TypeTreeTransfer::TransferString(const char* name, std::string& data, uint32_t metaFlags)
{
    BeginField(name, "string", &data, metaFlags);
    int32_t size = 0;
    BeginArrayField("Array", "Array", &size, kPlainDataMetaFlag);
    char element = 0;
    TransferField("data", element);
    EndArrayField();
    // The string aligns after its bytes.
    Align();
    EndField();
}

void TypeTreeTransfer::TransferTypeless(const char* name, int32_t& byteCount, uint32_t metaFlags)
{
    BeginField(name, "TypelessData", nullptr, metaFlags);
    m_ActiveFather->m_IsArray = 1;
    BeginField("size", "SInt32", &byteCount, 0);
    SetByteSize(4);
    EndField();
    uint8_t element = 0;
    TransferField("data", element);
    m_ActiveFather->m_ByteSize = -1;
    EndField();
    // The node is already closed, so the align flag lands on it; TransferString aligns before
    // closing and so marks its inner array instead.
    Align();
    m_TypelessDataPending = true;
}
