#pragma once
// ActivationQueue: the objects read on the loading thread, first in first
// out, waiting for the main thread to register and awake them. Nodes come from
// a fixed-size pool; an index by instance ID answers "is it queued?" in
// amortized constant time, so a file whose objects refer to each other loads
// in linear time. The index takes in the entries appended since it was last
// asked only when it is asked again: a whole file read and integrated with
// nobody asking in between, the common load, never builds it. Not locked: the
// persistent manager guards it with its activation mutex (lookups change the
// index too).
//
// Sections: the entry; the queue.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Serialize/ActivationIndex.h"

class Object;

// ---- The entry -------------------------------------------------------------------
struct ActivationEntry
{
    int32_t instanceID;
    // The object's class, set with the object on the loading thread, so that
    // integration sorts the objects into their lists without touching each
    // (it fills what would be padding).
    int32_t classID;
    // Null until the reader made the object; null for good when it made none.
    Object* object;
    // The read and the object's threaded awake are done. The loading thread
    // raises it without the activation mutex, as its last touch of the entry:
    // the release store publishes the object, and a reader that sees it set
    // (acquire) sees the object whole.
    std::atomic<bool> completed;
};

// ---- The queue -------------------------------------------------------------------
class ActivationQueue
{
public:
    struct Node
    {
        Node* previous;
        Node* next;
        ActivationEntry entry;
    };
    static constexpr size_t kPoolBubbleSize = 16384;

    // The bubble size is the pool's; a test gives one too small for a node
    // to see the queue refuse entries.
    explicit ActivationQueue(size_t poolBubbleSize = kPoolBubbleSize);
    ~ActivationQueue();
    ActivationQueue(const ActivationQueue&) = delete;
    ActivationQueue& operator=(const ActivationQueue&) = delete;

    // The new entry {instanceID, null, false}, at the back. Its address stays
    // valid until the entry is removed. An instance ID is queued at most once:
    // callers check Find first. Null, with the queue unchanged, when the pool
    // has no node left (it has reported the failure).
    ActivationEntry* Append(int32_t instanceID);
    ActivationEntry* Find(int32_t instanceID);
    bool Contains(int32_t instanceID) { return Find(instanceID) != nullptr; }
    // Null when empty.
    ActivationEntry* Front() { return m_Head ? &m_Head->entry : nullptr; }
    // The node goes back to the pool; the entry must be queued.
    void Remove(ActivationEntry& entry);
    // Front to back. The objects a few entries ahead are fetched into the
    // cache while the function runs: a level's objects are far more than the
    // cache holds, and each entry's object is touched once.
    template <class Function>
    void ForEach(Function function)
    {
        WalkNodes<true>([&](Node& node) { function(node.entry); });
    }
    // ForEach, then Clear, in one pass over the nodes; the objects are not
    // fetched ahead, as the entry holds what taking them needs.
    template <class Function>
    void TakeAll(Function function)
    {
        // A node goes back once the walk has left it.
        Node* done = nullptr;
        WalkNodes<false>([&](Node& node) {
            m_Pool.Deallocate(done);
            function(node.entry);
            done = &node;
        });
        m_Pool.Deallocate(done);
        ForgetNodes();
    }
    // Every node goes back to the pool.
    void Clear();

    bool IsEmpty() const { return m_Head == nullptr; }
    size_t Size() const { return m_Size; }
    const MemoryPool& GetPool() const { return m_Pool; }

private:
    static constexpr int kFetchAhead = 8;
    // Empties the list and the index; the nodes are already back in the pool.
    void ForgetNodes();
    // Puts the entries appended since the last lookup into the index, which
    // first makes room for the whole queue. Where the index cannot grow (no
    // memory) the rest stay out, and lookups search them one by one.
    void IndexAppendedNodes();
    template <bool kFetchObjects, class Visit>
    void WalkNodes(Visit visit)
    {
        Node* ahead = m_Head;
        for (int i = 0; kFetchObjects && i < kFetchAhead && ahead != nullptr; ++i)
            ahead = ahead->next;
        for (Node* node = m_Head; node != nullptr;)
        {
            if (kFetchObjects && ahead != nullptr)
            {
                __builtin_prefetch(ahead->entry.object);
                ahead = ahead->next;
            }
            visit(*node);
            node = node->next;
        }
    }

    MemoryPool m_Pool;
    Node* m_Head;
    Node* m_Tail;
    size_t m_Size;
    ActivationIndex<Node> m_Index;
    // The first node the index does not hold; every later node is out too.
    Node* m_FirstUnindexed;
};
