// The text asset family: OvanaEngine.TextAsset.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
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
