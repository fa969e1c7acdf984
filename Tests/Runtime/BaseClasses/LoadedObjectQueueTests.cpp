// The awake queue of loading and activation: lists by kind and awake order.
#include <algorithm>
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
// Instance IDs in the order FinishLoad ran. The recorders and Destroyer append to this one list,
// so SetUp must empty it or a test would see the awakes of the one before.
std::vector<int32_t> gAwoken;
std::map<int32_t, int> gScriptOrders;

template <int ID>
class AwakeRecorder : public ComponentDouble<ID>
{
public:
    AwakeRecorder(MemoryLabel label, ObjectCreationMode mode) : ComponentDouble<ID>(label, mode) {}
    // The base class depends on the template parameter, so GetInstanceID is found only through
    // this->.
    void FinishLoad(int) override { gAwoken.push_back(this->GetInstanceID()); }
};

class NamedAwakeRecorder : public NamedObjectDouble<kMeshClassID>
{
public:
    NamedAwakeRecorder(MemoryLabel label, ObjectCreationMode mode) : NamedObjectDouble<kMeshClassID>(label, mode) {}
    void FinishLoad(int) override { gAwoken.push_back(GetInstanceID()); }
};

// Destroys its victim when checked or awoken, as a repair or an awake may;
// when checked, it may also register a stand-in under the victim's ID.
class Destroyer : public ComponentDouble<kTransformID>
{
public:
    Destroyer(MemoryLabel label, ObjectCreationMode mode) : ComponentDouble<kTransformID>(label, mode) {}
    void CheckConsistency() override
    {
        gChecked.push_back(GetInstanceID());
        if (victimWhenChecked != nullptr)
        {
            const int32_t victimID = victimWhenChecked->GetInstanceID();
            DestroyEngineObject(victimWhenChecked);
            if (standIn != nullptr)
            {
                standIn->SetInstanceID(victimID);
                Object::RegisterInstanceID(standIn);
            }
        }
    }
    void FinishLoad(int) override
    {
        gAwoken.push_back(GetInstanceID());
        gAwokenObjects.push_back(this);
        if (victimWhenAwoken != nullptr)
            DestroyEngineObject(victimWhenAwoken);
    }
    Object* victimWhenChecked = nullptr;
    Object* victimWhenAwoken = nullptr;
    Object* standIn = nullptr;
    // Static, so that all Destroyers write to one sequence and the record outlives those destroyed
    // halfway through a test.
    static std::vector<int32_t> gChecked;
    static std::vector<Object*> gAwokenObjects;
};
std::vector<int32_t> Destroyer::gChecked;
std::vector<Object*> Destroyer::gAwokenObjects;

class OrderingScriptingHost : public NullScriptingHost
{
public:
    // The map's operator[] inserts 0 for a script without an entry, so a script has order 0 unless
    // its test sets another.
    int GetScriptExecutionOrder(Object& script) override { return gScriptOrders[script.GetInstanceID()]; }
};
OrderingScriptingHost gOrderingHost;

class LoadedObjectQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gAwoken.clear();
        Destroyer::gChecked.clear();
        Destroyer::gAwokenObjects.clear();
        gScriptOrders.clear();
        SetScriptingHost(&gOrderingHost);
    }
    void TearDown() override
    {
        // Takes back the host set in SetUp, so that gOrderingHost does not stay installed after
        // the test.
        SetScriptingHost(nullptr);
        // The fixture owns whatever is still listed. An object that a test destroys, directly or
        // through a Destroyer, must leave the list first, or it would be destroyed twice.
        for (Object* object : objects)
            DestroyEngineObject(object);
    }
    template <class T>
    T& Make()
    {
        T* object = NewObjectWithLabel<T>(kMemBaseObject, OVANA_SOURCE_FILE, __LINE__, kMemBaseObject, kCreateAndRegister);
        // Run-time IDs fall with each call, so of two objects made here the earlier one has the
        // greater ID. The ordering tests depend on this.
        AllocateAndAssignInstanceID(object);
        objects.push_back(object);
        return *object;
    }
    // Made as a loading thread makes objects: with an ID, not yet registered.
    template <class T>
    T& MakeUnregistered(int32_t instanceID)
    {
        T* object = NewObjectWithLabel<T>(kMemBaseObject, OVANA_SOURCE_FILE, __LINE__, kMemBaseObject,
                                          kCreateDeferRegistration);
        object->SetInstanceID(instanceID);
        objects.push_back(object);
        return *object;
    }
    // The object must be in the list: for one that is not, std::find returns end(), which erase
    // does not accept.
    void Forget(Object& object) { objects.erase(std::find(objects.begin(), objects.end(), &object)); }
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
    // Each pair is a class ID and the list expected for it. Several classes may share a list: 1, 4
    // and 20 all give 3. 54 gives 2 and so comes in an earlier list than they do.
    const Case cases[] = {{114, 5}, {156, 4}, {54, 2}, {1, 3}, {4, 3}, {20, 3}, {5, 0}, {29, 0}, {43, 1}, {28, 1}};
    // The class ID is streamed because all cases share this line, and a failure would not
    // otherwise say which one broke.
    for (const Case& c : cases)
        EXPECT_EQ(LoadedObjectQueue::DetermineQueueIndex(c.classID), c.list) << c.classID;
}

