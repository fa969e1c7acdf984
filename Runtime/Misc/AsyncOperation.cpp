#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/Object.h"

AsyncOperation::AsyncOperation()
    : m_ReferenceCount(0), m_CoroutineContinuation(nullptr), m_CoroutineCleanup(nullptr),
      m_CoroutineData(nullptr), m_CoroutineBehaviour(0)
{
    Retain();
}

AsyncOperation::~AsyncOperation() {}

void AsyncOperation::Retain()
{
    MutexAutoLock lock(m_Lock);
    ++m_ReferenceCount;
}

void AsyncOperation::Release()
{
    // The decision to delete must rest on the value this thread decremented:
    // reading the count again after unlocking would let two threads that
    // released together both see 0 and delete twice.
    bool lastReference;
    {
        MutexAutoLock lock(m_Lock);
        lastReference = --m_ReferenceCount == 0;
    }
    if (lastReference)
        delete this;
}

int AsyncOperation::GetReferenceCount()
{
    MutexAutoLock lock(m_Lock);
    return m_ReferenceCount;
}

void AsyncOperation::SetCoroutineCallback(CoroutineContinuation continuation, Object* behaviour, void* data,
                                          CoroutineCleanup cleanup)
{
    m_CoroutineContinuation = continuation;
    m_CoroutineBehaviour = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
    m_CoroutineData = data;
    m_CoroutineCleanup = cleanup;
}

void AsyncOperation::ClearCoroutineCallback()
{
    SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
}

void AsyncOperation::InvokeCoroutine()
{
    if (m_CoroutineContinuation == nullptr)
        return;
    // Taken out of the slot first: the resumed coroutine may yield on this
    // operation again.
    const CoroutineContinuation continuation = m_CoroutineContinuation;
    const CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* const data = m_CoroutineData;
    const int32_t behaviourID = m_CoroutineBehaviour;
    ClearCoroutineCallback();

    if (behaviourID != 0)
    {
        Object* behaviour = PPtr<Object>(behaviourID).Resolve();
        if (behaviour != nullptr)
            continuation(behaviour, data);
    }
    if (cleanup != nullptr)
        cleanup(data);
}

void AsyncOperation::CleanCoroutine()
{
    if (m_CoroutineContinuation == nullptr)
        return;
    const CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* const data = m_CoroutineData;
    ClearCoroutineCallback();
    if (cleanup != nullptr)
        cleanup(data);
}
