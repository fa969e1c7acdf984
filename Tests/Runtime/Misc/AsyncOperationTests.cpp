/*
 * These tests cover the life of an asynchronous operation and its single coroutine slot. An
 * operation starts with one reference, and the last Release deletes it, which CountedOperation
 * reports through the shared counter gDeleted. The slot holds a resume function, a behaviour, a
 * data pointer and a cleanup function. Invoking it resumes the behaviour if that still exists,
 * then runs the cleanup and empties the slot; cleaning skips the resume.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "SettingsTestEnvironment.h"

namespace
{
// Atomic because the destructors that raise it may run on several threads at once.
std::atomic<int> gDeleted{0};

class CountedOperation : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }

protected:
    // Being protected, the destructor keeps code outside the class from deleting an instance or
    // placing one on the stack, so its end comes through Release.
    ~CountedOperation() override { ++gDeleted; }
};

// Passed as the data pointer of the callbacks, which cast it back. It must outlive the operation's
// use of the slot.
struct CoroutineRecord
{
    std::vector<Object*> resumed;
    int cleanups = 0;
};

void Resume(Object* behaviour, void* data)
{
    static_cast<CoroutineRecord*>(data)->resumed.push_back(behaviour);
}

void Cleanup(void* data)
{
    ++static_cast<CoroutineRecord*>(data)->cleanups;
}

class AsyncOperationTest : public ::testing::Test
{
protected:
    // The counter is shared by the whole file, so each test has to start it from zero.
    void SetUp() override { gDeleted = 0; }
};

TEST_F(AsyncOperationTest, BaseSlotsGiveTheirDefaults)
{
    AsyncOperation* operation = new CountedOperation();
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(operation->GetPriority(), 0);
    // The base setters have no effect: the priority remains 0 and scene activation remains
    // allowed. An operation that needs these values must override them.
    operation->SetPriority(4);
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->SetAllowSceneActivation(false);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->Release();
    EXPECT_EQ(gDeleted, 1);
}

TEST_F(AsyncOperationTest, TheLastOfSeveralHoldersDeletesIt)
{
    AsyncOperation* operation = new CountedOperation(); // the queue
    operation->Retain();                                 // the script wrapper
    operation->Retain();                                 // a waiting coroutine
    operation->Release();
    EXPECT_EQ(gDeleted, 0);
    operation->Release();
    EXPECT_EQ(gDeleted, 0);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
    EXPECT_EQ(gDeleted, 1);
}

// Many threads dropping references at once: exactly one deletion per
// operation, whatever the interleaving.
TEST_F(AsyncOperationTest, ConcurrentReleasesDeleteExactlyOnce)
{
    const int kOperations = 200;
    const int kThreads = 4;
    std::vector<AsyncOperation*> operations;
    for (int i = 0; i < kOperations; ++i)
    {
        AsyncOperation* operation = new CountedOperation();
        // Counting starts at 1 because the creation already holds one reference: 1 + 3 gives one
        // for each of the 4 threads.
        for (int t = 1; t < kThreads; ++t)
            operation->Retain();
        operations.push_back(operation);
    }
    // Holds the threads back until all of them exist, so that their releases overlap instead of
    // running one thread after another.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            for (AsyncOperation* operation : operations)
                operation->Release();
        });
    }
    go = true;
    // All threads must have ended before the counter is read, or late releases would be missed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(gDeleted, kOperations);
}

TEST_F(AsyncOperationTest, CompletingResumesALiveBehaviourThenCleansUp)
{
    Object* behaviour = CreateObjectFromClassID(EditorExtension::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    CountedOperation* operation = new CountedOperation();
    CoroutineRecord record;
    operation->SetCoroutineCallback(&Resume, behaviour, &record, &Cleanup);
    EXPECT_TRUE(operation->HasCoroutineCallback());
    operation->InvokeCoroutine();
    ASSERT_EQ(record.resumed.size(), 1u);
    EXPECT_EQ(record.resumed[0], behaviour);
    EXPECT_EQ(record.cleanups, 1);
    EXPECT_FALSE(operation->HasCoroutineCallback());
    // The slot is free again: nothing more happens.
    operation->InvokeCoroutine();
    operation->CleanCoroutine();
    EXPECT_EQ(record.cleanups, 1);
    operation->Release();
    // The operation does not own the behaviour, so the test destroys it separately.
    DestroyEngineObject(behaviour);
}

TEST_F(AsyncOperationTest, ADestroyedBehaviourGetsOnlyTheCleanup)
{
    Object* behaviour = CreateObjectFromClassID(EditorExtension::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    CountedOperation* operation = new CountedOperation();
    CoroutineRecord record;
    operation->SetCoroutineCallback(&Resume, behaviour, &record, &Cleanup);
    // The behaviour dies while the operation still refers to it. The operation must detect this
    // and not pass the dead pointer on, but the cleanup is still due, since it is what frees the
    // callback data.
    DestroyEngineObject(behaviour);
    operation->InvokeCoroutine();
    EXPECT_TRUE(record.resumed.empty());
    EXPECT_EQ(record.cleanups, 1);
    operation->Release();
}

TEST_F(AsyncOperationTest, WithoutABehaviourOnlyTheCleanupRuns)
{
    CountedOperation* operation = new CountedOperation();
    CoroutineRecord record;
    operation->SetCoroutineCallback(&Resume, nullptr, &record, &Cleanup);
    operation->InvokeCoroutine();
    EXPECT_TRUE(record.resumed.empty());
    EXPECT_EQ(record.cleanups, 1);
    operation->Release();
}

TEST_F(AsyncOperationTest, CleaningAStoppedOperationNeverResumes)
{
    Object* behaviour = CreateObjectFromClassID(EditorExtension::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    CountedOperation* operation = new CountedOperation();
    CoroutineRecord record;
    operation->SetCoroutineCallback(&Resume, behaviour, &record, &Cleanup);
    // Cleaning drops the pending coroutine: the cleanup runs once and the behaviour is not resumed
    // although it is alive.
    operation->CleanCoroutine();
    EXPECT_TRUE(record.resumed.empty());
    EXPECT_EQ(record.cleanups, 1);
    EXPECT_FALSE(operation->HasCoroutineCallback());
    // A coroutine that ends first clears the slot with nulls.
    operation->SetCoroutineCallback(&Resume, behaviour, &record, &Cleanup);
    // Overwriting the slot with nulls does not call the old cleanup, so the count stays at 1
    // below. Whoever clears the slot this way remains responsible for the data.
    operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    operation->InvokeCoroutine();
    EXPECT_EQ(record.cleanups, 1);
    operation->Release();
    DestroyEngineObject(behaviour);
}
} // namespace
