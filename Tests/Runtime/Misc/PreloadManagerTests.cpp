/*
 * Exercises the queue that reads levels and assets on a loading thread and finishes them on the
 * main thread. An operation is queued, its Perform runs on the loading thread, and
 * UpdatePreloading, called by the test in place of the player's loop, carries out the main-thread
 * part and resumes the waiting coroutine. Promises and gates fix the moments at which the two
 * threads meet, while recorded names and calls show the order. Queued operations are shared by
 * reference count: a test keeps its own reference, so it can still inspect an operation after the
 * manager has let go, and releases it after stopping the manager.
 */
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "PreloadTestEnvironment.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The order operations ran in: added to by the loading thread, read by the test's thread.
class OperationOrder
{
public:
    void Add(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Names.push_back(name);
    }
    std::vector<std::string> Names() const
    {
        // Returns a copy made under the lock, so the caller can compare it while the loading
        // thread goes on adding.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Names;
    }
    bool Empty() const { return Names().empty(); }

private:
    // Mutable so that the const Names can lock it.
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Names;
};

// An operation that records when it is performed, optionally waiting for a
// gate first, with or without a main-thread part.
class RecordedOperation : public PreloadManagerOperation
{
public:
    // The order is held by reference and so has to outlive the operation; the tests declare it
    // before they create one.
    RecordedOperation(std::string name, OperationOrder& order, bool mainThreadPart = false)
        : m_Name(std::move(name)), m_Order(order), m_MainThreadPart(mainThreadPart)
    {
    }
    void Perform() override
    {
        // Signals before waiting at the gate, so a test can tell that the loading thread is held
        // inside this operation. A promise can be set once, so an operation can be performed once.
        m_Started.set_value();
        // Without a gate the future is invalid, and waiting on it would be undefined.
        if (m_Gate.valid())
            m_Gate.wait();
        // Recorded before Complete, so whoever sees the operation done also finds its name in the
        // list.
        m_Order.Add(m_Name);
        // With a main-thread part the operation is still unfinished here; IntegrateMainThread
        // completes it later.
        if (!m_MainThreadPart)
            Complete();
    }
    void IntegrateMainThread() override
    {
        // The suffix keeps the two phases apart: "next" comes from the loading thread, "next main"
        // from the integration.
        m_Order.Add(m_Name + " main");
        Complete();
    }
    bool HasIntegrateMainThread() override { return m_MainThreadPart; }
    bool GetAllowSceneActivation() override { return m_Allow.load(); }
    void SetAllowSceneActivation(bool allow) override { m_Allow.store(allow); }

    // To be called before the operation is queued, because the gate has no lock of its own.
    void WaitFor(std::shared_future<void> gate) { m_Gate = gate; }
    // The future can be fetched once per operation; a second call would throw.
    std::future<void> Started() { return m_Started.get_future(); }

private:
    // Private, so a test cannot delete an operation directly and has to go through Release.
    ~RecordedOperation() override {}
    std::string m_Name;
    OperationOrder& m_Order;
    bool m_MainThreadPart;
    // Atomic because the test may change it while the manager is working on the operation.
    std::atomic<bool> m_Allow{true};
    std::promise<void> m_Started;
    std::shared_future<void> m_Gate;
};

// Coroutine slot: records whether the waiting coroutine resumed or was cleaned.
void Resume(Object*, void* record) { static_cast<std::vector<std::string>*>(record)->push_back("resumed"); }
// Gets the same record as Resume, so one list shows whether the coroutine was resumed, cleaned or
// both, and in which order.
void Clean(void* record) { static_cast<std::vector<std::string>*>(record)->push_back("cleaned"); }

