// Sections: the record; stepping; the yielded value; starting and stopping;
// releasing; the managed handle; waiting on a download.

#include "Runtime/Mono/Coroutine.h"

#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Delayed-call passes: the frame pass, not before the next frame; the fixed
// step; the end of the frame.
const int kNextFramePasses = kRunDynamicFrameRate | kWaitForNextFrame;
const int kFixedStepPass = kRunFixedFrameRate;
const int kEndOfFramePass = kEndOfFrame;

MonoClass* CommonClass(int position)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().Class(static_cast<CommonScriptingPosition>(position)) : nullptr;
}

bool IsOfClass(MonoClass* klass, int position)
{
    MonoClass* common = CommonClass(position);
    return common != nullptr && (klass == common || ScriptingClassIsSubclassOf(klass, common));
}

// One wait through the delayed-call manager. The reference is taken before the call is registered
// and belongs to it: ReleaseCoroutine, passed as the cleanup, gives it back, so whoever calls
// Schedule keeps its own reference.
void Schedule(Coroutine& coroutine, float time, int passes)
{
    ++coroutine.refCount;
    CallDelayed(&ContinueCoroutine, PPtr<Object>(coroutine.behaviour), time, &coroutine, 0.0f, &ReleaseCoroutine,
                passes);
}
}

// ---- The record ------------------------------------------------------------------------------
MonoObject* Coroutine::GetEnumerator() const
{
    return enumeratorHandle != 0 ? ScriptingGCHandleGetTarget(enumeratorHandle) : nullptr;
}

