// Sections: start-up and hierarchy building; world matrix at depth, cold and
// warm; change notification over a large subtree; re-parenting keeping the
// world pose.
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

// ---- Start-up and hierarchy building --------------------------------------------------
namespace
{
void StartObjectModel()
{
    // Each benchmark run makes its own Hierarchy, but the class registration has to happen once
    // per process, so later calls return here.
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassEntryTable().Add(&RegisterClass_Transform).RegisterAndInitialize();
    BuildMessageHandlerTable();
}

// Keeps a list of the game objects and transforms it makes. References from Make and MakeChain are
// good only while the hierarchy lives, so a benchmark declares it before the transforms it uses.
class Hierarchy
{
public:
    Hierarchy() { StartObjectModel(); }
    ~Hierarchy()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        {
            if ((*it)->GetClassIDVirtual() != GameObject::kClassID)
                DestroyEngineObject(*it);
        }
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        {
            if ((*it)->GetClassIDVirtual() == GameObject::kClassID)
                DestroyEngineObject(*it);
        }
    }

    // Makes a game object carrying one transform; a null parent leaves that transform a root.
    Transform& Make(Transform* parent)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->Reset();
        gameObject->Activate();
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassID(Transform::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        m_Objects.push_back(gameObject);
        m_Objects.push_back(transform);
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        // Set after the parent, so every transform ends with the same offset and turn relative to
        // its parent, and no level of a chain is an identity.
        transform->SetLocalPosition(Vector3f(0.5f, 0.25f, 0.0f));
        transform->SetLocalEulerAngles(Vector3f(1.0f, 2.0f, 3.0f));
        return *transform;
    }

    // A chain of the given depth (1 = a root alone); returns the deepest.
    Transform& MakeChain(int depth)
    {
        Transform* current = &Make(nullptr);
        for (int i = 1; i < depth; ++i)
            current = &Make(current);
        return *current;
    }

private:
    std::vector<Object*> m_Objects;
};
}

// ---- World matrix at depth -----------------------------------------------------------------
static void BM_WorldMatrixCold(benchmark::State& state)
{
    Hierarchy hierarchy;
    Transform& leaf = hierarchy.MakeChain(static_cast<int>(state.range(0)));
    Transform& root = leaf.GetRoot();
    Matrix4x4f matrix;
    for (auto _ : state)
    {
        // Inside the timed loop on purpose: without it, passes after the first could be answered
        // from the cache, as in BM_WorldMatrixWarm. The time reported therefore includes the
        // invalidation.
        root.InvalidateCachedMatrices();
        leaf.GetCachedLocalToWorldMatrix(matrix);
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_WorldMatrixCold)->Arg(1)->Arg(8)->Arg(40);

static void BM_WorldMatrixWarm(benchmark::State& state)
{
    Hierarchy hierarchy;
    Transform& leaf = hierarchy.MakeChain(static_cast<int>(state.range(0)));
    Matrix4x4f matrix;
    // Fills the cache before timing starts, so that the loop measures repeated queries alone.
    leaf.GetCachedLocalToWorldMatrix(matrix);
    for (auto _ : state)
    {
        leaf.GetCachedLocalToWorldMatrix(matrix);
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(BM_WorldMatrixWarm)->Arg(1)->Arg(8)->Arg(40);

// ---- Change notification over a large subtree -------------------------------------------------
static void BM_SendTransformChangedSubtree(benchmark::State& state)
{
    Hierarchy hierarchy;
    Transform& root = hierarchy.Make(nullptr);
    // 10^4 transforms: the root, 99 children, each with 100 leaves below but the last.
    std::vector<Transform*> level;
    for (int i = 0; i < 99; ++i)
        level.push_back(&hierarchy.Make(&root));
    // Starts at the root and its 99 children. 99 times 100 leaves bring it to exactly 10000, so
    // the last child gets its full 100 too.
    int count = 100;
    for (Transform* parent : level)
    {
        for (int j = 0; j < 100 && count < 10000; ++j, ++count)
            hierarchy.Make(parent);
    }
    for (auto _ : state)
        root.SendTransformChanged(kPositionChanged);
    // One notification counts as 10000 items, so the rate reads as transforms per second.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SendTransformChangedSubtree);

// ---- Re-parenting keeping the world pose ---------------------------------------------------------
static void BM_SetParentKeepingWorldPose(benchmark::State& state)
{
    Hierarchy hierarchy;
    Transform& first = hierarchy.MakeChain(8);
    Transform& second = hierarchy.MakeChain(8);
    // The two chains are built alike, so without this scale both parents would have the same world
    // pose and a move would leave the local pose as it was. With it, each move has to work out a
    // new local pose.
    second.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    Transform& moved = hierarchy.Make(&first);
    // Gives the moved transform a child, so that what is re-parented is a small subtree and not a
    // lone leaf.
    hierarchy.Make(&moved);
    bool toSecond = true;
    for (auto _ : state)
    {
        // The transform starts under the first parent, so the first pass goes to the second, and
        // the alternation makes every pass a real change of parent.
        moved.SetParent(toSecond ? &second : &first, kWorldPositionStays);
        toSecond = !toSecond;
    }
}
BENCHMARK(BM_SetParentKeepingWorldPose);
