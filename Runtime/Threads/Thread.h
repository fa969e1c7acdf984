#pragma once
// Every engine-owned thread is started through Thread: the thread gets its own
// stack allocator for temporary memory (128 KiB) for the time its entry runs.

#include <time.h>

#include <atomic>

class Thread
{
public:
    // The system thread handle (checked against it where threads are made).
    using ThreadID = unsigned long;
    using EntryFunction = unsigned (*)(void* userData);

    // Priority levels; any other value acts as the lowest.
    enum Priority
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4,
    };

    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // A stack size of 0 takes the system's default. The processor is recorded only.
    void Start(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    void Join(bool requestQuit);
    bool QuitRequested() const { return m_QuitRequested.load(); }
    bool IsRunning() const { return m_Running.load(); }

    // Takes effect at once on a running thread, else when it starts.
    void SetPriority(int level);
    int GetPriority() const { return m_Priority; }
    // The system priority the thread had when it was created.
    int GetDefaultPriority() const { return m_DefaultPriority; }
    int GetProcessor() const { return m_Processor; }

    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    static void Sleep(double seconds);
    // The request Sleep hands to the system.
    static timespec SleepDuration(double seconds);

    // The system priority of a level within a policy's range.
    static int PriorityForLevel(int level, int minimum, int maximum, int defaultPriority);

    static ThreadID GetCurrentThreadID();
    static bool EqualsCurrentThreadID(ThreadID thread);

private:
    static void* RunThreadWrapper(void* thread);
    void ApplyPriority(int level);

    ThreadID m_Thread = 0;
    int m_DefaultPriority = 0;
    int m_Processor = -1;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    int m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};
