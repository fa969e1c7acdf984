/*
 * Keeps pool-allocated nodes in a doubly linked list and finds them by instance ID through an
 * index that is filled late. Append only links a node; Find first moves the waiting nodes into the
 * index, then looks there. m_FirstUnindexed divides the list into an indexed front and an
 * unindexed tail.
 */
#include "Runtime/Serialize/ActivationQueue.h"

#include <new>

ActivationQueue::ActivationQueue(size_t poolBubbleSize)
    : m_Pool(false, "Remapper pool", sizeof(Node), poolBubbleSize), m_Head(nullptr), m_Tail(nullptr), m_Size(0),
      m_FirstUnindexed(nullptr)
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
    if (m_Tail != nullptr)
        m_Tail->next = node;
    else
        m_Head = node;
    m_Tail = node;
    // Set only when the index had caught up; otherwise an earlier node is already waiting and must
    // stay the first.
    if (m_FirstUnindexed == nullptr)
        m_FirstUnindexed = node;
    ++m_Size;
    return &node->entry;
}

void ActivationQueue::IndexAppendedNodes()
{
    if (m_FirstUnindexed == nullptr || !m_Index.Reserve(m_Size))
        return;
    for (; m_FirstUnindexed != nullptr; m_FirstUnindexed = m_FirstUnindexed->next)
    {
        // On failure the cursor stays on this node, so Find's walk starts here and the next lookup
        // tries again.
        if (!m_Index.Set(m_FirstUnindexed->entry.instanceID, m_FirstUnindexed))
            return;
    }
}

ActivationEntry* ActivationQueue::Find(int32_t instanceID)
{
    IndexAppendedNodes();
    if (Node* found = m_Index.Find(instanceID))
        return &found->entry;
    // Entries the index had no room for: an entry not found would be read
    // again and never be integrated.
    for (Node* node = m_FirstUnindexed; node != nullptr; node = node->next)
    {
        if (node->entry.instanceID == instanceID)
            return &node->entry;
    }
    return nullptr;
}

void ActivationQueue::Remove(ActivationEntry& entry)
{
    Node* node = reinterpret_cast<Node*>(reinterpret_cast<char*>(&entry) - offsetof(Node, entry));
    // The cursor must step past the node before its memory returns to the pool.
    if (node == m_FirstUnindexed)
        m_FirstUnindexed = node->next;
    (node->previous ? node->previous->next : m_Head) = node->next;
    (node->next ? node->next->previous : m_Tail) = node->previous;
    --m_Size;
    // Must precede Deallocate, since the ID is read from the node itself.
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
    m_FirstUnindexed = nullptr;
}