namespace
{
// ---- The yielded value -------------------------------------------------------------------------
// What the yielded value asks for. Returns the coroutine to step at once
// (this one, when it waits on a finished coroutine), else null.
Coroutine* ProcessYield(Coroutine& coroutine)
{
    ScriptingInvocation get(coroutine.current);
    get.object = coroutine.GetEnumerator();
    get.logContext = coroutine.behaviour;
    MonoException* exception = nullptr;
    MonoObject* value = get.InvokeWithException(&exception);
    // Stopped (its component destroyed or deactivated) by the getter.
    if (exception != nullptr || coroutine.behaviour == nullptr)
        return nullptr;
    if (value == nullptr)
    {
        Schedule(coroutine, 0.0f, kNextFramePasses);
        return nullptr;
    }
    MonoClass* klass = mono_object_get_class(value);
    if (IsOfClass(klass, kCommonWaitForSeconds))
    {
        // Read straight from memory: the wait time must be the first field of the managed class,
        // directly behind the object header.
        const float seconds = *reinterpret_cast<const float*>(reinterpret_cast<const char*>(value) + sizeof(MonoObject));
        Schedule(coroutine, seconds, kNextFramePasses);
        return nullptr;
    }
    if (IsOfClass(klass, kCommonWaitForFixedUpdate))
    {
        Schedule(coroutine, 0.0f, kFixedStepPass);
        return nullptr;
    }
    if (IsOfClass(klass, kCommonWaitForEndOfFrame))
    {
        Schedule(coroutine, 0.0f, kEndOfFramePass);
        return nullptr;
    }
    if (IsOfClass(klass, kCommonCoroutine))
    {
        Coroutine* awaited = static_cast<Coroutine*>(GetNativePointerField(value));
        // Nothing to wait for: returning the coroutine itself makes Run step it again in the same
        // pass, without a new reference or a frame in between.
        if (awaited == nullptr || awaited->done)
            return &coroutine;
        if (awaited->waiter == nullptr)
        {
            // The waiting reference. It is given back by Run after this coroutine was stepped
            // again, by StopAllCoroutines, or by ReleaseCoroutine when the awaited one ends
            // without resuming it. waiter and awaited mirror each other, so each place that clears
            // one clears the other too.
            ++coroutine.refCount;
            awaited->waiter = &coroutine;
            coroutine.awaited = awaited;
            return nullptr;
        }
        // No reference is taken and nothing is scheduled here, so this yield does not resume the
        // refused coroutine, which ends once its present holders let go.
        LogMessage("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait "
                   "for another coroutine!",
                   0, OVANA_SOURCE_FILE, __LINE__, kLogModeLog, coroutine.behaviour->GetInstanceID());
        return nullptr;
    }
    AsyncOperation* operation =
        IsOfClass(klass, kCommonAsyncOperation) ? static_cast<AsyncOperation*>(GetNativePointerField(value)) : nullptr;
    if (operation != nullptr)
    {
        // Unlike a finished coroutine, a finished operation still costs one frame.
        if (operation->IsDone())
        {
            Schedule(coroutine, 0.0f, kNextFramePasses);
            return nullptr;
        }
        if (!operation->HasCoroutineCallback())
        {
            // This reference belongs to the callback, whose cleanup is ReleaseCoroutine. The
            // operation is retained in turn, because ReleaseCoroutine still asks it for its
            // callback data when the record ends.
            ++coroutine.refCount;
            operation->SetCoroutineCallback(&ContinueCoroutine, coroutine.behaviour, &coroutine, &ReleaseCoroutine);
            operation->Retain();
            coroutine.asyncOperation = operation;
            return nullptr;
        }
        ErrorStringObject("This asynchronous operation is already being yielded from another coroutine. An "
                          "asynchronous operation can only be yielded once.",
                          coroutine.behaviour->GetInstanceID());
    }
    // Reached by a yielded value of no known class, by an operation object without a native
    // pointer and by an operation that already has a callback: each resumes in the next frame.
    Schedule(coroutine, 0.0f, kNextFramePasses);
    return nullptr;
}

// ---- Stepping ------------------------------------------------------------------------------------
// One step. Returns the coroutine to step next: a finished coroutine's waiter
// (whose waiting reference the caller then drops), or this one again when it
// waits on a finished coroutine.
Coroutine* Step(Coroutine& coroutine, bool& releaseNext)
{
    releaseNext = false;
    // Holds the record through MoveNext, which runs script code that may stop this coroutine and
    // drop the other references.
    ++coroutine.refCount;
    MonoException* exception = nullptr;
    const bool more = ScriptingMethodInvokeBoolean(*coroutine.moveNext, coroutine.GetEnumerator(), nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<MonoObject*>(exception),
                              coroutine.behaviour != nullptr ? coroutine.behaviour->GetInstanceID() : 0, "");
    // Read before the release, which may delete the record. With one other holder the count is 2
    // here; a count of 1 means that only this step's reference was left, and the record must not
    // be touched again.
    const int count = coroutine.refCount;
    ReleaseCoroutine(&coroutine);
    // Stopped during its own step, or failed.
    if (count == 1 || exception != nullptr)
        return nullptr;
    if (!more)
    {
        Coroutine* waiter = coroutine.waiter;
        if (waiter == nullptr)
            return nullptr;
        // The waiter's reference passes to Run through releaseNext. Both links are cut first, so
        // that a later ReleaseCoroutine of the finished coroutine does not release the waiter a
        // second time.
        waiter->awaited = nullptr;
        coroutine.waiter = nullptr;
        releaseNext = true;
        return waiter;
    }
    if (coroutine.behaviour == nullptr)
        return nullptr;
    return ProcessYield(coroutine);
}

// Steps without recursing: chains of waiters and of finished awaited
// coroutines run in one loop, however long.
void Run(Coroutine& first)
{
    Coroutine* current = &first;
    // Whether the loop owes current a release. False for the first one, whose reference belongs to
    // the caller. If A waits on B and B finishes, Step(B) returns A with releaseNext true; A is
    // stepped and then released.
    bool releaseCurrent = false;
    while (current != nullptr)
    {
        bool releaseNext = false;
        Coroutine* next = nullptr;
        if (current->behaviour != nullptr)
            next = Step(*current, releaseNext);
        if (next == current)
        {
            // Continues at once: the reference the loop owes stays owed.
            releaseNext = releaseCurrent;
        }
        else if (releaseCurrent)
        {
            // Only after the step: a new wait has taken its own reference by now, and releasing
            // earlier could have ended the coroutine.
            ReleaseCoroutine(current);
        }
        current = next;
        releaseCurrent = releaseNext;
    }
}

// Finished records that only their managed handle still holds. The handle's
// finalizer frees each; those the runtime never finalizes (handles alive when
// it stops) are freed when it has stopped.
std::unordered_set<Coroutine*>& HeldByHandleOnly()
{
    static std::unordered_set<Coroutine*> records;
    return records;
}
// Set once the runtime has stopped: no handle is finalized after that.
bool gHandlesOutlived = false;

// Skips the reference count and the links: for records that ReleaseCoroutine has already brought
// to zero and unlinked.
void DeleteRecord(Coroutine* coroutine)
{
    if (coroutine->enumeratorHandle != 0)
        ScriptingGCHandleFree(coroutine->enumeratorHandle);
    coroutine->enumeratorHandle = 0;
    delete coroutine;
}
}