TEST_F(LoadedObjectQueueTest, RigidbodyWakesBeforeGameObjectsAndComponents)
{
    AwakeRecorder<kTransformID>& transform = Make<AwakeRecorder<kTransformID>>();
    AwakeRecorder<54>& rigidbody = Make<AwakeRecorder<54>>();
    LoadedObjectQueue queue;
    // The transform goes in first, so the expected order cannot come from insertion.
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
    // Only this script gets an entry. The other two count as 0, so -10 puts it ahead although it
    // is made and added last.
    gScriptOrders[early.GetInstanceID()] = -10;
    LoadedObjectQueue queue;
    // The two scripts of equal order are added in reverse. The result still has first before
    // second, so the tie is settled by age and not by insertion.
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
    // The same two objects are added in the same order as above, but this call sorts by rising ID
    // and so turns the result round.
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
    // Reserve(16) makes room in the assets list but allocates nothing for the managers list.
    EXPECT_EQ(queue.GetQueueCapacity(LoadedObjectQueue::kManagersQueue), 0u);
    EXPECT_GE(queue.GetQueueCapacity(LoadedObjectQueue::kAssetsQueue), 16u);
    // The doomed object is added ahead of the kept one, so the queue has to step past a dead entry
    // to reach a live one.
    queue.Add(destroyed);
    queue.Add(kept);
    // Index 1 is the object made second, the destroyed one. It leaves the fixture's list so that
    // TearDown does not destroy it again.
    objects.erase(objects.begin() + 1);
    DestroyEngineObject(&destroyed);
    queue.AwakeAllForActivation(8);
    EXPECT_EQ(gAwoken, (std::vector<int32_t>{kept.GetInstanceID()}));
    queue.Clear(LoadedObjectQueue::kGameObjectAndComponentQueue);
    // Clear gives the list's memory back as well; a plain vector clear would leave the capacity as
    // it was.
    EXPECT_EQ(queue.GetQueueCapacity(LoadedObjectQueue::kGameObjectAndComponentQueue), 0u);
}

// Registered objects are checked and awoken from the queue's own pointers, yet
// one destroyed by an earlier object's repair or awake is still skipped, and
// an object registered in its place under its ID is the one checked and awoken.
TEST_F(LoadedObjectQueueTest, RegisteredObjectsDestroyedDuringTheAwakeAreSkipped)
{
    Destroyer& first = MakeUnregistered<Destroyer>(900002);
    Destroyer& checkedAway = MakeUnregistered<Destroyer>(900004);
    Destroyer& second = MakeUnregistered<Destroyer>(900006);
    Destroyer& awokenAway = MakeUnregistered<Destroyer>(900008);
    Destroyer& standIn = MakeUnregistered<Destroyer>(0);
    first.victimWhenChecked = &checkedAway;
    first.standIn = &standIn;
    second.victimWhenAwoken = &awokenAway;
    LoadedObjectQueue queue;
    // Added from the highest ID to the lowest, so the rising order expected below shows that
    // AwakeAll sorts.
    for (Destroyer* object : {&awokenAway, &second, &checkedAway, &first})
        queue.Add(*object);
    queue.RegisterInstanceIDs();
    EXPECT_EQ(Object::IDToPointer(900008), &awokenAway);
    // Both objects are destroyed inside AwakeAll, so the fixture must let go of them beforehand.
    Forget(checkedAway);
    Forget(awokenAway);
    queue.AwakeAll(3);
    EXPECT_EQ(Destroyer::gChecked, (std::vector<int32_t>{900002, 900004, 900006, 900008}));
    EXPECT_EQ(Destroyer::gAwokenObjects, (std::vector<Object*>{&first, &standIn, &second}));
    EXPECT_EQ(Object::IDToPointer(900008), nullptr);
}

// An item whose ID another object already holds wakes that object, as the
// ID resolves to it.
TEST_F(LoadedObjectQueueTest, AnItemWhoseIDIsTakenWakesTheRegisteredObject)
{
    Destroyer& registered = Make<Destroyer>();
    // Takes an ID that is already registered, so two live objects carry the same one.
    Destroyer& late = MakeUnregistered<Destroyer>(registered.GetInstanceID());
    LoadedObjectQueue queue;
    queue.Add(late);
    // Registering the queue must not displace the current holder of the ID.
    queue.RegisterInstanceIDs();
    EXPECT_EQ(Object::IDToPointer(registered.GetInstanceID()), &registered);
    queue.AwakeAll(3);
    // Both objects would record the same ID, so the pointer is compared to show that late itself
    // did not wake.
    EXPECT_EQ(Destroyer::gAwokenObjects, (std::vector<Object*>{&registered}));
}
