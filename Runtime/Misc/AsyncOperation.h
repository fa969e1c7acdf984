#pragma once
// AsyncOperation: reference-counted base of the background work a script can
// wait on (level loads, the unused-asset collection, user-authorization
// requests), with one slot for the coroutine that waits on it.
//
// A new operation starts with one reference, owned by its creator. The engine
// side and the script wrapper each hold one; the last Release deletes it, on
// whichever thread dropped it.

#include <cstdint>

#include "Runtime/Threads/Mutex.h"

class Object;

class AsyncOperation
{
public:
    // Resumes the waiting coroutine of behaviour with data.
    using CoroutineContinuation = void (*)(Object* behaviour, void* data);
    // Releases what the coroutine keeps in data.
    using CoroutineCleanup = void (*)(void* data);

    AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    void Retain();
    // Deletes the operation when this drops the last reference.
    void Release();
    int GetReferenceCount();

    // All nulls clear the slot. The behaviour is kept by instance ID, so a
    // destroyed behaviour is noticed when the operation completes.
    void SetCoroutineCallback(CoroutineContinuation continuation, Object* behaviour, void* data,
                              CoroutineCleanup cleanup);
    bool HasCoroutineCallback() const { return m_CoroutineContinuation != nullptr; }
    // The waiting coroutine's data, null without one.
    void* GetCoroutineData() const { return m_CoroutineData; }
    // Main thread: resumes the waiting coroutine (when its behaviour still
    // exists), always runs its cleanup, and frees the slot.
    void InvokeCoroutine();
    // Main thread: runs the cleanup without resuming and frees the slot.
    void CleanCoroutine();

protected:
    // Only Release deletes an operation.
    virtual ~AsyncOperation();

private:
    void ClearCoroutineCallback();

    int m_ReferenceCount;
    Mutex m_Lock;
    CoroutineContinuation m_CoroutineContinuation;
    CoroutineCleanup m_CoroutineCleanup;
    void* m_CoroutineData;
    int32_t m_CoroutineBehaviour;
};
