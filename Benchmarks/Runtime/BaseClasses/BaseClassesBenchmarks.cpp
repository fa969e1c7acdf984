// Sections: start-up with a few component classes; instance-ID map; message
// dispatch; derived-from test.
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

// ---- Start-up with a few component classes ----------------------------------------
namespace
{
// The class ID is a template argument, so each ID gets its own Produce, Register and Entry. They
// are static functions, which lets the registry take their addresses as plain function pointers
// with no extra state.
template <int ID>
class BenchComponent : public Component
{
public:
    BenchComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
    // The first label goes with the allocation; the last two arguments are forwarded to the
    // constructor.
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        return NewObjectWithLabel<BenchComponent>(label, OVANA_SOURCE_FILE, __LINE__, label, mode);
    }
    // The instantiations share one name, so it is the ID and the factory that tell them apart.
    static void Register() { RegisterNativeClass(ID, 2, "BenchComponent", sizeof(BenchComponent), &Produce, false); }
    // Passes Register on as a callback instead of calling it, and returns the ID to whoever runs
    // the entry.
    static int Entry()
    {
        RegisterInitializeClass(ID, &Register, nullptr, nullptr, nullptr);
        return ID;
    }
};

// Has to list the same IDs as StartObjectModel registers, because BM_SendComponentMessage creates
// its components from it. The factor 5 in that benchmark's item count is the length of this array.
const int kComponentClasses[] = {4, 33, 54, 198, 205};
int gHandled = 0;

void CountMessage(Object*, int, MessageData&)
{
    ++gHandled;
}

// Both benchmarks that need registered classes call this, so the static flag limits the work to
// once per process. The classes come first, then the callback.
void StartObjectModel()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassEntryTable()
        .Add(&BenchComponent<4>::Entry)
        .Add(&BenchComponent<33>::Entry)
        .Add(&BenchComponent<54>::Entry)
        .Add(&BenchComponent<198>::Entry)
        .Add(&BenchComponent<205>::Entry)
        .RegisterAndInitialize();
    // One component in five handles the message; the others cost one bit test.
    RegisterMessageCallback(33, kOnLayersChanged, &CountMessage, 0);
    // Built last, when the callback for class 33 is already registered.
    BuildMessageHandlerTable();
}

// Makes distinct pointers without creating objects: i = 0 gives 16, i = 1 gives 32. The + 1 keeps
// the first from being null. They serve as map values and must not be dereferenced.
Object* FakeObject(int i)
{
    return reinterpret_cast<Object*>(static_cast<uintptr_t>(16 * (i + 1)));
}
}

// ---- Instance-ID map -------------------------------------------------------------------
static void BM_InstanceIDMapInsert(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    size_t buckets = 0;
    for (auto _ : state)
    {
        // Creating and deleting the map stay outside the timing, so an iteration measures growth
        // from a new map. The keys run -12, -14 and so on, down to -200010 for 100000 entries.
        state.PauseTiming();
        InstanceIDMap* map = new InstanceIDMap();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            map->Insert(-12 - 2 * i, FakeObject(i));
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        // Read before the delete, since the counters are set after the loop.
        buckets = map->BucketCount();
        delete map;
        state.ResumeTiming();
    }
    state.counters["buckets"] = static_cast<double>(buckets);
    state.counters["rehashed"] = buckets != InstanceIDMap::kInitialBuckets ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InstanceIDMapInsert)->Arg(100000);

static void BM_InstanceIDMapLookup(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Filled before the timed loop, which then asks for the same keys in the same order, so only
    // successful lookups are measured.
    InstanceIDMap map;
    for (int i = 0; i < count; ++i)
        map.Insert(-12 - 2 * i, FakeObject(i));
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(map.Find(-12 - 2 * i));
    }
    state.counters["rehashed"] = map.BucketCount() != InstanceIDMap::kInitialBuckets ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InstanceIDMapLookup)->Arg(100000);

// ---- Message dispatch ---------------------------------------------------------------------
static void BM_SendComponentMessage(benchmark::State& state)
{
    StartObjectModel();
    const int gameObjectCount = static_cast<int>(state.range(0));
    std::vector<GameObject*> gameObjects;
    // Keeps the components reachable for the teardown, which empties the containers that list
    // them.
    std::vector<Object*> all;
    for (int g = 0; g < gameObjectCount; ++g)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
        for (int classID : kComponentClasses)
        {
            Component* component =
                static_cast<Component*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
            gameObject->AddComponentInternal(component);
            all.push_back(component);
        }
        gameObjects.push_back(gameObject);
    }
    // The benchmark library may call this function several times while it settles on an iteration
    // count, so the count restarts with each call.
    gHandled = 0;
    MessageData data;
    for (auto _ : state)
    {
        for (GameObject* gameObject : gameObjects)
            SendComponentMessage(*gameObject, kOnLayersChanged, data);
    }
    // One of the five components handles the message, so 10000 game objects should give 10000
    // here.
    state.counters["handled per pass"] = static_cast<double>(gHandled) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * gameObjectCount * 5);

    // The container is emptied first, so a game object no longer lists its components when it is
    // destroyed. They are destroyed afterwards through the separate list.
    for (GameObject* gameObject : gameObjects)
    {
        gameObject->GetComponentContainerInternal().clear();
        DestroyEngineObject(gameObject);
    }
    for (Object* component : all)
        DestroyEngineObject(component);
}
BENCHMARK(BM_SendComponentMessage)->Arg(10000);

// ---- Derived-from test -----------------------------------------------------------------------
static void BM_IsDerivedFromClassID(benchmark::State& state)
{
    StartObjectModel();
    // Fixed pairs of IDs from 0 to 220, worked out before the timing. For example, i = 6 gives 222
    // % 221 = 1 and 66. Neither factor shares a divisor with 221, so no ID repeats within a
    // column.
    int pairs[64][2];
    for (int i = 0; i < 64; ++i)
    {
        pairs[i][0] = (i * 37) % 221;
        pairs[i][1] = (i * 11) % 221;
    }
    for (auto _ : state)
    {
        int derived = 0;
        for (int i = 0; i < 64; ++i)
            derived += IsDerivedFromClassID(pairs[i][0], pairs[i][1]) ? 1 : 0;
        benchmark::DoNotOptimize(derived);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_IsDerivedFromClassID);
