// Sections: access; construction; scheduling; the pass; cancelling.

#include "Runtime/GameCode/DelayedCallManager.h"

#include <iterator>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(DelayedCallManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(DelayedCallManager)

namespace
{
DelayedDestroyFunction gDelayedDestroy = nullptr;

// Null user data skips the clean-up, so a clean-up function never has to handle null.
void RunCleanup(const DelayedCallRecord& record)
{
    if (record.cleanup != nullptr && record.userData != nullptr)
        record.cleanup(record.userData);
}

// Adapts the registered destroy function to the callback signature. It is looked up when the call
// runs, not when it is scheduled, so one registered in between is used.
void DestroyDelayedObject(Object* object, void*)
{
    if (gDelayedDestroy != nullptr)
        gDelayedDestroy(object);
}

// Before the global managers exist nothing reads the clock, so 0 stands in.
double ActiveTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

int32_t FrameCount()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}
}

// ---- Access ------------------------------------------------------------------------------------
DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerFromSlot(kDelayedCallManager));
}

// Dereferences without a check; callers that may run before the manager exists need the pointer
// version, as CallDelayed does.
DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

void SetDelayedDestroyFunction(DelayedDestroyFunction destroy)
{
    gDelayedDestroy = destroy;
}

// ---- Construction ------------------------------------------------------------------------------
DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NextIterator(m_CallObjects.end()), m_TimeStamp(0)
{
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::Remove(iterator it)
{
    // Must come before the erase: stepping on from an erased iterator is undefined. Erasing from a
    // multiset leaves the other iterators valid.
    if (m_NextIterator == it)
        ++m_NextIterator;
    m_CallObjects.erase(it);
}

void DelayedCallManager::ClearAll()
{
    while (!m_CallObjects.empty())
    {
        // Copied because the removal destroys the record, and removed first so that a clean-up
        // which cancels calls cannot find it again. The loop starts over from the beginning each
        // time, so calls that a clean-up adds are cleared too.
        const DelayedCallRecord record = *m_CallObjects.begin();
        Remove(m_CallObjects.begin());
        RunCleanup(record);
    }
    m_NextIterator = m_CallObjects.end();
}

// ---- Scheduling --------------------------------------------------------------------------------
void CallDelayed(CallObjectFunction call, PPtr<Object> object, float delay, void* userData, float repeatRate,
                 CleanupUserData cleanup, int mode)
{
    DelayedCallRecord record;
    // A zero delay is dated one second back: at active time 10 the record gets 9, so it is already
    // due and sorts ahead of one due at 9.5. A delay of 2 gives 12.
    record.time = static_cast<float>(ActiveTime() + (delay == 0.0f ? -1.0 : static_cast<double>(delay)));
    // With the wait flag in frame 7 this stores 8, and passes of frame 7 skip the record. Without
    // it, -1 is below every frame count.
    record.frame = (mode & kWaitForNextFrame) ? FrameCount() + 1 : -1;
    record.repeatRate = repeatRate;
    record.repeat = repeatRate != 0.0f;
    record.userData = userData;
    record.call = call;
    record.cleanup = cleanup;
    record.object = object.GetInstanceID();
    record.mode = mode;

    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
    {
        // No manager will ever run it: give the user data back at once.
        RunCleanup(record);
        return;
    }
    // During a pass this equals the running pass's stamp, which is what holds the new call back.
    // Between passes it is the last pass's stamp, and the next pass has moved past it.
    record.timeStamp = manager->m_TimeStamp;
    // A multiset inserts after every record with an equal key.
    manager->m_CallObjects.insert(record);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    // The mask is 1 | 2 = 3, so whichever of the two passes first finds the call due destroys the
    // object. There is no user data, hence no clean-up.
    CallDelayed(&DestroyDelayedObject, object, delay, nullptr, 0.0f, nullptr, kRunFixedFrameRate | kRunDynamicFrameRate);
}

// ---- The pass ----------------------------------------------------------------------------------
void DelayedCallManager::Update(int passMask)
{
    // Clock and frame are read once, so every record in the pass is judged against the same
    // moment, narrowed to float like the stored due times.
    const float now = static_cast<float>(ActiveTime());
    const int32_t frame = FrameCount();
    // Wraps instead of overflowing; only equality with a record's stamp matters.
    m_TimeStamp = static_cast<int32_t>(static_cast<uint32_t>(m_TimeStamp) + 1u);

    iterator it = m_CallObjects.begin();
    // The set is sorted by due time, so the first record not yet due ends the pass.
    while (it != m_CallObjects.end() && it->time <= now)
    {
        // Kept in a member rather than a local so that Remove can move it on when a callback
        // cancels that very record.
        m_NextIterator = std::next(it);
        const DelayedCallRecord& record = *it;
        // Skipped records stay in the set for a later pass. A mask of 3 passes for pass bit 2 (3 &
        // 2 = 2) but not for 32 (3 & 32 = 0).
        if ((record.mode & passMask) == 0 || record.timeStamp == m_TimeStamp || record.frame > frame)
        {
            it = m_NextIterator;
            continue;
        }

        // Callbacks and clean-ups may schedule and cancel, so they get a copy
        // and run after the record has left the set.
        DelayedCallRecord call = record;
        // The record holds an instance ID instead of a pointer, so an object that is gone shows up
        // here as null and its call is dropped.
        Object* object = Object::IDToPointer(call.object);
        if (object == nullptr)
        {
            Remove(it);
            RunCleanup(call);
        }
        else if (call.repeat)
        {
            DelayedCallRecord next = call;
            // Counts from the old due time, not from now, so lateness does not add up: due at 2.0
            // with rate 0.5 and run at 2.2, it is next due at 2.5.
            next.time += next.repeatRate;
            if (next.mode & kWaitForNextFrame)
                next.frame = frame + 1;
            // However short the repeat rate, the call runs at most once per pass.
            next.timeStamp = m_TimeStamp;
            // Inserted before the callback runs, so the callback can cancel its own repeat. The
            // next record carries the same user data, so no clean-up follows the call here; a
            // callback that cancels itself has the clean-up run before it returns.
            m_CallObjects.insert(next);
            Remove(it);
            call.call(object, call.userData);
        }
        else
        {
            // The record is already gone when the callback runs, so a cancel from inside does not
            // find it and the clean-up below runs once.
            Remove(it);
            call.call(object, call.userData);
            RunCleanup(call);
        }
        it = m_NextIterator;
    }
    // Outside a pass the iterator rests at the end, which inserts and erases leave valid and no
    // removed record can equal.
    m_NextIterator = m_CallObjects.end();
}

// ---- Cancelling --------------------------------------------------------------------------------
template <class Matches>
void DelayedCallManager::CancelMatching(Matches matches)
{
    // Clean-ups run once the walk is over, so one that cancels or schedules
    // cannot pull a record from under it.
    std::vector<DelayedCallRecord, STLAllocator<DelayedCallRecord, kMemDefaultTemp>> removed;
    for (iterator it = m_CallObjects.begin(); it != m_CallObjects.end();)
    {
        // Steps on before the record may be erased; the copy pushed below outlives it for the
        // clean-up.
        iterator current = it++;
        if (!matches(*current))
            continue;
        removed.push_back(*current);
        Remove(current);
    }
    for (const DelayedCallRecord& record : removed)
        RunCleanup(record);
}

void DelayedCallManager::CancelAllCallDelayed(PPtr<Object> object)
{
    // Only IDs are compared, so the object itself is not looked up.
    const int32_t id = object.GetInstanceID();
    CancelMatching([id](const DelayedCallRecord& record) { return record.object == id; });
}

void DelayedCallManager::CancelCallDelayed2(PPtr<Object> object, CallObjectFunction a, CallObjectFunction b)
{
    const int32_t id = object.GetInstanceID();
    CancelMatching([id, a, b](const DelayedCallRecord& record) {
        return record.object == id && (record.call == a || record.call == b);
    });
}

void DelayedCallManager::CancelCallDelayedMatching(PPtr<Object> object, CallObjectFunction callback,
                                                   ShouldCancelCall predicate, void* predicateData)
{
    const int32_t id = object.GetInstanceID();
    CancelMatching([id, callback, predicate, predicateData](const DelayedCallRecord& record) {
        // Object and callback are tested first, so the predicate only sees user data that belongs
        // to this callback. It runs during the walk and must not cancel calls itself.
        return record.object == id && record.call == callback &&
               (predicate == nullptr || predicate(record.userData, predicateData));
    });
}
