#pragma once
// Attaching native threads to the managed runtime: managed code runs only on
// threads the runtime knows. A table of four attached threads with a use
// count each makes nested or repeated attach/detach pairs on one thread attach
// it once.
//
// Sections: the table; the process's table; callers.

#include <cstdint>
#include <mutex>

#include "Runtime/Threads/Thread.h"

// ---- The table ---------------------------------------------------------------------------------
// The runtime's attach and detach, replaceable so the table can be tested alone.
struct ScriptingThreadRuntime
{
    void* (*attach)(void* domain);
    void (*detach)(void* runtimeThread);
};

class AttachedThreadTable
{
public:
    static const int kCapacity = 4;

    explicit AttachedThreadTable(ScriptingThreadRuntime runtime) : m_Runtime(runtime) {}

    // A non-zero token on success, 0 when all entries belong to other threads.
    uintptr_t Attach(void* domain, Thread::ThreadID caller);
    // 1 when the caller had an entry, else 0.
    int Detach(Thread::ThreadID caller);
    int AttachedCount() const;

private:
    struct Entry
    {
        Thread::ThreadID thread;
        bool used;
        void* runtimeThread;
        uint32_t useCount;
    };

    ScriptingThreadRuntime m_Runtime;
    mutable std::recursive_mutex m_Mutex;
    Entry m_Entries[kCapacity] = {};
};

// ---- The process's table ---------------------------------------------------------------------
uintptr_t AttachScriptingThread(void* domain);
int DetachScriptingThread();
int CountAttachedScriptingThreads();
// The thread that runs the player loop never uses the table.
void SetScriptingMainThreadToCurrent();
bool IsScriptingMainThread();

// ---- Callers -------------------------------------------------------------------------------------
// Attaches the calling thread for its lifetime unless it is the main thread.
// A thread whose attach failed must not run managed code: CanRunManagedCode
// is then false and the attach failure has been logged.
class ScopedScriptingThreadAttachment
{
public:
    explicit ScopedScriptingThreadAttachment(void* domain);
    ~ScopedScriptingThreadAttachment();
    ScopedScriptingThreadAttachment(const ScopedScriptingThreadAttachment&) = delete;
    ScopedScriptingThreadAttachment& operator=(const ScopedScriptingThreadAttachment&) = delete;

    bool CanRunManagedCode() const { return m_CanRun; }

private:
    uintptr_t m_Token;
    bool m_CanRun;
};

// The token to detach with later (0: nothing to detach); false when the
// thread may not run managed code.
bool AttachCurrentThreadToScripting(void* domain, uintptr_t& token);

// For callbacks that come many times a second on a thread the caller does not
// own (the audio kit's mixer and stream threads): the thread attaches at its
// first call and stays attached until it ends. Attaching and detaching around
// each call would make the runtime two new thread objects a call, made
// straight in its old generation: they would die only at the next full
// collection and be freed after their finalisers, so the managed heap grows
// between full collections by tens of them a second. False as for
// AttachCurrentThreadToScripting; a later call tries again.
bool KeepCurrentThreadAttachedToScripting(void* domain);
