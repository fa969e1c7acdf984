/*
 * Keeps the built-in skins by mode as instance IDs and resolves the requested one to its managed
 * object on each call.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUISkin.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
const int kSkinModeCount = 3;
int32_t gBuiltinSkins[kSkinModeCount] = {0, 0, 0};
}

MonoObject* LoadBuiltinGUISkin(int32_t skinMode)
{
    // This runs before the mode is checked, so a call with any mode loads skin 0 when its ID does
    // not resolve. Storing an ID instead of a pointer is what lets a skin that has gone show up as
    // null.
    if (PPtr<MonoBehaviour>(gBuiltinSkins[0]).Resolve() == nullptr)
    {
        Object* skin = GetBuiltinResourceManager().GetResource(MonoBehaviour::kClassID, kBuiltinGUISkinName);
        gBuiltinSkins[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    // The table has three entries; any other mode has no skin.
    if (skinMode < 0 || skinMode >= kSkinModeCount)
        return nullptr;
    return GetManagedWrapper(PPtr<MonoBehaviour>(gBuiltinSkins[skinMode]).Resolve());
}
