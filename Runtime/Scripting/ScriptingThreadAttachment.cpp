// Sections: the table; the process's table; callers.

#include "Runtime/Scripting/ScriptingThreadAttachment.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The table ---------------------------------------------------------------------------------
uintptr_t AttachedThreadTable::Attach(void* domain, Thread::ThreadID caller)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // The caller's entry may lie behind a free one (an earlier thread
    // detached in between): look at all four before taking a free entry,
    // or the thread would be attached a second time.
    Entry* free = nullptr;
    for (Entry& entry : m_Entries)
    {
        if (entry.used && pthread_equal(entry.thread, caller))
        {
            ++entry.useCount;
            return static_cast<uintptr_t>(caller);
        }
        if (!entry.used && free == nullptr)
            free = &entry;
    }
    if (free == nullptr)
        return 0;
    free->thread = caller;
    free->used = true;
    free->runtimeThread = m_Runtime.attach(domain);
    free->useCount = 1;
    return static_cast<uintptr_t>(caller);
}

int AttachedThreadTable::Detach(Thread::ThreadID caller)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    for (Entry& entry : m_Entries)
    {
        if (!entry.used || !pthread_equal(entry.thread, caller))
            continue;
        if (--entry.useCount == 0)
        {
            m_Runtime.detach(entry.runtimeThread);
            entry = Entry();
        }
        return 1;
    }
    return 0;
}

int AttachedThreadTable::AttachedCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    int count = 0;
    for (const Entry& entry : m_Entries)
        count += entry.used ? 1 : 0;
    return count;
}

// ---- The process's table ---------------------------------------------------------------------
namespace
{
void* AttachToRuntime(void* domain)
{
    return mono_thread_attach(static_cast<MonoDomain*>(domain));
}

void DetachFromRuntime(void* runtimeThread)
{
    if (runtimeThread != nullptr)
        mono_thread_detach(static_cast<MonoThread*>(runtimeThread));
}

AttachedThreadTable& ProcessTable()
{
    static AttachedThreadTable table({&AttachToRuntime, &DetachFromRuntime});
    return table;
}

Thread::ThreadID gMainThread = Thread::GetCurrentThreadID();
}

uintptr_t AttachScriptingThread(void* domain)
{
    return ProcessTable().Attach(domain, Thread::GetCurrentThreadID());
}

int DetachScriptingThread()
{
    return ProcessTable().Detach(Thread::GetCurrentThreadID());
}

int CountAttachedScriptingThreads()
{
    return ProcessTable().AttachedCount();
}

void SetScriptingMainThreadToCurrent()
{
    gMainThread = Thread::GetCurrentThreadID();
}

bool IsScriptingMainThread()
{
    return Thread::EqualsCurrentThreadID(gMainThread);
}

// ---- Callers -------------------------------------------------------------------------------------
bool AttachCurrentThreadToScripting(void* domain, uintptr_t& token)
{
    token = 0;
    if (IsScriptingMainThread())
        return true;
    token = AttachScriptingThread(domain);
    if (token == 0)
        ErrorString("Could not attach the thread to the scripting runtime: all attached-thread entries are in use; "
                    "the managed call is skipped");
    return token != 0;
}

namespace
{
// The calling thread's lasting attachment, given back as the thread ends
// (its thread-local objects go before the runtime's own thread record). A
// thread that outlives the runtime detaches nothing.
struct LastingAttachment
{
    bool attached = false;
    ~LastingAttachment()
    {
        if (attached && IsManagedRuntimeRunning())
            DetachScriptingThread();
    }
};

thread_local LastingAttachment tLastingAttachment;
} // namespace

bool KeepCurrentThreadAttachedToScripting(void* domain)
{
    if (tLastingAttachment.attached)
        return true;
    uintptr_t token = 0;
    if (!AttachCurrentThreadToScripting(domain, token))
        return false;
    // The main thread attaches nothing and so has nothing to give back.
    tLastingAttachment.attached = token != 0;
    return true;
}

ScopedScriptingThreadAttachment::ScopedScriptingThreadAttachment(void* domain)
    : m_Token(0), m_CanRun(AttachCurrentThreadToScripting(domain, m_Token))
{
}

ScopedScriptingThreadAttachment::~ScopedScriptingThreadAttachment()
{
    if (m_Token != 0)
        DetachScriptingThread();
}
