#pragma once
// Listener lists of objects that tell others about their events (a renderer
// becoming visible, invisible, destroyed). The sender keeps the head of a
// singly linked list; the entries come from one process-wide pool. Main
// thread only.

#include <cstdint>

#include "Runtime/Allocator/MemoryPool.h"

class Object;

using EventCallback = void (*)(void* userData, Object* sender, std::int32_t event);

struct EventEntry
{
    void* userData;
    EventEntry* next;
    EventCallback callback;
};

// Null is the empty list.
using EventList = EventEntry*;

class EventManager
{
public:
    // The pool's bubbles are 4096 bytes.
    static constexpr size_t kBubbleSize = 4096;

    EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // The new listener goes to the front. Returns the new head.
    EventList AddEvent(EventCallback callback, void* userData, EventList head);
    // Removes the first (newest) entry matching both; returns the new head.
    EventList RemoveEvent(EventList head, EventCallback callback, void* userData);
    void RemoveAllEvents(EventList head);
    // Newest listener first.
    static void InvokeEvents(EventList head, Object* sender, std::int32_t event);

    const MemoryPool& GetPool() const { return m_Pool; }

private:
    MemoryPool m_Pool;
};

// Created on first use and kept for the life of the process.
EventManager& GetEventManager();
