#pragma once
// A watchdog for headless runs (--frames): a frame that has not finished
// within the stall time ends the run with exit status 3, after printing the
// managed and native stacks of the call the main thread is stuck in. Without
// it a script that never returns hangs a test run for ever, and nothing says
// where.
//
// The main thread is interrupted by a signal; its handler records the stacks
// into fixed buffers (async-signal-safe work only) and the watchdog's own
// thread prints them.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include <pthread.h>

class FrameWatchdog
{
public:
    // Writes the managed frames of the interrupted thread as text lines into
    // text, from inside a signal handler; gives the bytes written. Installed
    // by the layer that hosts the managed runtime.
    using ManagedStackCapture = size_t (*)(void* signalContext, char* text, size_t capacity);

    // Watches the calling thread (the main thread) from now on.
    FrameWatchdog(double stallSeconds, ManagedStackCapture captureManagedStack);
    ~FrameWatchdog();
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;

    // The main thread finished a frame (or a step of the start): the clock
    // starts again.
    void FrameFinished();

private:
    void Watch();
    void ReportStall(int frame);

    double m_StallSeconds;
    pthread_t m_MainThread;
    std::atomic<long long> m_LastBeatNanoseconds;
    std::atomic<int> m_FramesFinished{0};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    std::thread m_Thread;
};
