// Instantiation of a 1000-object hierarchy (each game object with a Transform
// and a component holding a reference into the hierarchy), with the component
// doubles of the tests.
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Instantiate.h"
#include "Tests/Runtime/Misc/ComponentTestDoubles.h"

namespace
{
using Filter = TestPlainComponent;

// Breadth first, ten children per game object, until count game objects exist.
GameObject& BuildHierarchy(int count)
{
    std::vector<Transform*> made;
    made.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        GameObject& gameObject = CreateGameObject("Node", "Transform", "MeshFilter", nullptr);
        Transform& transform = *GetTransform(gameObject);
        if (i > 0)
            transform.SetParent(made[(i - 1) / 10], 0);
        transform.SetLocalPosition(Vector3f(static_cast<float>(i), 0.0f, 0.0f));
        Filter& filter = *static_cast<Filter*>(FindComponentOfExactClass(gameObject, kMeshFilterID));
        filter.value = i;
        filter.reference = PPtr<Object>(i > 0 ? made[(i - 1) / 10] : &transform);
        made.push_back(&transform);
    }
    return made[0]->GetGameObject();
}

void BM_InstantiateHierarchy(benchmark::State& state)
{
    StartComponentTestObjectModel();
    const int count = static_cast<int>(state.range(0));
    GameObject& source = BuildHierarchy(count);
    for (auto _ : state)
    {
        Object* clone = Instantiate(source, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity());
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        DestroyObjectChecked(clone, false);
        // The doubles record every awake and destruction.
        TestEvents().clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    DestroyObjectChecked(&source, false);
}
BENCHMARK(BM_InstantiateHierarchy)->Arg(1000)->Unit(benchmark::kMicrosecond);
}
