/*
 * Tests the listener lists that EventManager keeps as chains of pooled entries. Callbacks append
 * their user data and the event number to gCalls, so one string comparison checks which listeners
 * ran and in what order. AddEvent and RemoveEvent return the new head of the list, which the
 * caller has to store before the next call.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/EventManager.h"

namespace
{
std::string gCalls;

// The user data is a C string naming the listener, so listener A called with event 7 adds "A7".
void Record(void* userData, Object*, std::int32_t event)
{
    gCalls += static_cast<const char*>(userData);
    gCalls += std::to_string(event);
}

void RecordOther(void* userData, Object*, std::int32_t) { gCalls += std::string("other:") + static_cast<const char*>(userData); }

char kA[] = "A";
char kB[] = "B";

class EventListTest : public ::testing::Test
{
protected:
    void SetUp() override { gCalls.clear(); }
    // Gives entries left by a test back to the shared manager. The head may still be null here, as
    // after the test of the empty list.
    void TearDown() override { GetEventManager().RemoveAllEvents(m_Head); }
    EventList m_Head = nullptr;
};
} // namespace

TEST_F(EventListTest, EmptyListInvokesNothingAndRemovesToNull)
{
    EventManager::InvokeEvents(nullptr, nullptr, 1);
    EXPECT_EQ(gCalls, "");
    EXPECT_EQ(GetEventManager().RemoveEvent(nullptr, &Record, kA), nullptr);
}

TEST_F(EventListTest, NewestListenerIsCalledFirst)
{
    m_Head = GetEventManager().AddEvent(&Record, kA, m_Head);
    m_Head = GetEventManager().AddEvent(&Record, kB, m_Head);
    EventManager::InvokeEvents(m_Head, nullptr, 7);
    EXPECT_EQ(gCalls, "B7A7");
}

TEST_F(EventListTest, RemovingAPairAddedTwiceRemovesOnlyTheNewer)
{
    EventManager& manager = GetEventManager();
    m_Head = manager.AddEvent(&Record, kA, m_Head);
    m_Head = manager.AddEvent(&Record, kB, m_Head);
    m_Head = manager.AddEvent(&Record, kA, m_Head);
    // The list is A, B, A from newest to oldest. The search starts at the head, so the newer A
    // goes and B, A remain, giving "B0A0".
    m_Head = manager.RemoveEvent(m_Head, &Record, kA);
    EventManager::InvokeEvents(m_Head, nullptr, 0);
    EXPECT_EQ(gCalls, "B0A0");
}

TEST_F(EventListTest, RemovalNeedsBothCallbackAndUserDataToMatch)
{
    EventManager& manager = GetEventManager();
    m_Head = manager.AddEvent(&Record, kA, m_Head);
    m_Head = manager.AddEvent(&RecordOther, kB, m_Head);
    // Each of these two calls matches one listener by callback and the other by user data, so
    // neither removes anything.
    m_Head = manager.RemoveEvent(m_Head, &Record, kB);
    m_Head = manager.RemoveEvent(m_Head, &RecordOther, kA);
    EventManager::InvokeEvents(m_Head, nullptr, 3);
    EXPECT_EQ(gCalls, "other:BA3");

    m_Head = manager.RemoveEvent(m_Head, &Record, kA);
    gCalls.clear();
    EventManager::InvokeEvents(m_Head, nullptr, 3);
    EXPECT_EQ(gCalls, "other:B");
}

TEST_F(EventListTest, RemovedEntriesGoBackToThePool)
{
    EventManager& manager = GetEventManager();
    EXPECT_EQ(manager.GetPool().GetBlockSize(), sizeof(EventEntry));
    // Far more entries over time than one bubble holds, never more than 100 at once.
    const size_t blocksPerBubble = EventManager::kBubbleSize / sizeof(EventEntry);
    for (int round = 0; round < 50; ++round)
    {
        EventList head = nullptr;
        for (int i = 0; i < 100; ++i)
            head = manager.AddEvent(&Record, kA, head);
        manager.RemoveAllEvents(head);
    }
    // The 50 rounds use 5000 entries in total, but the pool may grow only to what 100 need at
    // once. The division plus 1 rounds up: if 40 entries fitted one bubble, 100 / 40 + 1 would
    // allow 3.
    EXPECT_LE(manager.GetPool().GetBubbleCount(), 100 / blocksPerBubble + 1);
}
