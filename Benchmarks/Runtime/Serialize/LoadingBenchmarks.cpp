// Objects per second read on a loading thread from a writer-made file of
// objects (each referring to the next) and integrated on the main thread:
// all at once, against making the same objects in memory, at 10^4, 10^5 and
// 10^6 objects; and within a per-frame budget while the loading thread waits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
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

std::string FileNameFor(int objectCount)
{
    return "bench-assets-" + std::to_string(objectCount);
}

// Starts the object model once per process and writes each file once.
struct LoadingBenchmarkData
{
    std::string folder;
    std::map<int, bool> written;

    LoadingBenchmarkData()
    {
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        entries.push_back(&RegisterClass_BenchmarkAsset);
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        folder = "/tmp/ovana-loading-bench-" + std::to_string(getpid());
        CreateDirectoryTree(folder);
        SetDataFolder(folder);
    }
    ~LoadingBenchmarkData() { DeleteFileOrDirectory(folder); }

    void Write(int objectCount)
    {
        if (written[objectCount])
            return;
        written[objectCount] = true;
        std::vector<BenchmarkAsset*> made;
        made.reserve(objectCount);
        for (int i = 0; i < objectCount; ++i)
        {
            made.push_back(static_cast<BenchmarkAsset*>(
                CreateObjectFromClassID(BenchmarkAsset::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
            made.back()->m_Value = i;
        }
        ObjectFileSet files;
        for (int i = 0; i < objectCount; ++i)
        {
            made[i]->m_Next = PPtr<Object>(made[(i + 1) % objectCount]);
            files.AddObject(FileNameFor(objectCount), *made[i], i + 1);
        }
        files.WriteAll(folder);
        for (BenchmarkAsset* asset : made)
            DestroyEngineObject(asset);
    }
};

std::string EnsureData(int objectCount = kObjectCount)
{
    static LoadingBenchmarkData data;
    data.Write(objectCount);
    return FileNameFor(objectCount);
}

// Removes the loaded objects without touching their file, for the next round.
void ForgetLoadedObjects(PersistentManager& manager, const std::string& fileName, int objectCount)
{
    LockObjectCreation();
    for (int pathID = 1; pathID <= objectCount; ++pathID)
    {
        if (Object* object = Object::IDToPointer(manager.PathAndLocalIDToInstanceID(fileName, pathID)))
            DeleteObjectInternal(object);
    }
    UnlockObjectCreation();
}

// The loading thread's time counts too: the process's CPU time.
double Nanoseconds(double start)
{
    return benchmark_support::CpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID) - start;
}

double Now()
{
    return benchmark_support::CpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID);
}

// One loading thread for the whole run, as the player keeps one for all its
// loads: starting a thread per load would count its creation in every round.
class LoadingThread
{
public:
    LoadingThread() : m_Thread([this] { Serve(); }) {}
    ~LoadingThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }

    // Runs the job on the loading thread and returns when it is done.
    void Run(std::function<void()> job)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Job = std::move(job);
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return !m_Job; });
    }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Changed.wait(lock, [this] { return m_Stopping || m_Job; });
            if (m_Stopping)
                return;
            m_Job();
            m_Job = nullptr;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::function<void()> m_Job;
    bool m_Stopping = false;
    std::thread m_Thread;
};

LoadingThread& TheLoadingThread()
{
    static LoadingThread thread;
    return thread;
}

void LoadWholeFileOnLoadingThread(PersistentManager& manager, const std::string& fileName)
{
    TheLoadingThread().Run([&] { manager.LoadWholeFileThreaded(fileName, nullptr, nullptr, -1, false, nullptr); });
}

// One threaded load of the whole file and its integration, timed; the manager
// and its objects go afterwards, untimed.
double TimeLoadThreadedThenIntegrateAll(const std::string& fileName, int objectCount)
{
    auto manager = std::make_unique<PathNamePersistentManager>(0, 2);
    const double start = Now();
    LoadWholeFileOnLoadingThread(*manager, fileName);
    manager->IntegrateAllLoadedObjects();
    const double elapsed = Nanoseconds(start);
    ForgetLoadedObjects(*manager, fileName, objectCount);
    return elapsed;
}

