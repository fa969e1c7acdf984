// Objects per second read on a loading thread from a writer-made file of 10^5
// objects (each referring to the next) and integrated on the main thread:
// all at once, and within a per-frame budget while the loading thread waits.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

namespace
{
class BenchmarkAsset : public Object
{
    DECLARE_OBJECT_CLASS(BenchmarkAsset, kFirstTestClassID + 3, Object)
public:
    BenchmarkAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    void FinishLoad(int) override { ++awakened; }

    int32_t m_Value = 0;
    PPtr<Object> m_Next;
    int awakened = 0;
};

template <class TransferFunction>
void BenchmarkAsset::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Value);
    TRANSFER(m_Next);
}
}

IMPLEMENT_OBJECT_CLASS(BenchmarkAsset, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(BenchmarkAsset)

namespace
{
const int kObjectCount = 100000;
const char kFileName[] = "bench-assets";

// Starts the object model and writes the file once per process.
struct LoadingBenchmarkData
{
    std::string folder;

    LoadingBenchmarkData()
    {
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        entries.push_back(&RegisterClass_BenchmarkAsset);
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        folder = "/tmp/ovana-loading-bench-" + std::to_string(getpid());
        CreateDirectoryTree(folder);
        SetDataFolder(folder);

        std::vector<BenchmarkAsset*> made;
        for (int i = 0; i < kObjectCount; ++i)
        {
            made.push_back(static_cast<BenchmarkAsset*>(
                CreateObjectFromClassID(BenchmarkAsset::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
            made.back()->m_Value = i;
        }
        ObjectFileSet files;
        for (int i = 0; i < kObjectCount; ++i)
        {
            made[i]->m_Next = PPtr<Object>(made[(i + 1) % kObjectCount]);
            files.AddObject(kFileName, *made[i], i + 1);
        }
        files.WriteAll(folder);
        for (BenchmarkAsset* asset : made)
            DestroyEngineObject(asset);
    }
    ~LoadingBenchmarkData() { DeleteFileOrDirectory(folder); }
};

void EnsureData()
{
    static LoadingBenchmarkData data;
}

// Removes the loaded objects without touching their file, for the next round.
void ForgetLoadedObjects(PersistentManager& manager)
{
    LockObjectCreation();
    for (int pathID = 1; pathID <= kObjectCount; ++pathID)
    {
        if (Object* object = Object::IDToPointer(manager.PathAndLocalIDToInstanceID(kFileName, pathID)))
            DeleteObjectInternal(object);
    }
    UnlockObjectCreation();
}

void BM_LoadThreadedThenIntegrateAll(benchmark::State& state)
{
    EnsureData();
    for (auto _ : state)
    {
        PathNamePersistentManager manager(0, 2);
        std::thread loading([&] { manager.LoadWholeFileThreaded(kFileName, nullptr, nullptr, -1, false, nullptr); });
        loading.join();
        manager.IntegrateAllLoadedObjects();
        state.PauseTiming();
        ForgetLoadedObjects(manager);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_LoadThreadedThenIntegrateAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The per-frame integration at the default 4 ms budget, the loading thread
// reading and then waiting (it polls every 0.1 s).
void BM_LoadThreadedWithBudgetedIntegration(benchmark::State& state)
{
    EnsureData();
    for (auto _ : state)
    {
        PathNamePersistentManager manager(0, 2);
        std::atomic<bool> done{false};
        std::thread loading([&] {
            manager.LoadWholeFileThreaded(kFileName, nullptr, nullptr, -1, false, nullptr);
            manager.WaitForIntegration();
            done.store(true);
        });
        while (!done.load())
            manager.IntegrateLoadedObjects(0.004f);
        loading.join();
        state.PauseTiming();
        ForgetLoadedObjects(manager);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_LoadThreadedWithBudgetedIntegration)->Unit(benchmark::kMillisecond)->UseRealTime();
}