// ---- Starting and stopping --------------------------------------------------------------------------
Coroutine* StartCoroutine(MonoBehaviour& behaviour, MonoObject* enumerator, const MethodHandle* method)
{
    // Records whose managed handles the finaliser gave back are freed here,
    // on the main thread, before new ones are made.
    ProcessReleasedCoroutines();
    MonoManager* manager = GetMonoManagerPtr();
    const CommonScriptingClasses* common = manager != nullptr ? &manager->GetCommonClasses() : nullptr;
    const MethodHandle* moveNext = nullptr;
    const MethodHandle* current = nullptr;
    if (enumerator != nullptr && common != nullptr)
    {
        MethodLookupCache& methods = manager->GetMethodCache();
        moveNext = methods.GetMethodForObject(enumerator, common->Method(kCommonIEnumeratorMoveNext));
        current = methods.GetMethodForObject(enumerator, common->Method(kCommonIEnumeratorGetCurrent));
    }
    if (moveNext == nullptr || current == nullptr)
    {
        if (method != nullptr)
            LogMessageString(std::string("Coroutine '") + ScriptingMethodGetName(*method) + "' couldn't be started!", 0,
                             OVANA_SOURCE_FILE, __LINE__, kLogModeLog, behaviour.GetInstanceID());
        else
            LogMessage("Coroutine couldn't be started!", 0, OVANA_SOURCE_FILE, __LINE__, kLogModeLog,
                       behaviour.GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = new Coroutine();
    coroutine->enumeratorHandle = mono_gchandle_new(enumerator, false);
    coroutine->method = method;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = &behaviour;
    coroutine->refCount = 1;
    ListNode<Coroutine>::InsertBefore(behaviour.GetCoroutineList(), coroutine->node);

    Run(*coroutine);
    // Read before the release can delete the record. A first step that yields null leaves 2, the
    // start's reference and that of the scheduled call, so the record is returned; one that runs
    // to its end leaves 1, and null is returned.
    const int count = coroutine->refCount;
    ReleaseCoroutine(coroutine);
    return count >= 2 ? coroutine : nullptr;
}

MonoObject* CreateManagedCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    MonoClass* klass = CommonClass(kCommonCoroutine);
    MonoObject* handle = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (handle == nullptr)
        return nullptr;
    // Set only once the handle exists: a marked record outlives its last reference until the
    // handle is reported gone, so a mark without a handle would keep it until the runtime stops.
    coroutine->referencedByScript = true;
    SetNativePointerField(handle, coroutine);
    return handle;
}

MonoObject* StartCoroutineFromScript(MonoBehaviour& behaviour, MonoObject* enumerator)
{
    if (!behaviour.IsGameObjectActive())
    {
        ErrorStringObject(std::string("Coroutine couldn't be started because the the game object '") +
                              behaviour.GetName() + "' is inactive!",
                          behaviour.GetInstanceID());
        return nullptr;
    }
    return CreateManagedCoroutine(StartCoroutine(behaviour, enumerator, nullptr));
}

MonoObject* StartCoroutineByMethodName(MonoBehaviour& behaviour, const char* methodName, MonoObject* argument)
{
    const std::string name = methodName != nullptr ? methodName : "";
    if (!behaviour.IsGameObjectActive())
    {
        ErrorStringObject("Coroutine '" + name + "' couldn't be started because the the game object '" +
                              behaviour.GetName() + "' is inactive!",
                          behaviour.GetInstanceID());
        return nullptr;
    }
    const MethodHandle* method = behaviour.FindMethod(name.c_str());
    if (method == nullptr)
    {
        ErrorStringObject("Coroutine '" + name + "' couldn't be started!", behaviour.GetInstanceID());
        return nullptr;
    }
    return CreateManagedCoroutine(behaviour.CallAndStartEnumerator(method, argument));
}

void StopAllCoroutines(MonoBehaviour& behaviour)
{
    ListNode<Coroutine>& list = behaviour.GetCoroutineList();
    if (ListNode<Coroutine>::IsEmpty(list))
        return;
    // Timed, next-frame, fixed-step and end-of-frame waits go first, with no predicate to narrow
    // them to one coroutine. Their cleanup drops the references, and a record that reaches zero
    // leaves the list by itself.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayedMatching(PPtr<Object>(&behaviour), &ContinueCoroutine, nullptr, nullptr);
    while (!ListNode<Coroutine>::IsEmpty(list))
    {
        // The head is read anew each turn, because a release may end further coroutines in the
        // same list.
        Coroutine* coroutine = list.GetNext()->GetData();
        coroutine->node.RemoveFromList();
        // Run, Step and ProcessYield go no further with a coroutine once this is null.
        coroutine->behaviour = nullptr;
        if (Coroutine* awaited = coroutine->awaited)
        {
            awaited->waiter = nullptr;
            coroutine->awaited = nullptr;
            ReleaseCoroutine(coroutine);
        }
        else if (coroutine->asyncOperation != nullptr)
        {
            ReleaseCoroutine(coroutine);
        }
    }
}

namespace
{
bool IsProducedByMethodNamed(void* data, void* name)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(data);
    // A coroutine started from a bare enumerator has no method and so matches no name.
    return coroutine->method != nullptr &&
           std::strcmp(ScriptingMethodGetName(*coroutine->method), static_cast<const char*>(name)) == 0;
}
}

