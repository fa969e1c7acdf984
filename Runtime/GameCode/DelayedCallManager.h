#pragma once
// Delayed calls: callbacks for engine objects, due at a time on the time
// manager's active clock and run in the passes of the frame their mask names.
// Records are kept by due time (equal times in the order made); a call made
// during a pass waits for a later pass. Script coroutines, the first Start of
// script components and delayed destruction are built on it.
//
// Sections: pass bits; records; the manager; scheduling and access.
//
// Player loop use: GetDelayedCallManager().Update(pass) with one pass bit:
// kRunStartupFrame at the start-up step, kRunFixedFrameRate once per fixed
// step, kRunDynamicFrameRate after Update and again after LateUpdate,
// kEndOfFrame after rendering; level loads run kAfterLoadingCompleted.

#include <cstdint>
#include <set>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Allocator/PoolAllocator.h"

// ---- Pass bits ---------------------------------------------------------------------------
enum DelayedCallMode : int
{
    kRunFixedFrameRate = 1,
    kRunDynamicFrameRate = 2,
    kRunStartupFrame = 4,
    // Not a pass: the call may not run before the next frame.
    kWaitForNextFrame = 8,
    kAfterLoadingCompleted = 16,
    kEndOfFrame = 32,
};

// ---- Records ---------------------------------------------------------------------------------
using CallObjectFunction = void (*)(Object* object, void* userData);
// Runs once the call will never run again (done, cancelled, object gone).
using CleanupUserData = void (*)(void* userData);
// True for the user data of a call to cancel.
using ShouldCancelCall = bool (*)(void* userData, void* cancelData);

struct DelayedCallRecord
{
    float time;
    // -1: any frame.
    int32_t frame;
    float repeatRate;
    bool repeat;
    void* userData;
    CallObjectFunction call;
    CleanupUserData cleanup;
    int32_t object;
    int32_t mode;
    // The pass counter when the call was made: it never runs in that pass.
    int32_t timeStamp;
};

// By due time. A due time that does not compare (NaN) sorts after every other,
// so the order stays strict and such a call is never reached by a pass.
struct DelayedCallEarlier
{
    bool operator()(const DelayedCallRecord& a, const DelayedCallRecord& b) const
    {
        return a.time < b.time || (a.time == a.time && b.time != b.time);
    }
};

// ---- The manager --------------------------------------------------------------------------------
class DelayedCallManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(DelayedCallManager, kDelayedCallManagerClassID, GlobalGameManager)
public:
    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    DECLARE_OBJECT_SERIALIZE()

    // Runs one pass (mask = one pass bit).
    void Update(int passMask);

    // Each removes calls of the object, running their clean-ups but not the callbacks.
    void CancelAllCallDelayed(PPtr<Object> object);
    void CancelCallDelayed2(PPtr<Object> object, CallObjectFunction a, CallObjectFunction b);
    // predicate null: every call of the object with that callback.
    void CancelCallDelayedMatching(PPtr<Object> object, CallObjectFunction callback, ShouldCancelCall predicate,
                                   void* predicateData);
    // Runs every clean-up and frees all records.
    void ClearAll();

private:
    using Container = std::multiset<DelayedCallRecord, DelayedCallEarlier, PoolAllocator<DelayedCallRecord>>;
    using iterator = Container::iterator;

    template <class Matches>
    void CancelMatching(Matches matches);
    // Every removal goes through here, so a pass that is running steps past
    // records that callbacks or cancels take away.
    void Remove(iterator it);

    Container m_CallObjects;
    iterator m_NextIterator;
    int32_t m_TimeStamp;

    friend void CallDelayed(CallObjectFunction call, PPtr<Object> object, float delay, void* userData,
                            float repeatRate, CleanupUserData cleanup, int mode);
};

DECLARE_CLASS_ENTRY(DelayedCallManager)

template <class TransferFunction>
void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// ---- Scheduling and access -------------------------------------------------------------------
// delay in seconds from the active time; exactly 0 means due at once, in the
// first pass that the mask allows. repeatRate 0: runs once.
void CallDelayed(CallObjectFunction call, PPtr<Object> object, float delay, void* userData, float repeatRate,
                 CleanupUserData cleanup, int mode);

// Destroys the object after the delay, in a fixed-step or frame pass.
void DestroyObjectDelayed(Object* object, float delay);
// What DestroyObjectDelayed destroys with: the checked destruction of game
// objects and components, registered by the code that provides it. Without
// one a delayed destruction does nothing.
using DelayedDestroyFunction = void (*)(Object* object);
void SetDelayedDestroyFunction(DelayedDestroyFunction destroy);

// The manager in slot 9.
DelayedCallManager& GetDelayedCallManager();
DelayedCallManager* GetDelayedCallManagerPtr();
