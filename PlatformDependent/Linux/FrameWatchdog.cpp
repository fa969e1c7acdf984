// Sections: the stuck thread's signal; the watch; the report.

#include "PlatformDependent/Linux/FrameWatchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include <execinfo.h>
#include <semaphore.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
// ---- The stuck thread's signal ------------------------------------------------------------
// A real-time signal no library of the player uses (the managed runtime
// suspends threads with its own).
int StackSignal()
{
    return SIGRTMIN + 4;
}

const int kNativeFrameCapacity = 64;
const size_t kManagedTextCapacity = 16384;

struct StuckStacks
{
    FrameWatchdog::ManagedStackCapture captureManagedStack = nullptr;
    void* nativeFrames[kNativeFrameCapacity];
    int nativeFrameCount = 0;
    void* chainFrames[kNativeFrameCapacity];
    int chainFrameCount = 0;
    char managedText[kManagedTextCapacity];
    size_t managedTextLength = 0;
    uintptr_t stackLow = 0; // the main thread's stack
    uintptr_t stackHigh = 0;
    sem_t captured;
};
StuckStacks gStacks;

// The unwinder stops at the first frame of compiled managed code, which has
// no unwind tables; the frame-pointer chain from the interrupted registers
// goes on through it (the managed code keeps frame pointers) to the native
// call that entered it, as long as each link stays inside the main thread's
// stack. Native code without frame pointers ends the chain.
int WalkFramePointers(void* context, void** frames, int capacity)
{
#if !defined(__x86_64__)
    (void)context;
    (void)frames;
    (void)capacity;
    return 0;
#else
    const ucontext_t* interrupted = static_cast<const ucontext_t*>(context);
    uintptr_t frame = static_cast<uintptr_t>(interrupted->uc_mcontext.gregs[REG_RBP]);
    int count = 0;
    if (count < capacity)
        frames[count++] = reinterpret_cast<void*>(interrupted->uc_mcontext.gregs[REG_RIP]);
    while (count < capacity && frame >= gStacks.stackLow && frame + 2 * sizeof(uintptr_t) <= gStacks.stackHigh &&
           frame % sizeof(uintptr_t) == 0)
    {
        const uintptr_t* link = reinterpret_cast<const uintptr_t*>(frame);
        if (link[1] == 0)
            break;
        frames[count++] = reinterpret_cast<void*>(link[1]);
        if (link[0] <= frame)
            break;
        frame = link[0];
    }
    return count;
#endif
}

void OnStackSignal(int, siginfo_t*, void* context)
{
    gStacks.nativeFrameCount = backtrace(gStacks.nativeFrames, kNativeFrameCapacity);
    gStacks.chainFrameCount = WalkFramePointers(context, gStacks.chainFrames, kNativeFrameCapacity);
    if (gStacks.captureManagedStack != nullptr)
        gStacks.managedTextLength = gStacks.captureManagedStack(context, gStacks.managedText, kManagedTextCapacity - 1);
    gStacks.managedText[gStacks.managedTextLength] = '\0';
    sem_post(&gStacks.captured);
}

long long NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

static void PrintFrames(void* const* frames, int count)
{
    if (count <= 0)
        return;
    char** symbols = backtrace_symbols(frames, count);
    for (int i = 0; i < count; ++i)
        PrintfConsole("  %s\n", symbols != nullptr ? symbols[i] : "?");
    free(symbols);
}

// ---- The watch ---------------------------------------------------------------------------------
FrameWatchdog::FrameWatchdog(double stallSeconds, ManagedStackCapture captureManagedStack)
    : m_StallSeconds(stallSeconds), m_MainThread(pthread_self()), m_LastBeatNanoseconds(NowNanoseconds())
{
    gStacks.captureManagedStack = captureManagedStack;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0)
    {
        void* low = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &low, &size) == 0)
        {
            gStacks.stackLow = reinterpret_cast<uintptr_t>(low);
            gStacks.stackHigh = gStacks.stackLow + size;
        }
        pthread_attr_destroy(&attributes);
    }
    sem_init(&gStacks.captured, 0, 0);
    // The first backtrace loads the unwinder, which a signal handler must not do.
    void* warm[1];
    backtrace(warm, 1);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = &OnStackSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(StackSignal(), &action, nullptr);
    m_Thread = std::thread([this] { Watch(); });
}

FrameWatchdog::~FrameWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
    signal(StackSignal(), SIG_DFL);
    sem_destroy(&gStacks.captured);
}

void FrameWatchdog::FrameFinished()
{
    m_LastBeatNanoseconds.store(NowNanoseconds(), std::memory_order_relaxed);
    m_FramesFinished.fetch_add(1, std::memory_order_relaxed);
}

void FrameWatchdog::Watch()
{
    const long long stall = static_cast<long long>(m_StallSeconds * 1e9);
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stopping)
    {
        m_Wake.wait_for(lock, std::chrono::milliseconds(100));
        if (!m_Stopping && NowNanoseconds() - m_LastBeatNanoseconds.load(std::memory_order_relaxed) > stall)
            ReportStall(m_FramesFinished.load(std::memory_order_relaxed) + 1);
    }
}

// ---- The report --------------------------------------------------------------------------------
void FrameWatchdog::ReportStall(int frame)
{
    PrintfConsole("Frame %d has not finished within %g seconds: the run is ended. The stuck call:\n", frame,
                  m_StallSeconds);
    pthread_kill(m_MainThread, StackSignal());
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 5;
    if (sem_timedwait(&gStacks.captured, &deadline) != 0)
        PrintfConsole("  (the main thread did not answer; no stack)\n");
    else
    {
        PrintfConsole("Managed stack:\n%s", gStacks.managedTextLength > 0 ? gStacks.managedText : "  (no managed frames)\n");
        PrintfConsole("Native stack:\n");
        PrintFrames(gStacks.nativeFrames + 1, gStacks.nativeFrameCount - 1); // frame 0 is the handler
        PrintfConsole("Native frames by frame pointer, through the managed code:\n");
        PrintFrames(gStacks.chainFrames, gStacks.chainFrameCount);
    }
    if (FILE* console = GetConsoleStream())
        fflush(console);
    fflush(stdout);
    fflush(stderr);
    // The main thread is still inside the stuck call: nothing may be torn
    // down under it, so no exit handlers run.
    _exit(3);
}