void StopCoroutine(MonoBehaviour& behaviour, const char* methodName)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr || methodName == nullptr)
        return;
    calls->CancelCallDelayedMatching(PPtr<Object>(&behaviour), &ContinueCoroutine, &IsProducedByMethodNamed,
                                     const_cast<char*>(methodName));
}

// ---- Resuming and releasing --------------------------------------------------------------------------
void ContinueCoroutine(Object* object, void* data)
{
    Coroutine* coroutine = static_cast<Coroutine*>(data);
    // The behaviour is null once StopAllCoroutines has stopped the coroutine. No reference is
    // dropped here on either path: that is left to the cleanup registered with the continuation.
    if (coroutine->behaviour != object)
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    Run(*coroutine);
}

// Iterates over the waiters a release frees, so a long chain needs no stack.
void ReleaseCoroutine(void* data)
{
    Coroutine* coroutine = static_cast<Coroutine*>(data);
    while (coroutine != nullptr)
    {
        if (--coroutine->refCount >= 1)
            return;
        // A script may still hold the handle; a later yield on it sees this and continues at once.
        coroutine->done = true;
        // This waiter will not be resumed any more, so the next turn of the loop drops its waiting
        // reference. If C waits on B and B on A, each with one reference, releasing A ends all
        // three.
        Coroutine* waiter = coroutine->waiter;
        coroutine->waiter = nullptr;
        if (waiter != nullptr)
            waiter->awaited = nullptr;
        if (coroutine->awaited != nullptr)
        {
            coroutine->awaited->waiter = nullptr;
            coroutine->awaited = nullptr;
        }
        coroutine->node.RemoveFromList();
        if (AsyncOperation* operation = coroutine->asyncOperation)
        {
            // The callback is cleared only while it still belongs to this record; another
            // coroutine may have set its own since.
            if (operation->GetCoroutineData() == coroutine)
                operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
            coroutine->asyncOperation = nullptr;
            operation->Release();
        }
        if (coroutine->enumeratorHandle != 0)
            ScriptingGCHandleFree(coroutine->enumeratorHandle);
        coroutine->enumeratorHandle = 0;
        // While a managed handle points here the memory must stay valid, because a script can
        // still yield it. After the runtime has stopped nothing would come back for the record, so
        // it is deleted at once.
        if (!coroutine->referencedByScript || gHandlesOutlived)
            delete coroutine;
        else
            HeldByHandleOnly().insert(coroutine);
        coroutine = waiter;
    }
}

