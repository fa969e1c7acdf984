#pragma once
// The intrusive, circular, doubly linked list of the engine's membership lists.
// Each member embeds its ListNode, so joining and leaving never allocates and a
// member leaves in constant time without knowing which list holds it. A list is
// one ListNode used as sentinel (its head); an empty head links to itself, and a
// node in no list has both links null.
//
// Sections: ListNode; List; safe walk.

#include <cstddef>
#include <utility>

// ---- ListNode -------------------------------------------------------------------
template <class T>
class ListNode
{
public:
    explicit ListNode(T* data = nullptr) : m_Data(data) {}
    // A member that dies leaves its list rather than leaving a dangling link.
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    T* GetData() const { return m_Data; }
    void SetData(T* data) { m_Data = data; }
    ListNode* GetPrev() const { return m_Prev; }
    ListNode* GetNext() const { return m_Next; }

    // -- Operations on a head ------------------------------------------------------
    static void InitializeHead(ListNode& head) { head.m_Prev = head.m_Next = &head; }
    static bool IsEmpty(const ListNode& head) { return head.m_Next == &head; }

    // Moves node (out of whatever list holds it) to just before position;
    // position = the head appends.
    static void InsertBefore(ListNode& position, ListNode& node)
    {
        node.RemoveFromList();
        node.m_Prev = position.m_Prev;
        node.m_Next = &position;
        position.m_Prev->m_Next = &node;
        position.m_Prev = &node;
    }
    static void InsertBeforeUnlessSame(ListNode& position, ListNode& node)
    {
        if (&position != &node)
            InsertBefore(position, node);
    }

    // Moves every node of otherHead, in order, to the end of head.
    static void AppendList(ListNode& head, ListNode& otherHead)
    {
        if (&head == &otherHead || IsEmpty(otherHead))
            return;
        ListNode* first = otherHead.m_Next;
        ListNode* last = otherHead.m_Prev;
        first->m_Prev = head.m_Prev;
        head.m_Prev->m_Next = first;
        last->m_Next = &head;
        head.m_Prev = last;
        InitializeHead(otherHead);
    }

    static void Clear(ListNode& head)
    {
        ListNode* node = head.m_Next;
        while (node != &head)
        {
            ListNode* next = node->m_Next;
            node->m_Prev = nullptr;
            node->m_Next = nullptr;
            node = next;
        }
        InitializeHead(head);
    }

    static unsigned Count(const ListNode& head)
    {
        unsigned count = 0;
        for (const ListNode* node = head.m_Next; node != &head; node = node->m_Next)
            ++count;
        return count;
    }

    static void SwapLists(ListNode& a, ListNode& b)
    {
        std::swap(a.m_Prev, b.m_Prev);
        std::swap(a.m_Next, b.m_Next);
        // A list that was empty pointed at its own head, now at the other one.
        RepointToHead(a, b);
        RepointToHead(b, a);
        a.m_Next->m_Prev = &a;
        a.m_Prev->m_Next = &a;
        b.m_Next->m_Prev = &b;
        b.m_Prev->m_Next = &b;
    }

private:
    static void RepointToHead(ListNode& head, ListNode& otherHead)
    {
        if (head.m_Prev == &otherHead)
            head.m_Prev = &head;
        if (head.m_Next == &otherHead)
            head.m_Next = &head;
    }

    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Data;
};

// ---- List ------------------------------------------------------------------------
// A head with the usual container operations over its nodes.
template <class T>
class List
{
public:
    using Node = ListNode<T>;

    class iterator
    {
    public:
        explicit iterator(Node* node) : m_Node(node) {}
        Node& operator*() const { return *m_Node; }
        Node* operator->() const { return m_Node; }
        // Advancing before using the node lets the loop body remove it:
        // for (it = begin(); it != end();) { Node& n = *it++; n.RemoveFromList(); }
        iterator& operator++() { m_Node = m_Node->GetNext(); return *this; }
        iterator operator++(int) { iterator before = *this; ++*this; return before; }
        bool operator==(const iterator& other) const { return m_Node == other.m_Node; }
        bool operator!=(const iterator& other) const { return m_Node != other.m_Node; }

    private:
        Node* m_Node;
    };

    List() { Node::InitializeHead(m_Head); }
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    iterator begin() { return iterator(m_Head.GetNext()); }
    iterator end() { return iterator(&m_Head); }
    bool empty() const { return Node::IsEmpty(m_Head); }
    unsigned size_slow() const { return Node::Count(m_Head); }

    void push_back(Node& node) { Node::InsertBefore(m_Head, node); }
    void push_front(Node& node) { Node::InsertBefore(*m_Head.GetNext(), node); }
    void insert(iterator position, Node& node) { Node::InsertBeforeUnlessSame(*position, node); }
    static void erase(Node& node) { node.RemoveFromList(); }
    void clear() { Node::Clear(m_Head); }
    void append(List& other) { Node::AppendList(m_Head, other.m_Head); }
    void swap(List& other) { Node::SwapLists(m_Head, other.m_Head); }

    Node& head() { return m_Head; }

private:
    Node m_Head;
};

// ---- Safe walk --------------------------------------------------------------------
// Calls visit(data) for every member. The next node is taken before each call
// and the walk stops once the list has become empty, so a visited member may
// remove itself (message sends to object lists rely on this).
template <class T, class Visitor>
void ForEachListData(ListNode<T>& head, Visitor visit)
{
    ListNode<T>* node = head.GetNext();
    while (node != &head && !ListNode<T>::IsEmpty(head))
    {
        T* data = node->GetData();
        node = node->GetNext();
        visit(data);
    }
}