// Calls UpdatePreloading as the loop would, until the condition holds. The condition is tested
// after each update, so at least one update runs. After 400 tries with 5 ms between them, about 2
// seconds, it returns false, so a stuck load fails the test instead of hanging it.
template <class Condition>
bool PumpUntil(PreloadManager& manager, Condition condition)
{
    for (int frame = 0; frame < 400; ++frame)
    {
        manager.UpdatePreloading();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class PreloadManagerTest : public PreloadFixture
{
protected:
    // A level file of one game object with one script.
    void DefineLevel(const std::string& path)
    {
        RecordingThreadedLoading& loading = GetRecordingLoading();
        // The order of the entries matters: the builder below takes ids[0] for the game object and
        // ids[1] for the script.
        loading.files[path] = {{1, GameObject::kClassID}, {2, MonoBehaviour::kClassID}};
        loading.builders[path] = [](const std::vector<int32_t>&, const std::vector<int32_t>& ids,
                                    std::vector<Object*>& made) {
            GameObject& gameObject = static_cast<GameObject&>(MakeUnregisteredObject(GameObject::kClassID, ids[0], "Loaded"));
            Component& script = static_cast<Component&>(MakeUnregisteredObject(MonoBehaviour::kClassID, ids[1], ""));
            // The script is attached before both objects are handed over, so the level arrives
            // with its parts already connected.
            AttachUnregistered(gameObject, script);
            made.push_back(&gameObject);
            made.push_back(&script);
        };
    }
    // Depends on the range reserved by the latest load, so it is meaningful once a level has been
    // read. While activation is held back, the ID exists but no live object has it.
    int32_t LoadedGameObjectID() const { return GetRecordingLoading().reservedFirst + 2; }
};
} // namespace

// ---- Budgets and the thread's priority ---------------------------------------------------------------
TEST(PreloadIntegrationBudget, FollowsThreadPriorityWithFourMillisecondsOtherwise)
{
    const struct
    {
        int priority;
        float seconds;
    } cases[] = {{0, 0.002f}, {1, 0.004f}, {2, 0.010f}, {4, 0.050f}, {3, 0.004f}, {-1, 0.004f}, {5, 0.004f}};
    // Priorities 0, 1, 2 and 4 have budgets of 2, 4, 10 and 50 ms. The gap at 3 and the values
    // outside the range, -1 and 5, fall back to 4 ms.
    for (const auto& test : cases)
        EXPECT_FLOAT_EQ(GetIntegrationBudgetSeconds(test.priority), test.seconds) << test.priority;
}

TEST_F(PreloadManagerTest, PrioritySetBeforeTheFirstLoadIsOverwrittenAndLaterOnesChooseTheBudget)
{
    PreloadManager manager;
    EXPECT_EQ(manager.GetThreadPriority(), 2);
    manager.SetThreadPriority(4);
    OperationOrder order;
    RecordedOperation* operation = new RecordedOperation("first", order);
    manager.AddToQueue(operation);
    manager.UpdatePreloading();
    EXPECT_TRUE(manager.IsThreadRunning());
    // The 4 set above is lost when the first load starts the thread. Priority 1 applies instead,
    // so the budget is 4 ms and not the 50 ms that 4 would give.
    EXPECT_EQ(manager.GetThreadPriority(), 1);
    // Calling back() on an empty list would be undefined, so the test stops here if no budget was
    // recorded.
    ASSERT_FALSE(GetRecordingLoading().Budgets().empty());
    EXPECT_FLOAT_EQ(GetRecordingLoading().Budgets().back(), 0.004f);

    const struct
    {
        int priority;
        float seconds;
    } cases[] = {{0, 0.002f}, {2, 0.010f}, {4, 0.050f}, {3, 0.004f}};
    for (const auto& test : cases)
    {
        // Once the thread runs, a new priority is kept and shows in the budget of the very next
        // update.
        manager.SetThreadPriority(test.priority);
        manager.UpdatePreloading();
        EXPECT_FLOAT_EQ(GetRecordingLoading().Budgets().back(), test.seconds) << test.priority;
    }
    EXPECT_TRUE(PumpUntil(manager, [&] { return operation->IsDone(); }));
    manager.Stop();
    operation->Release();
}

// ---- Order ------------------------------------------------------------------------------------------
TEST_F(PreloadManagerTest, EqualPrioritiesRunInQueueOrderAndAHigherOneOvertakes)
{
    PreloadManager manager;
    OperationOrder order;
    std::promise<void> open;
    // Holds the loading thread inside the blocker while the other operations are queued, so the
    // order of the run does not depend on timing.
    std::shared_future<void> gate = open.get_future().share();
    RecordedOperation* blocker = new RecordedOperation("blocker", order);
    blocker->WaitFor(gate);
    std::future<void> started = blocker->Started();
    manager.AddToQueue(blocker);
    manager.UpdatePreloading();
    // The blocker must have been taken from the queue before the others are added; otherwise
    // "urgent" could overtake it too.
    ASSERT_EQ(started.wait_for(std::chrono::seconds(5)), std::future_status::ready);

    std::vector<RecordedOperation*> queued;
    for (const char* name : {"a", "b", "c", "urgent"})
    {
        queued.push_back(new RecordedOperation(name, order));
        manager.AddToQueue(queued.back());
    }
    // Raised after queuing, so the manager has to compare priorities when it takes the next
    // operation, not when one is added. The last one in then runs first, while a, b and c keep
    // their order.
    queued.back()->SetPriority(1);
    EXPECT_TRUE(manager.IsLoadingOrQueued());
    open.set_value();
    manager.WaitForAllAsyncOperationsToComplete();

    EXPECT_EQ(order.Names(), (std::vector<std::string>{"blocker", "urgent", "a", "b", "c"}));
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    manager.Stop();
    blocker->Release();
    for (RecordedOperation* operation : queued)
        operation->Release();
}

// ---- Allowing activation -----------------------------------------------------------------------------
TEST_F(PreloadManagerTest, HeldBackActivationStopsAtNinetyPercentUntilAllowed)
{
    DefineLevel("level1");
    PreloadManager manager;
    PreloadLevelOperation* operation =
        manager.LoadLevel("level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadLevel, false);
    // Set before the first update, so no update can activate the level before the hold is in
    // place.
    operation->SetAllowSceneActivation(false);

    ASSERT_TRUE(PumpUntil(manager, [&] { return operation->GetProgress() >= 0.9f; }));
    // Further updates must neither move the progress nor activate the level.
    for (int frame = 0; frame < 5; ++frame)
        manager.UpdatePreloading();
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(manager.IsLoadingOrQueued());
    EXPECT_FALSE(IsAlive(LoadedGameObjectID()));
    // Reading fills 0.9 in two equal steps, 0.45 for each of the two files. The last tenth belongs
    // to activation, which brings the progress to 1.0.
    EXPECT_EQ(GetRecordingLoading().progressSeen, (std::vector<float>{0.45f, 0.9f}));

    // The loading thread hands the operation over after its read: allowing
    // activation takes effect at the first update after that.
    operation->SetAllowSceneActivation(true);
    ASSERT_TRUE(PumpUntil(manager, [&] { return operation->IsDone(); }));
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_TRUE(IsAlive(LoadedGameObjectID()));
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_EQ(PreloadEventsStartingWith("OnLevelWasLoaded"), (std::vector<std::string>{"OnLevelWasLoaded Loaded 1"}));

    // The order is what counts. The level's objects are listed under a first lock, and the shared
    // assets are read before the level. The second lock spans the level read and the copying of
    // the activation list, so nothing can come between them. The level file is unloaded after
    // that, when its objects have been handed over.
    const std::vector<std::string> expected = {"Lock",
                                               "ListLoadableObjects level1",
                                               "Unlock",
                                               "LoadObjectListThreaded",
                                               "LoadWholeFileThreaded sharedassets1.assets -1",
                                               "WaitForIntegration",
                                               "Lock",
                                               "LoadWholeFileThreaded level1 2 reserved",
                                               "CopyActivationListToQueue",
                                               "Unlock",
                                               "UnloadFile level1",
                                               "UnloadUnusedFiles"};
    EXPECT_EQ(GetRecordingLoading().Calls(), expected);
    manager.Stop();
    operation->Release();
}

// What the loading screens rely on: an added level, read and held, keeps
// the running scene and wakes nothing of its own for as long as activation
// is held back, at exactly the read progress; allowed, it joins the scene
// at the next update, leaving the level index and sending no level message.
TEST_F(PreloadManagerTest, AHeldBackAdditiveLoadWakesNothingUntilAllowedThenJoinsTheScene)
{
    DefineLevel("level1");
    // Starts at 0 so that a wrong change to the added level's index 1 would show at the end.
    SetLoadedLevelIndex(0);
    GameObject& menu = MakeGameObject("Menu");
    PreloadManager manager;
    PreloadLevelOperation* operation =
        manager.LoadLevel("level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadAdditiveLevel, false);
    operation->SetAllowSceneActivation(false);

    ASSERT_TRUE(PumpUntil(manager, [&] { return operation->GetProgress() >= PreloadLevelOperation::kLevelReadProgress; }));
    for (int frame = 0; frame < 600; ++frame)
    {
        manager.UpdatePreloading();
        // An exact comparison, unlike the tolerant one in the test above: code that compares the
        // progress with the constant must not see a value slightly below it.
        ASSERT_EQ(operation->GetProgress(), PreloadLevelOperation::kLevelReadProgress) << "frame " << frame;
        ASSERT_FALSE(operation->IsDone()) << "frame " << frame;
    }
    EXPECT_TRUE(manager.IsLoadingOrQueued());
    // Neither alive under its ID nor awake: the objects read so far stay invisible to the running
    // scene.
    EXPECT_FALSE(IsAlive(LoadedGameObjectID()));
    EXPECT_TRUE(PreloadEventsStartingWith("awake Loaded").empty());

    operation->SetAllowSceneActivation(true);
    // One update has to be enough here, where the test above pumps until done. The 600 updates
    // before it have left the loading thread time to hand the operation over.
    manager.UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_TRUE(IsAlive(LoadedGameObjectID()));
    EXPECT_EQ(PreloadEventsStartingWith("awake Loaded").size(), 1u);
    // An additive load leaves the objects of the running scene alive.
    EXPECT_TRUE(IsAlive(menu.GetInstanceID()));
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    EXPECT_TRUE(PreloadEventsStartingWith("OnLevelWasLoaded").empty());
    // The operation can be done before the manager has become idle, so the queue is waited for
    // separately.
    ASSERT_TRUE(PumpUntil(manager, [&] { return !manager.IsLoadingOrQueued(); }));
    manager.Stop();
    operation->Release();
}

TEST_F(PreloadManagerTest, AnUnreadableLevelFileIsReportedAndTheRunningSceneStays)
{
    // "level6" is not among the double's files: it does not open.
    PreloadManager manager;
    const int levelBefore = GetLoadedLevelIndex();
    LogCapture log;
    PreloadLevelOperation* operation =
        manager.LoadLevel("level6", "", 6, PreloadLevelOperation::kLoadLevel, false);
    // A failed read still ends as done, so code waiting for the operation does not wait forever.
    // LevelFileWasUnreadable tells the failure from a success.
    ASSERT_TRUE(PumpUntil(manager, [&] { return operation->IsDone(); }));
    EXPECT_TRUE(operation->LevelFileWasUnreadable());
    EXPECT_EQ(1, log.Count("Level 6 couldn't be loaded because its file 'level6' could not be read."));
    EXPECT_EQ(GetLoadedLevelIndex(), levelBefore);
    EXPECT_TRUE(PreloadEventsStartingWith("OnLevelWasLoaded").empty());
    manager.Stop();
    operation->Release();
}

TEST_F(PreloadManagerTest, AMustCompleteOperationFinishesWithinOneUpdate)
{
    DefineLevel("level2");
    PreloadManager manager;
    PreloadLevelOperation* operation =
        manager.LoadLevel("level2", "", 2, PreloadLevelOperation::kLoadAdditiveLevel, true);
    // A single call without pumping: the final true passed to LoadLevel makes this update wait for
    // the loading thread and then activate the level as well.
    manager.UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(IsAlive(LoadedGameObjectID()));
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    manager.Stop();
    operation->Release();
}

TEST_F(PreloadManagerTest, APreloadOnlyOperationReadsTheListedAssetsAndHasNoMainThreadPart)
{
    PreloadData& preload = MakeAsset<PreloadData>("preload");
    Texture2D& first = MakeAsset<Texture2D>("first");
    Texture2D& second = MakeAsset<Texture2D>("second");
    preload.GetAssetsForEditing() = {PPtr<Object>(first.GetInstanceID()), PPtr<Object>(second.GetInstanceID())};
    // Tells the double that object 1 of the shared asset file is the preload object, which is how
    // the operation finds the list of assets.
    GetRecordingLoading().instanceIDs[{"sharedassets3.assets", 1}] = preload.GetInstanceID();
    DontDestroyOnLoad(&preload);

    PreloadManager manager;
    // With an empty level name and index -1 there is no level to activate, so the operation ends
    // on the loading thread.
    PreloadLevelOperation* operation = manager.LoadLevel("", "sharedassets3.assets", -1, 0, false);
    EXPECT_FALSE(operation->HasIntegrateMainThread());
    manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    const std::vector<int32_t> assets(operation->GetPreloadAssets().begin(), operation->GetPreloadAssets().end());
    EXPECT_EQ(assets, (std::vector<int32_t>{first.GetInstanceID(), second.GetInstanceID()}));
    const std::vector<std::string> calls = GetRecordingLoading().Calls();
    // The assets are requested by ID in the order in which the preload object lists them.
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "LoadObjectListThreaded " + std::to_string(first.GetInstanceID()) + " " +
                            std::to_string(second.GetInstanceID())),
              calls.end());
    // Nothing follows the wait: no second lock, no level read and no activation list, unlike the
    // calls of a full level load.
    EXPECT_EQ(calls.back(), "WaitForIntegration");
    manager.Stop();
    operation->Release();
}

TEST(PreloadLevelObjects, KeepsSceneObjectsAndLevelManagersByLoadMode)
{
    // Class 104 is the one in this table whose answer changes with the mode: dropped in mode 1,
    // kept in 0 and 2. Class 5 is dropped in both modes tried, while game objects and class 157
    // are kept in modes 0 and 1.
    const struct
    {
        int classID;
        int mode;
        bool kept;
    } cases[] = {
        {GameObject::kClassID, 0, true},  {GameObject::kClassID, 1, true}, {5, 0, false} /* TimeManager */,
        {5, 2, false},                    {104, 0, true},                  {104, 1, false},
        {104, 2, true},                   {157, 1, true},                  {157, 0, true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PreloadLevelOperation::KeepsLevelObject(test.classID, test.mode), test.kept)
            << test.classID << " mode " << test.mode;
}

namespace
{
// Goes through the callback's untyped pointer and lives on the test's stack, so the callback has
// to run before the test ends.
struct ChainedLoad
{
    PreloadManager* manager;
    PreloadManagerOperation* next;
    std::vector<std::string>* coroutine;
};

// Runs inside the UpdatePreloading that finished the first operation, so its calls to the manager
// are nested in that update. The manager must hold no lock and rely on no half-changed state while
// it resumes a coroutine, or this would hang or break the queue.
void QueueAndWaitForTheNext(Object*, void* data)
{
    ChainedLoad& chain = *static_cast<ChainedLoad*>(data);
    chain.coroutine->push_back("resumed");
    chain.manager->AddToQueue(chain.next);
    chain.manager->WaitForAllAsyncOperationsToComplete();
    chain.manager->UpdatePreloading();
}
} // namespace

TEST_F(PreloadManagerTest, AResumedCoroutineMayQueueAndWaitForTheNextLoad)
{
    GameObject& waiter = MakeGameObject("Waiter");
    PreloadManager manager;
    OperationOrder order;
    std::vector<std::string> firstCoroutine;
    std::vector<std::string> nextCoroutine;
    RecordedOperation* first = new RecordedOperation("first", order);
    // Has a main-thread part, so the nested wait has to integrate as well as wait for the loading
    // thread.
    RecordedOperation* next = new RecordedOperation("next", order, true);
    next->SetCoroutineCallback(&Resume, &waiter, &nextCoroutine, &Clean);
    ChainedLoad chain = {&manager, next, &firstCoroutine};
    first->SetCoroutineCallback(&QueueAndWaitForTheNext, &waiter, &chain, nullptr);
    manager.AddToQueue(first);

    // The first record is filled before the nested load starts, but the condition is tested after
    // the whole update. By then the next operation has finished too.
    ASSERT_TRUE(PumpUntil(manager, [&] { return !firstCoroutine.empty(); }));
    EXPECT_EQ(order.Names(), (std::vector<std::string>{"first", "next", "next main"}));
    EXPECT_EQ(nextCoroutine, (std::vector<std::string>{"resumed", "cleaned"}));
    // The manager has dropped its reference, which leaves the one held by this test.
    EXPECT_EQ(next->GetReferenceCount(), 1);
    manager.Stop();
    first->Release();
    next->Release();
}

// ---- Stopping ----------------------------------------------------------------------------------------
TEST_F(PreloadManagerTest, StoppingCleansQueuedCallbacksWithoutResumingThemAndReleasesThem)
{
    GameObject& waiter = MakeGameObject("Waiter");
    PreloadManager manager;
    OperationOrder order;
    std::promise<void> open;
    RecordedOperation* running = new RecordedOperation("running", order);
    running->WaitFor(open.get_future().share());
    std::future<void> started = running->Started();
    std::vector<std::string> runningCoroutine;
    running->SetCoroutineCallback(&Resume, &waiter, &runningCoroutine, &Clean);
    manager.AddToQueue(running);
    manager.UpdatePreloading();
    // The first operation is now inside Perform and no longer waiting in the queue, which is the
    // difference this test is about.
    ASSERT_EQ(started.wait_for(std::chrono::seconds(5)), std::future_status::ready);

    std::vector<std::string> queuedCoroutine;
    RecordedOperation* queued = new RecordedOperation("queued", order);
    queued->SetCoroutineCallback(&Resume, &waiter, &queuedCoroutine, &Clean);
    manager.AddToQueue(queued);
    // One reference belongs to the test and one to the queue.
    EXPECT_EQ(queued->GetReferenceCount(), 2);

    // Stop waits for the operation that is being performed, and that one waits for the gate.
    // Another thread has to open it, because this one would stay blocked in Stop.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        open.set_value();
    });
    manager.Stop();
    // A thread that is still joinable when destroyed ends the program, so it is joined before the
    // checks.
    opener.join();

    EXPECT_FALSE(manager.IsThreadRunning());
    EXPECT_EQ(order.Names(), (std::vector<std::string>{"running"}));
    // The operation under way is finished and its coroutine resumed. The queued one is never
    // performed; its callback is cleaned without being resumed, so its data is still released.
    EXPECT_EQ(runningCoroutine, (std::vector<std::string>{"resumed", "cleaned"}));
    EXPECT_EQ(queuedCoroutine, (std::vector<std::string>{"cleaned"}));
    EXPECT_EQ(queued->GetReferenceCount(), 1);
    EXPECT_EQ(running->GetReferenceCount(), 1);
    EXPECT_FALSE(manager.IsLoadingOrQueued());
    running->Release();
    queued->Release();
}