// ---- The managed handle --------------------------------------------------------------------------------
namespace
{
// Guards gReleased, which the finaliser thread fills and the main thread empties.
std::mutex gReleasedMutex;
std::vector<Coroutine*> gReleased;

// Runs for each queued handle. A count of zero means that the coroutine has ended and the handle
// was its last holder, so the record is freed here. Otherwise it is still in use, and clearing the
// mark leaves the deletion to the final ReleaseCoroutine.
void ReleaseFromManagedWrapperNow(Coroutine* coroutine)
{
    if (!coroutine->referencedByScript)
        return;
    if (coroutine->refCount == 0)
    {
        if (coroutine->node.IsInList())
        {
            ErrorString("coroutine->m_Node.is_attached()");
            coroutine->node.RemoveFromList();
        }
        HeldByHandleOnly().erase(coroutine);
        DeleteRecord(coroutine);
        return;
    }
    coroutine->referencedByScript = false;
}
}

void ReleaseCoroutineFromManagedWrapper(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    std::lock_guard<std::mutex> lock(gReleasedMutex);
    gReleased.push_back(coroutine);
}

int ProcessReleasedCoroutines()
{
    std::vector<Coroutine*> released;
    {
        std::lock_guard<std::mutex> lock(gReleasedMutex);
        if (gReleased.empty())
            return 0;
        // Taken out under the lock and released after it, so the finaliser thread does not wait
        // for the deletions.
        released.swap(gReleased);
    }
    for (Coroutine* coroutine : released)
        ReleaseFromManagedWrapperNow(coroutine);
    return static_cast<int>(released.size());
}

void DeleteCoroutinesOfUnfinalizedHandles()
{
    // The queue is emptied first, while its records are still in the set; one left queued would be
    // deleted below and then again from the queue.
    ProcessReleasedCoroutines();
    gHandlesOutlived = true;
    std::unordered_set<Coroutine*> records;
    records.swap(HeldByHandleOnly());
    for (Coroutine* coroutine : records)
        DeleteRecord(coroutine);
}

// ---- Waiting on a download ---------------------------------------------------------------------------
namespace
{
// What one download wait needs between passes. It is the user data of a repeating delayed call,
// and WaitForWWWCleanup frees it together with the reference to the download.
struct WWWWaitRecord
{
    WWW* download;
    void (*continuation)(Object* owner, void* userData);
    Object* owner;
    void* userData;
    void (*cleanup)(void* userData);
};

bool IsWaitRecord(void* userData, void* record)
{
    return userData == record;
}

void WaitForWWWDelayedCall(Object* owner, void* userData)
{
    WWWWaitRecord* record = static_cast<WWWWaitRecord*>(userData);
    if (record->download != nullptr && !record->download->IsDone())
        return;
    // The continuation comes before the cancel, whose cleanup deletes the record and drops the
    // download.
    record->continuation(owner, record->userData);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayedMatching(PPtr<Object>(owner), &WaitForWWWDelayedCall, &IsWaitRecord, record);
}

void WaitForWWWCleanup(void* userData)
{
    WWWWaitRecord* record = static_cast<WWWWaitRecord*>(userData);
    if (record->download != nullptr)
        record->download->Release();
    if (record->cleanup != nullptr)
        record->cleanup(record->userData);
    delete record;
}
} // namespace

void WaitForWWW(WWW* download, void (*continuation)(Object* owner, void* userData), Object* owner, void* userData,
                void (*cleanup)(void* userData))
{
    WWWWaitRecord* record = new WWWWaitRecord{download, continuation, owner, userData, cleanup};
    // The wait's own reference, dropped by WaitForWWWCleanup. A null download is allowed and lets
    // the first pass run the continuation.
    if (download != nullptr)
        download->Retain();
    // Every frame pass until cancelled, never in the frame it was made in.
    CallDelayed(&WaitForWWWDelayedCall, PPtr<Object>(owner), 0.0f, record, -1.0f, &WaitForWWWCleanup,
                kRunDynamicFrameRate | kWaitForNextFrame);
}
