// The base-class families: OvanaEngine.Coroutine and OvanaEngine.TextAsset.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// From the finaliser: the release itself waits for the main thread.
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    ReleaseCoroutineFromManagedWrapper(static_cast<Coroutine*>(GetNativePointerField(self)));
}

const InternalCallEntry kCoroutineCalls[] = {
    {"OvanaEngine.Coroutine::ReleaseCoroutine", InternalCall(&Coroutine_ReleaseCoroutine)},
};

// The stored text up to its first zero byte.
MonoString* TextAsset_get_text(MonoObject* self)
{
    TextAsset* asset = GetNativeFromManaged<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    return CreateScriptingString(asset->GetScript().c_str());
}

const InternalCallEntry kTextAssetCalls[] = {
    {"OvanaEngine.TextAsset::get_text", InternalCall(&TextAsset_get_text)},
};
}

const InternalCallFamily kTextAssetInternalCalls = MakeInternalCallFamily("OvanaEngine.TextAsset", kTextAssetCalls);
const InternalCallFamily kCoroutineInternalCalls = MakeInternalCallFamily("OvanaEngine.Coroutine", kCoroutineCalls);