TEST_F(PreloadManagerTest, StoppingAbandonsAnOperationWhoseActivationIsHeldBack)
{
    GameObject& waiter = MakeGameObject("Waiter");
    PreloadManager manager;
    OperationOrder order;
    RecordedOperation* operation = new RecordedOperation("held", order, true);
    operation->SetAllowSceneActivation(false);
    std::vector<std::string> coroutine;
    operation->SetCoroutineCallback(&Resume, &waiter, &coroutine, &Clean);
    manager.AddToQueue(operation);
    // A recorded name proves that the loading-thread part has run. What is left is the main-thread
    // part, which the hold keeps from starting.
    ASSERT_TRUE(PumpUntil(manager, [&] { return !order.Empty(); }));

    // Stop must not wait for activation, since nobody is left to allow it. The operation is given
    // up undone: "held main" never appears and the coroutine is cleaned, not resumed.
    manager.Stop();
    EXPECT_FALSE(manager.IsThreadRunning());
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(order.Names(), (std::vector<std::string>{"held"}));
    EXPECT_EQ(coroutine, (std::vector<std::string>{"cleaned"}));
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
}

// ---- The unused-asset operation --------------------------------------------------------------------
TEST_F(PreloadManagerTest, UnloadUnusedAssetsRunsTheCollectionOnTheMainThread)
{
    LogCapture log;
    UnloadUnusedAssetsOperation* operation = UnloadUnusedAssetsOperation::Create();
    // Create puts the operation into the global manager's queue itself, so no AddToQueue is
    // needed.
    EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    // Nothing is unused, hence the 0. The expected text stops before the number of loaded objects,
    // which depends on what else is alive.
    EXPECT_TRUE(ConsoleHas(log, "\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: "))
        << log.Console();
    // Stopping the global manager comes before the count is checked, so that the test's own
    // reference is the one left.
    StopPreloadManager();
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
}
