// The awake queue of loading and activation: lists by kind and awake order.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "Runtime/BaseClasses/NullScriptingHost.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

namespace
{
std::vector<int32_t> gAwoken;
std::map<int32_t, int> gScriptOrders;

template <int ID>
class AwakeRecorder : public ComponentDouble<ID>
{
public:
    AwakeRecorder(MemoryLabel label, ObjectCreationMode mode) : ComponentDouble<ID>(label, mode) {}
    void FinishLoad(int) override { gAwoken.push_back(this->GetInstanceID()); }
};

class NamedAwakeRecorder : public NamedObjectDouble<kMeshClassID>
{
public:
    NamedAwakeRecorder(MemoryLabel label, ObjectCreationMode mode) : NamedObjectDouble<kMeshClassID>(label, mode) {}
    void FinishLoad(int) override { gAwoken.push_back(GetInstanceID()); }
};

class OrderingScriptingHost : public NullScriptingHost
{
public:
    int GetScriptExecutionOrder(Object& script) override { return gScriptOrders[script.GetInstanceID()]; }
};
OrderingScriptingHost gOrderingHost;

class LoadedObjectQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gAwoken.clear();
        gScriptOrders.clear();
        SetScriptingHost(&gOrderingHost);
    }
    void TearDown() override
    {
        SetScriptingHost(nullptr);
        for (Object* object : objects)
            DestroyEngineObject(object);
    }
    template <class T>
    T& Make()
    {
        T* object = NewObjectWithLabel<T>(kMemBaseObject, OVANA_SOURCE_FILE, __LINE__, kMemBaseObject, kCreateAndRegister);
        AllocateAndAssignInstanceID(object);
        objects.push_back(object);
        return *object;
    }
    std::vector<Object*> objects;
};
}

TEST(LoadedObjectQueueLists, KindDecidesTheList)
{
    struct Case
    {
        int classID;
        int list;
    };
    const Case cases[] = {{114, 5}, {156, 4}, {54, 2}, {1, 3}, {4, 3}, {20, 3}, {5, 0}, {29, 0}, {43, 1}, {28, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadedObjectQueue::DetermineQueueIndex(c.classID), c.list) << c.classID;
}

TEST_F(LoadedObjectQueueTest, RigidbodyWakesBeforeGameObjectsAndComponents)
{
    AwakeRecorder<kTransformID>& transform = Make<AwakeRecorder<kTransformID>>();
    AwakeRecorder<54>& rigidbody = Make<AwakeRecorder<54>>();
    LoadedObjectQueue queue;
    queue.Add(transform);
    queue.Add(rigidbody);
    queue.AwakeAllForActivation(8);
    EXPECT_EQ(gAwoken, (std::vector<int32_t>{rigidbody.GetInstanceID(), transform.GetInstanceID()}));
}

TEST_F(LoadedObjectQueueTest, ScriptsFollowExecutionOrderThenEarlierMadeFirst)
{
    AwakeRecorder<kMonoBehaviourID>& first = Make<AwakeRecorder<kMonoBehaviourID>>();
    AwakeRecorder<kMonoBehaviourID>& second = Make<AwakeRecorder<kMonoBehaviourID>>();
    AwakeRecorder<kMonoBehaviourID>& early = Make<AwakeRecorder<kMonoBehaviourID>>();
    gScriptOrders[early.GetInstanceID()] = -10;
    LoadedObjectQueue queue;
    queue.Add(second);
    queue.Add(first);
    queue.Add(early);
    queue.AwakeAllForActivation(8);
    EXPECT_EQ(gAwoken, (std::vector<int32_t>{early.GetInstanceID(), first.GetInstanceID(), second.GetInstanceID()}));
}

TEST_F(LoadedObjectQueueTest, ActivationKeepsInsertionOrderWhileAwakeAllSortsByID)
{
    NamedAwakeRecorder& older = Make<NamedAwakeRecorder>();
    NamedAwakeRecorder& newer = Make<NamedAwakeRecorder>();
    {
        LoadedObjectQueue queue;
        queue.Add(older);
        queue.Add(newer);
        queue.AwakeAllForActivation(8);
    }
    EXPECT_EQ(gAwoken, (std::vector<int32_t>{older.GetInstanceID(), newer.GetInstanceID()}));
    gAwoken.clear();
    LoadedObjectQueue queue;
    queue.Add(older);
    queue.Add(newer);
    queue.AwakeAll(3);
    // Run-time IDs fall: the newer object has the smaller ID.
    EXPECT_EQ(gAwoken, (std::vector<int32_t>{newer.GetInstanceID(), older.GetInstanceID()}));
}

TEST_F(LoadedObjectQueueTest, DestroyedEntriesAreSkippedAndReserveLeavesManagers)
{
    AwakeRecorder<kTransformID>& kept = Make<AwakeRecorder<kTransformID>>();
    AwakeRecorder<kTransformID>& destroyed = Make<AwakeRecorder<kTransformID>>();
    LoadedObjectQueue queue;
    queue.Reserve(16);
    EXPECT_EQ(queue.GetQueueCapacity(LoadedObjectQueue::kManagersQueue), 0u);
    EXPECT_GE(queue.GetQueueCapacity(LoadedObjectQueue::kAssetsQueue), 16u);
    queue.Add(destroyed);
    queue.Add(kept);
    objects.erase(objects.begin() + 1);
    DestroyEngineObject(&destroyed);
    queue.AwakeAllForActivation(8);
    EXPECT_EQ(gAwoken, (std::vector<int32_t>{kept.GetInstanceID()}));
    queue.Clear(LoadedObjectQueue::kGameObjectAndComponentQueue);
    EXPECT_EQ(queue.GetQueueCapacity(LoadedObjectQueue::kGameObjectAndComponentQueue), 0u);
}
