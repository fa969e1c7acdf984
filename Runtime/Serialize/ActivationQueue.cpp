#include "Runtime/Serialize/ActivationQueue.h"

#include <new>

ActivationQueue::ActivationQueue(size_t poolBubbleSize)
    : m_Pool(false, "Remapper pool", sizeof(Node), poolBubbleSize), m_Head(nullptr), m_Tail(nullptr), m_Size(0)
{
}

ActivationQueue::~ActivationQueue()
{
    Clear();
}

ActivationEntry* ActivationQueue::Append(int32_t instanceID)
{
    void* block = m_Pool.Allocate();
    if (block == nullptr)
        return nullptr;
    Node* node = new (block) Node{m_Tail, nullptr, ActivationEntry{instanceID, 0, nullptr, false}};
    // An entry the index cannot find would be read again and never be
    // integrated: without room in the index the entry is refused too.
    if (!m_Index.Set(instanceID, node))
    {
        m_Pool.Deallocate(block);
        return nullptr;
    }
    if (m_Tail != nullptr)
        m_Tail->next = node;
    else
        m_Head = node;
    m_Tail = node;
    ++m_Size;
    return &node->entry;
}

ActivationEntry* ActivationQueue::Find(int32_t instanceID)
{
    Node* found = m_Index.Find(instanceID);
    return found != nullptr ? &found->entry : nullptr;
}

void ActivationQueue::Remove(ActivationEntry& entry)
{
    Node* node = reinterpret_cast<Node*>(reinterpret_cast<char*>(&entry) - offsetof(Node, entry));
    (node->previous ? node->previous->next : m_Head) = node->next;
    (node->next ? node->next->previous : m_Tail) = node->previous;
    --m_Size;
    m_Index.EraseIfMapsTo(entry.instanceID, node);
    m_Pool.Deallocate(node);
}

void ActivationQueue::Clear()
{
    Node* node = m_Head;
    while (node != nullptr)
    {
        Node* next = node->next;
        m_Pool.Deallocate(node);
        node = next;
    }
    ForgetNodes();
}

void ActivationQueue::ForgetNodes()
{
    m_Head = nullptr;
    m_Tail = nullptr;
    m_Size = 0;
    m_Index.Clear();
}
