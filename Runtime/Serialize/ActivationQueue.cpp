#include "Runtime/Serialize/ActivationQueue.h"

#include <new>

#include "Runtime/BaseClasses/InstanceIDMap.h"

ActivationQueue::ActivationQueue()
    : m_Pool(false, "Remapper pool", sizeof(Node), kPoolBubbleSize), m_Head(nullptr), m_Tail(nullptr), m_Size(0)
{
    // Instance IDs are even: the map's reserved keys never collide with one.
    m_Index.set_empty_key(kInstanceIDMapEmptyKey);
    m_Index.set_deleted_key(kInstanceIDMapDeletedKey);
    // Emptied and refilled by every load: keep the table instead of shrinking it.
    m_Index.min_load_factor(0.0f);
}

ActivationQueue::~ActivationQueue()
{
    Clear();
}

ActivationEntry& ActivationQueue::Append(int32_t instanceID)
{
    Node* node = new (m_Pool.Allocate()) Node{m_Tail, nullptr, ActivationEntry{instanceID, 0, nullptr, false}};
    if (m_Tail != nullptr)
        m_Tail->next = node;
    else
        m_Head = node;
    m_Tail = node;
    ++m_Size;
    m_Index[instanceID] = node;
    return node->entry;
}

ActivationEntry* ActivationQueue::Find(int32_t instanceID)
{
    const Index::iterator found = m_Index.find(instanceID);
    return found != m_Index.end() ? &found->second->entry : nullptr;
}

void ActivationQueue::Remove(ActivationEntry& entry)
{
    Node* node = reinterpret_cast<Node*>(reinterpret_cast<char*>(&entry) - offsetof(Node, entry));
    (node->previous ? node->previous->next : m_Head) = node->next;
    (node->next ? node->next->previous : m_Tail) = node->previous;
    --m_Size;
    const Index::iterator found = m_Index.find(entry.instanceID);
    if (found != m_Index.end() && found->second == node)
        m_Index.erase(found);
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
    m_Index.clear_no_resize();
}
