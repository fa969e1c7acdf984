#pragma once
// Coroutines: a script enumerator the engine steps (MoveNext) and whose
// yielded value (Current) decides when it is stepped again. One reference-
// counted record per running coroutine, held by its component's list, by
// whatever will resume it (a delayed call, a waiting coroutine, a background
// operation) and by the managed OvanaEngine.Coroutine handed to scripts.
//
// Sections: the record; starting and stopping; resuming and releasing;
// waiting on a download.

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/LinkedList.h"

class AsyncOperation;
class MonoBehaviour;
class WWW;
class Object;
struct MethodHandle;

// ---- The record ------------------------------------------------------------------------------
struct Coroutine
{
    Coroutine() : node(this) {}

    // The enumerator, kept alive and found again through a strong handle: the
    // collector moves objects.
    uint32_t enumeratorHandle = 0;
    const MethodHandle* method = nullptr;
    const MethodHandle* moveNext = nullptr;
    const MethodHandle* current = nullptr;
    MonoBehaviour* behaviour = nullptr;
    int32_t refCount = 0;
    bool referencedByScript = false;
    bool done = false;
    Coroutine* waiter = nullptr;
    Coroutine* awaited = nullptr;
    AsyncOperation* asyncOperation = nullptr;
    ListNode<Coroutine> node;

    MonoObject* GetEnumerator() const;
};

// ---- Starting and stopping --------------------------------------------------------------------------
// Runs the first step now; the record when something will resume it, else null.
Coroutine* StartCoroutine(MonoBehaviour& behaviour, MonoObject* enumerator, const MethodHandle* method);
// The two starts scripts ask for: an enumerator, or a method by name with an
// optional argument; the managed handle, or null (also when the game object
// is missing or inactive, which is logged).
MonoObject* StartCoroutineFromScript(MonoBehaviour& behaviour, MonoObject* enumerator);
MonoObject* StartCoroutineByMethodName(MonoBehaviour& behaviour, const char* methodName, MonoObject* argument);
// A managed OvanaEngine.Coroutine for a record (null for null).
MonoObject* CreateManagedCoroutine(Coroutine* coroutine);
void StopAllCoroutines(MonoBehaviour& behaviour);
// Cancels the timed, next-frame, fixed-step and end-of-frame waits of the
// coroutines whose producing method has exactly that name; coroutines waiting
// on another coroutine or an operation go on.
void StopCoroutine(MonoBehaviour& behaviour, const char* methodName);

// ---- Resuming and releasing --------------------------------------------------------------------------
// The continuation given to the delayed calls and background operations.
void ContinueCoroutine(Object* object, void* coroutine);
// Their cleanup: drops one reference.
void ReleaseCoroutine(void* coroutine);
// The managed handle was finalized (on the finaliser thread): queued for the
// main thread, which runs the release at its next delayed-call pass or
// through ProcessReleasedCoroutines.
void ReleaseCoroutineFromManagedWrapper(Coroutine* coroutine);
// The number of handles released.
int ProcessReleasedCoroutines();
// Once the runtime has stopped: frees the records whose handles it never
// finalized, and every record released from then on at once.
void DeleteCoroutinesOfUnfinalizedHandles();

// ---- Waiting on a download ---------------------------------------------------------------------------
// A yield on a download: the continuation runs with the owner and the user
// data in the first per-frame pass, from the next frame on, that finds the
// download done (or has none); the wait holds a reference to the download
// and runs cleanup(userData), when given, once it is over or cancelled.
void WaitForWWW(WWW* download, void (*continuation)(Object* owner, void* userData), Object* owner, void* userData,
                void (*cleanup)(void* userData));
