/*
 * Checks that observers registered with the notification manager hear of the right target and of
 * no other. Each test gets a new manager, installed in the context so that a dying component can
 * reach it. Observe appends each call to gHeard, which the tests read to see who was called and in
 * what order.
 */
#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NotificationManager.h"

namespace
{
struct Heard
{
    Object* target;
    void* userData;
};
std::vector<Heard> gHeard;

void Observe(Object* target, void* userData)
{
    gHeard.push_back({target, userData});
}

class Notifications : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHeard.clear();
        manager = static_cast<NotificationManager*>(
            CreateObjectFromClassID(NotificationManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kNotificationManager, manager);
    }
    void TearDown() override { DestroyEngineObject(manager); }
    NotificationManager* manager = nullptr;
    // Only the addresses of these two are used, as user data that tells one registration from
    // another.
    int observerA = 0;
    int observerB = 0;
};
}

TEST_F(Notifications, DestroyedComponentHasItsOwnNumbering)
{
    // Notifications are numbered from 0 in a table of their own, so this ID may equal one in the
    // message handler without meaning the same message.
    EXPECT_EQ(kOnDestroyedComponent.messageID, 0);
    EXPECT_EQ(manager->GetMessageCount(), 1);
    EXPECT_EQ(GetMessageHandler().MessageNameToID("OnDestroyedComponent"), -1);
    EXPECT_EQ(GetNotificationManager(), manager);
}

TEST_F(Notifications, DestroyingAnObservedComponentCallsItsObserverOnce)
{
    Object* watched = CreateObjectFromClassID(kTransformID, 0, kMemBaseObject, kCreateAndRegister);
    ScopedObject unwatched(kTransformID);
    manager->AddObserver(kOnDestroyedComponent, &Observe, &observerA, watched);
    // release() hands the object over, so the ScopedObject does not destroy it a second time.
    DestroyEngineObject(unwatched.release());
    EXPECT_TRUE(gHeard.empty());
    DestroyEngineObject(watched);
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].target, watched);
    EXPECT_EQ(gHeard[0].userData, &observerA);
}

// Every observer of the dying component must hear of it, or it keeps a
// pointer to a destroyed object.
TEST_F(Notifications, EveryRegistrationForTheTargetIsCalledInOrder)
{
    Object* watched = CreateObjectFromClassID(kTransformID, 0, kMemBaseObject, kCreateAndRegister);
    manager->AddObserver(kOnDestroyedComponent, &Observe, &observerA, watched);
    // Same function and target as the line above; only the user data differs, and both
    // registrations must be kept.
    manager->AddObserver(kOnDestroyedComponent, &Observe, &observerB, watched);
    DestroyEngineObject(watched);
    ASSERT_EQ(gHeard.size(), 2u);
    EXPECT_EQ(gHeard[0].userData, &observerA);
    EXPECT_EQ(gHeard[1].userData, &observerB);
}

TEST_F(Notifications, RemoveObserverAndNullTargets)
{
    ScopedObject watched(kTransformID);
    // Nothing is registered yet, so there is nothing to remove and the result is false.
    EXPECT_FALSE(manager->RemoveObserver(kOnDestroyedComponent, &observerB));
    manager->AddObserver(kOnDestroyedComponent, &Observe, &observerA, watched.get());
    manager->AddObserver(kOnDestroyedComponent, &Observe, &observerA, nullptr);
    manager->AddObserver(kOnDestroyedComponent, &Observe, &observerB, nullptr);
    // A null target matches only registrations made with null: two of the three are called, and
    // the one for watched is not.
    PostNotification(*manager, kOnDestroyedComponent, nullptr);
    ASSERT_EQ(gHeard.size(), 2u);
    EXPECT_EQ(gHeard[0].target, nullptr);
    // Removes both registrations of observerA, for watched and for null. Of the two posts below,
    // only the null one finds an observer, observerB.
    EXPECT_TRUE(manager->RemoveObserver(kOnDestroyedComponent, &observerA));
    gHeard.clear();
    PostNotification(*manager, kOnDestroyedComponent, watched.get());
    PostNotification(*manager, kOnDestroyedComponent, nullptr);
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].userData, &observerB);
    // Handler-table messages are not notifications.
    manager->AddObserver(kOnLayersChanged, &Observe, &observerA, watched.get());
    gHeard.clear();
    PostNotification(*manager, kOnLayersChanged, watched.get());
    EXPECT_TRUE(gHeard.empty());
}
