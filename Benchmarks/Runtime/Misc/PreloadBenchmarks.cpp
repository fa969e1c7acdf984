// The cost of unloading unused assets over a settled scene of 10^4 game
// objects (each with a Transform, in chains of 10) and 10^4 unused assets,
// and of the preload manager's idle frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// The benchmarks share one object model and scene, built on the first call and kept for the
// process. Start-up runs in a fixed order: classes are registered, their initializers run, the
// message table and manager class IDs are set up, and the managers are made before any game
// object. The two unloading benchmarks time full collections over that scene, one with nothing new
// to free and one with a fresh batch of unreferenced objects each time. The idle benchmark uses a
// preload manager of its own.
void StartObjectModel()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassEntryTable()
        .Add(kInputEntries, kInputEntryCount)
        .Add(kGameCodeEntries, kGameCodeEntryCount)
        .Add(kMiscEntries, kMiscEntryCount)
        .Add(&RegisterClass_Transform)
        .Add(&RegisterClass_PreloadData)
        .RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    InitializeManagerClassIDs();
    LoadedObjectQueue noObjects;
    AwakeAndAssignGameManagers(noObjects);
    // The collection's console line would dominate the measurement.
    SetConsoleStream(fopen("/dev/null", "w"));

    const int kChains = 1000;
    const int kChainLength = 10;
    for (int chain = 0; chain < kChains; ++chain)
    {
        // Resetting the parent here makes the first object of each chain a root; the other nine
        // each hang below the one before, so a chain is ten levels deep.
        Transform* parent = nullptr;
        for (int i = 0; i < kChainLength; ++i)
        {
            GameObject& gameObject = CreateGameObject("Node", "Transform", nullptr);
            Transform* transform = GetTransform(gameObject);
            if (parent != nullptr)
                transform->SetParent(parent, 0);
            parent = transform;
        }
    }
}

// The created pointers are dropped at once, so nothing here refers to the objects and the next
// collection can find them unused.
void MakeUnusedAssets(int count)
{
    for (int i = 0; i < count; ++i)
        CreateObjectFromClassID(PreloadData::kClassID, 0, kMemBaseObject, kCreateAndRegister)->Reset();
}

void BM_UnloadUnusedAssetsSettledScene(benchmark::State& state)
{
    StartObjectModel();
    // This untimed pass removes what start-up or an earlier benchmark left behind, so the timed
    // passes measure the walk over the scene alone.
    GarbageCollectSharedAssets();
    for (auto _ : state)
        GarbageCollectSharedAssets();
}
BENCHMARK(BM_UnloadUnusedAssetsSettledScene)->Unit(benchmark::kMillisecond);

void BM_UnloadTenThousandUnusedAssets(benchmark::State& state)
{
    StartObjectModel();
    for (auto _ : state)
    {
        // The collection consumes its batch, so each iteration needs a new one, and its creation
        // is kept off the clock. The timed part still includes the walk over the whole scene.
        state.PauseTiming();
        MakeUnusedAssets(10000);
        state.ResumeTiming();
        GarbageCollectSharedAssets();
    }
}
BENCHMARK(BM_UnloadTenThousandUnusedAssets)->Unit(benchmark::kMillisecond);

void BM_PreloadManagerIdleFrame(benchmark::State& state)
{
    StartObjectModel();
    // A fresh local manager has been given no operation to load, so each update takes the path
    // with nothing to do.
    PreloadManager manager;
    for (auto _ : state)
        manager.UpdatePreloading();
}
BENCHMARK(BM_PreloadManagerIdleFrame);
} // namespace