// The floor: the same objects made in memory, each produced with its instance
// ID registered, given the same fields and awoken; destroyed afterwards,
// untimed. The timed part is a function of its own, so an instruction profile
// can count it apart.
__attribute__((noinline)) void MakeSameObjectsInMemory(std::vector<BenchmarkAsset*>& made, int objectCount)
{
    for (int i = 0; i < objectCount; ++i)
        made.push_back(static_cast<BenchmarkAsset*>(
            CreateObjectFromClassID(BenchmarkAsset::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    for (int i = 0; i < objectCount; ++i)
    {
        made[i]->m_Value = i;
        made[i]->m_Next = PPtr<Object>(made[(i + 1) % objectCount]);
    }
    for (BenchmarkAsset* asset : made)
        asset->FinishLoad(3);
}

double TimeMakeSameObjectsInMemory(int objectCount)
{
    std::vector<BenchmarkAsset*> made;
    made.reserve(objectCount);
    const double start = Now();
    MakeSameObjectsInMemory(made, objectCount);
    const double elapsed = Nanoseconds(start);
    LockObjectCreation();
    for (BenchmarkAsset* asset : made)
        DeleteObjectInternal(asset);
    UnlockObjectCreation();
    return elapsed;
}

// Google Benchmark's own figure is the load; the counters compare it, per
// object, with making the objects in memory, in alternating rounds.
void BM_LoadThreadedThenIntegrateAll(benchmark::State& state)
{
    const int objectCount = static_cast<int>(state.range(0));
    const std::string fileName = EnsureData(objectCount);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto manager = std::make_unique<PathNamePersistentManager>(0, 2);
        state.ResumeTiming();
        LoadWholeFileOnLoadingThread(*manager, fileName);
        manager->IntegrateAllLoadedObjects();
        state.PauseTiming();
        ForgetLoadedObjects(*manager, fileName, objectCount);
        manager.reset();
        state.ResumeTiming();
    }
    // Enough rounds that each side makes about a million objects: a round of
    // a small file lasts a couple of milliseconds, where one preemption or a
    // busy neighbour moves its figure by a third.
    const int rounds = std::max(objectCount >= 1000000 ? 3 : 7, 1000000 / objectCount);
    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < rounds; ++round)
    {
        ours.push_back(TimeLoadThreadedThenIntegrateAll(fileName, objectCount) / objectCount);
        reference.push_back(TimeMakeSameObjectsInMemory(objectCount) / objectCount);
    }
    state.counters["ours_ns"] = benchmark_support::Median(ours);
    state.counters["reference_ns"] = benchmark_support::Median(reference);
    state.counters["ratio"] = benchmark_support::Median(ours) / benchmark_support::Median(reference);
    state.SetItemsProcessed(state.iterations() * objectCount);
}
BENCHMARK(BM_LoadThreadedThenIntegrateAll)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The per-frame integration at the default 4 ms budget, the loading thread
// reading and then waiting (it polls every 0.1 s).
void BM_LoadThreadedWithBudgetedIntegration(benchmark::State& state)
{
    const std::string fileName = EnsureData();
    for (auto _ : state)
    {
        PathNamePersistentManager manager(0, 2);
        std::atomic<bool> done{false};
        std::thread loading([&] {
            manager.LoadWholeFileThreaded(fileName, nullptr, nullptr, -1, false, nullptr);
            manager.WaitForIntegration();
            done.store(true);
        });
        while (!done.load())
            manager.IntegrateLoadedObjects(0.004f);
        loading.join();
        state.PauseTiming();
        ForgetLoadedObjects(manager, fileName, kObjectCount);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_LoadThreadedWithBudgetedIntegration)->Unit(benchmark::kMillisecond)->UseRealTime();
}
