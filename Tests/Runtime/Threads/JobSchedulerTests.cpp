/*
 * Takes the job scheduler through its group protocol: BeginGroup reserves a slot for a stated
 * number of jobs, SubmitJob hands them over, and WaitForGroup returns once the submitted ones have
 * run and frees the slot. A job is a function with a data pointer, and its return value goes to an
 * optional result. Jobs that block on purpose pin workers down, so that a test can tell which
 * threads ran the rest. The last tests use the global instance, whose worker count follows the
 * cores the process may run on.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
unsigned Double(void* data) { return *static_cast<unsigned*>(data) * 2; }

// Leaves a core for the submitting thread, with at least 2 and at most 4 workers: 8 processors
// give 4, 4 give 3, and 1 gives 2. The lower bound also covers hardware_concurrency() returning 0
// for unknown.
int WorkersForTests()
{
    const int cpus = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(2, std::min(cpus - 1, 4));
}

// runs may be shared by many jobs or belong to one; value makes a job's result recognisable.
struct CountedJob
{
    std::atomic<int>* runs;
    unsigned value;
};

unsigned CountRun(void* data)
{
    CountedJob& job = *static_cast<CountedJob*>(data);
    job.runs->fetch_add(1);
    // Never 0 for the values used here, so a result slot that was not written stands out.
    return job.value + 1;
}
} // namespace

TEST(JobScheduler, WithoutWorkersJobsRunAtOnceOnTheCaller)
{
    JobScheduler scheduler(0);
    EXPECT_EQ(scheduler.GetWorkerCount(), 0);
    const int group = scheduler.BeginGroup(2);
    EXPECT_EQ(group, 0);
    unsigned input = 21, result = 0;
    EXPECT_TRUE(scheduler.SubmitJob(group, &Double, &input, &result));
    // Already set before WaitForGroup, because SubmitJob ran the job itself.
    EXPECT_EQ(result, 42u);
    EXPECT_TRUE(scheduler.SubmitJob(-1, &Double, &input, nullptr)); // the ID is not looked at
    scheduler.WaitForGroup(group);
    EXPECT_EQ(scheduler.BeginGroup(1), 0); // freed again
    scheduler.WaitForGroup(0);
}

TEST(JobScheduler, GroupWithNoJobsIsWaitedAtOnce)
{
    JobScheduler scheduler(2);
    for (int round = 0; round < 3; ++round)
    {
        // With no job to finish last, the wait itself has to free the slot. Getting 0 again in
        // each round shows that it does.
        const int group = scheduler.BeginGroup(0);
        ASSERT_EQ(group, 0);
        scheduler.WaitForGroup(group);
    }
}

TEST(JobScheduler, FifthConcurrentGroupIsRefused)
{
    JobScheduler scheduler(1);
    LogCapture capture;
    int groups[4];
    for (int i = 0; i < 4; ++i)
        groups[i] = scheduler.BeginGroup(1);
    EXPECT_EQ(groups[0], 0);
    EXPECT_EQ(groups[3], 3);
    EXPECT_TRUE(capture.Messages().empty());
    // The four slots are taken, so the call gives -1 and logs one error instead of waiting for a
    // slot.
    EXPECT_EQ(scheduler.BeginGroup(1), -1);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message, "JobScheduler: too many job groups");
    EXPECT_EQ(capture.Messages()[0].logType, kLogTypeError);
    // The group's announced job was never submitted. Waiting covers submitted jobs only, so it
    // returns and frees slot 2.
    scheduler.WaitForGroup(groups[2]);
    EXPECT_EQ(scheduler.BeginGroup(1), 2);
    // groups[2] now names the group begun last, which was given the same ID.
    for (int i = 0; i < 4; ++i)
        scheduler.WaitForGroup(groups[i]);
}

TEST(JobScheduler, InvalidGroupIDsAreRefused)
{
    // Needs a worker: without one, SubmitJob runs the job without looking at the ID.
    JobScheduler scheduler(1);
    LogCapture capture;
    unsigned input = 1, result = 0;
    EXPECT_FALSE(scheduler.SubmitJob(-1, &Double, &input, &result));
    // Valid IDs are 0 to 3, so -1 and 4 lie just outside on either side.
    EXPECT_FALSE(scheduler.SubmitJob(4, &Double, &input, &result));
    scheduler.WaitForGroup(-1);
    EXPECT_EQ(result, 0u);
    // Two refused submissions and one refused wait.
    EXPECT_EQ(capture.Count("Invalid job group ID"), 3);
}

TEST(JobScheduler, SubmittingMoreJobsThanBegunIsRefused)
{
    JobScheduler scheduler(1);
    std::atomic<int> runs{0};
    CountedJob jobs[3] = {{&runs, 0}, {&runs, 1}, {&runs, 2}};
    LogCapture capture;
    const int group = scheduler.BeginGroup(2);
    EXPECT_TRUE(scheduler.SubmitJob(group, &CountRun, &jobs[0], nullptr));
    EXPECT_TRUE(scheduler.SubmitJob(group, &CountRun, &jobs[1], nullptr));
    // The limit counts submissions, not unfinished jobs, so this is refused even if the first two
    // have already run.
    EXPECT_FALSE(scheduler.SubmitJob(group, &CountRun, &jobs[2], nullptr));
    EXPECT_EQ(capture.Count("more jobs submitted than the job group was begun with"), 1);
    scheduler.WaitForGroup(group);
    EXPECT_EQ(runs.load(), 2);
    // A group that was never begun takes no job either.
    EXPECT_FALSE(scheduler.SubmitJob(1, &CountRun, &jobs[2], nullptr));
    EXPECT_EQ(runs.load(), 2);
}

TEST(JobScheduler, ManySmallJobsAcrossWorkersRunExactlyOnce)
{
    JobScheduler scheduler(WorkersForTests());
    constexpr int kJobs = 100000;
    // Atomics can be neither copied nor moved, so the vector is made at full size and must not
    // grow.
    std::vector<std::atomic<int>> runs(kJobs);
    std::vector<CountedJob> jobs(kJobs);
    std::vector<unsigned> results(kJobs, 0);
    // The round is part of each value, so a result left over from round 0 fails in round 1: job 5
    // gives 16 first and 17 then.
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < kJobs; ++i)
        {
            // Resetting is fine here because the wait of the previous round has ended and no job
            // is still counting.
            runs[i] = 0;
            jobs[i] = {&runs[i], static_cast<unsigned>(i * 3 + round)};
        }
        const int group = scheduler.BeginGroup(kJobs);
        ASSERT_GE(group, 0);
        for (int i = 0; i < kJobs; ++i)
            ASSERT_TRUE(scheduler.SubmitJob(group, &CountRun, &jobs[i], &results[i]));
        scheduler.WaitForGroup(group);
        for (int i = 0; i < kJobs; ++i)
        {
            ASSERT_EQ(runs[i].load(), 1) << "job " << i;
            ASSERT_EQ(results[i], static_cast<unsigned>(i * 3 + round + 1)) << "job " << i;
        }
    }
}

TEST(JobScheduler, SeveralGroupsAtOnce)
{
    JobScheduler scheduler(WorkersForTests());
    constexpr int kJobs = 2000;
    std::atomic<int> runs{0};
    std::vector<CountedJob> jobs(4 * kJobs, CountedJob{&runs, 0});
    int groups[4];
    for (int g = 0; g < 4; ++g)
    {
        groups[g] = scheduler.BeginGroup(kJobs);
        for (int i = 0; i < kJobs; ++i)
            scheduler.SubmitJob(groups[g], &CountRun, &jobs[g * kJobs + i], nullptr);
    }
    // Waits in the reverse of the order the groups were begun in; one group's wait must not depend
    // on another being waited for first.
    for (int g = 3; g >= 0; --g)
        scheduler.WaitForGroup(groups[g]);
    EXPECT_EQ(runs.load(), 4 * kJobs);
}

namespace
{
// A two-way handshake: started tells the test that a worker is inside the job, and release lets
// that worker go.
struct BlockingJob
{
    std::atomic<bool> started{false};
    Semaphore release;
};

unsigned Block(void* data)
{
    BlockingJob& job = *static_cast<BlockingJob*>(data);
    job.started = true;
    job.release.Wait();
    return 0;
}

// Written by the thread that runs the job and read only after WaitForGroup, so it needs no atomic.
struct WhereJob
{
    Thread::ThreadID ranOn;
};

unsigned RecordThread(void* data)
{
    static_cast<WhereJob*>(data)->ranOn = Thread::GetCurrentThreadID();
    return 0;
}
} // namespace

TEST(JobScheduler, WaiterRunsTheGroupsJobsWhenWorkersAreBusy)
{
    JobScheduler scheduler(1);
    Thread::Sleep(0.05); // let the worker go idle so the submission wakes it
    BlockingJob blocker;
    const int busy = scheduler.BeginGroup(1);
    scheduler.SubmitJob(busy, &Block, &blocker, nullptr);
    // Polls for about two seconds at least before giving up, so a worker that never wakes fails
    // the test instead of hanging it.
    for (int i = 0; i < 2000 && !blocker.started; ++i)
        Thread::Sleep(0.001);
    ASSERT_TRUE(blocker.started) << "the worker never took the blocking job";

    std::vector<WhereJob> jobs(50);
    const int group = scheduler.BeginGroup(50);
    for (WhereJob& job : jobs)
        scheduler.SubmitJob(group, &RecordThread, &job, nullptr);
    // The only worker sits in Block, so these 50 jobs can run nowhere but on the thread waiting
    // here. That is why each recorded ID must be the test's own thread.
    scheduler.WaitForGroup(group);
    for (const WhereJob& job : jobs)
        EXPECT_TRUE(Thread::EqualsCurrentThreadID(job.ranOn));

    // Has to come before the wait: the worker stays in release.Wait() until this post, and the
    // group would never finish.
    blocker.release.Post();
    scheduler.WaitForGroup(busy);
}

namespace
{
struct GatheringJob
{
    std::atomic<int>* inside;
    std::atomic<bool>* release;
};

// Holds its thread until release is set, so no worker can take two jobs and inside counts distinct
// workers.
unsigned Gather(void* data)
{
    GatheringJob& job = *static_cast<GatheringJob*>(data);
    job.inside->fetch_add(1);
    while (!job.release->load())
        Thread::Sleep(0.0005);
    return 0;
}
} // namespace

// The submitter wakes only a few workers and each woken worker wakes more:
// every idle worker must still be reached while jobs wait for one.
TEST(JobScheduler, EveryIdleWorkerWakesForWaitingJobs)
{
    const int workers = WorkersForTests();
    JobScheduler scheduler(workers);
    for (int round = 0; round < 3; ++round)
    {
        Thread::Sleep(0.05); // every worker idle, so only wakes can start them
        std::atomic<int> inside{0};
        std::atomic<bool> release{false};
        std::vector<GatheringJob> jobs(static_cast<size_t>(workers), GatheringJob{&inside, &release});
        const int group = scheduler.BeginGroup(workers);
        for (GatheringJob& job : jobs)
            ASSERT_TRUE(scheduler.SubmitJob(group, &Gather, &job, nullptr));
        // The caller runs none of them: only workers can gather.
        for (int i = 0; i < 5000 && inside.load() < workers; ++i)
            Thread::Sleep(0.001);
        // Not an ASSERT: on failure the code must still go on to set release and wait, since the
        // jobs point at this round's locals.
        EXPECT_EQ(inside.load(), workers) << "round " << round;
        release = true;
        scheduler.WaitForGroup(group);
    }
}

TEST(JobScheduler, GlobalInstanceHasOneWorkerPerSpareProcessor)
{
    // Relies on earlier tests leaving no global instance behind.
    EXPECT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    cpu_set_t cores;
    ASSERT_EQ(sched_getaffinity(0, sizeof(cores), &cores), 0);
    const int cpus = CPU_COUNT(&cores);
    // One core is left for the thread that waits: 8 allowed cores give 7 workers, and a single
    // core gives 0, where jobs run on the caller.
    EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), std::max(0, std::min(cpus - 1, 128)));
    EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 4);
    for (int i = 0; i < GetJobScheduler()->GetWorkerCount(); ++i)
        EXPECT_STREQ(GetJobScheduler()->GetWorker(i).GetName(), "OvanaWorker");
    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
}

// Narrowed to two of its cores (as taskset does), the process gets one worker:
// more would take turns with the waiting thread on the same two cores.
TEST(JobScheduler, GlobalInstanceCountsOnlyTheCoresTheProcessMayRunOn)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    // With two cores or fewer, the narrowed set would be no smaller than the full one.
    if (CPU_COUNT(&all) < 3)
        GTEST_SKIP() << "needs three cores to narrow";
    cpu_set_t two;
    CPU_ZERO(&two);
    // Takes the first two cores that are allowed, whose numbers may have gaps: from 2, 5 and 7 it
    // picks 2 and 5.
    for (int core = 0; core < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++core)
        if (CPU_ISSET(core, &all))
            CPU_SET(core, &two);
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    CreateJobScheduler();
    // Kept in a local, so that the scheduler is gone and the full core set restored before the
    // count is checked. Otherwise later tests on this thread would stay on two cores.
    const int workers = GetJobScheduler()->GetWorkerCount();
    DestroyJobScheduler();
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(workers, 1);
}
