/*
 * Threads listener lists through entries of one shared pool. The manager keeps no list itself:
 * adding and removing take the sender's head and return the new one, which the sender has to store
 * in its place.
 */
#include "Runtime/Utilities/EventManager.h"

#include "Runtime/Allocator/MemoryMacros.h"

EventManager::EventManager() : m_Pool(false, "EventManager", sizeof(EventEntry), kBubbleSize) {}

EventList EventManager::AddEvent(EventCallback callback, void* userData, EventList head)
{
    auto* entry = static_cast<EventEntry*>(m_Pool.Allocate());
    // Without memory the list stays as it was and the listener is not added.
    if (entry == nullptr)
        return head;
    entry->userData = userData;
    entry->next = head;
    entry->callback = callback;
    return entry;
}

EventList EventManager::RemoveEvent(EventList head, EventCallback callback, void* userData)
{
    // Points at the pointer that leads to the current entry, be it the head or some next field, so
    // the first entry needs no case of its own. Removing B from A, B, C writes C into A's next.
    EventEntry** link = &head;
    while (*link != nullptr)
    {
        EventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            m_Pool.Deallocate(entry);
            break;
        }
        link = &entry->next;
    }
    return head;
}

void EventManager::RemoveAllEvents(EventList head)
{
    while (head != nullptr)
    {
        // Read before the entry goes back to the pool, after which its fields must not be used.
        EventEntry* next = head->next;
        m_Pool.Deallocate(head);
        head = next;
    }
}

void EventManager::InvokeEvents(EventList head, Object* sender, std::int32_t event)
{
    for (EventEntry* entry = head; entry != nullptr;)
    {
        // A callback may remove its own entry.
        EventEntry* next = entry->next;
        entry->callback(entry->userData, sender, event);
        entry = next;
    }
}

EventManager& GetEventManager()
{
    // Never destroyed: senders may still hand their lists back during exit.
    static EventManager* manager = OVANA_NEW(EventManager, kMemPoolAlloc);
    return *manager;
}
