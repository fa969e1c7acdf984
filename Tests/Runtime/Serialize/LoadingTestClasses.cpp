/*
 * Gives LoadingAsset its threaded awake, which counts the call, resolves the stored reference on
 * the calling thread and then runs the test's hook, if one is set.
 */
#include "Tests/Runtime/Serialize/LoadingTestClasses.h"

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(LoadingAsset, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(LoadingAsset)

void LoadingAsset::FinishLoadThreaded()
{
    finishLoadThreadedCount.fetch_add(1);
    resolvedOnLoadingThread = ResolveInstanceIDThreadSafe(m_Reference.GetInstanceID());
    if (ThreadedAwakeHook())
        ThreadedAwakeHook()(*this);
}

std::function<void(LoadingAsset&)>& LoadingAsset::ThreadedAwakeHook()
{
    // A function-local static, so one hook serves every asset.
    static std::function<void(LoadingAsset&)> hook;
    return hook;
}
