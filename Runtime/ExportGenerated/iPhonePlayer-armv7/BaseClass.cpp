// The base-class families: OvanaEngine.Resources, PlayerPrefs, LayerMask,
// AssetBundleCreateRequest, Coroutine and TextAsset.
//
// Sections: resources; preferences; layers; asset bundles; coroutines; text
// assets; the tables.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ManagedAsyncOperation.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// ---- Resources ------------------------------------------------------------------------------------
// The first entry of the path, in the container's order, that is of the type
// or is a game object with a component of it. A missing resource is no error.
MonoObject* Resources_Load(MonoString* path, MonoReflectionType* type)
{
    if (type == nullptr)
    {
        RaiseNullException("(null)");
        return nullptr;
    }
    MonoClass* klass = ScriptingClassFromType(type);
    ResourceManager* resources = GetResourceManagerPtr();
    if (klass == nullptr || resources == nullptr)
        return nullptr;
    const ResourceManager::Range range = resources->GetPathRange(ScriptingStringToUTF8(path));
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Object* object = entry->second;
        MonoObject* wrapper = GetManagedWrapper(object);
        if (wrapper == nullptr)
            continue;
        MonoObject* result = nullptr;
        if (mono_class_is_subclass_of(mono_object_get_class(wrapper), klass, true))
            result = wrapper;
        else if (GameObject* gameObject = DynamicCast<GameObject>(object))
            result = GetComponentOfType(*gameObject, type);
        if (result == nullptr)
            continue;
        resources->PreloadDependencies(object->GetInstanceID());
        return result;
    }
    return nullptr;
}

// The sweep runs later, from the load queue; the handle comes back at once.
MonoObject* Resources_UnloadUnusedAssets()
{
    return CreateManagedAsyncOperation(UnloadUnusedAssetsOperation::Create());
}

// ---- Preferences ------------------------------------------------------------------------------------
MonoBoolean PlayerPrefs_HasKey(MonoString* key)
{
    return GetApplicationShell().PlayerPrefsHasKey(ScriptingStringToUTF8(key));
}

MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    return CreateScriptingString(
        GetApplicationShell().PlayerPrefsGetString(ScriptingStringToUTF8(key), ScriptingStringToUTF8(defaultValue)));
}

// ---- Layers ---------------------------------------------------------------------------------------------
int LayerMask_NameToLayer(MonoString* layerName)
{
    return StringToLayer(ScriptingStringToUTF8(layerName));
}

// ---- Asset bundles ----------------------------------------------------------------------------------------
// Nothing in this player makes an asset bundle, so no request refers to one.
MonoObject* AssetBundleCreateRequest_get_assetBundle(MonoObject*)
{
    return nullptr;
}

// ---- Coroutines ------------------------------------------------------------------------------------------
// From the finaliser: the release itself waits for the main thread.
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    ReleaseCoroutineFromManagedWrapper(static_cast<Coroutine*>(GetNativePointerField(self)));
}

// ---- Text assets -------------------------------------------------------------------------------------------
// The stored text up to its first zero byte.
MonoString* TextAsset_get_text(MonoObject* self)
{
    TextAsset* asset = GetNativeFromManaged<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    return CreateScriptingString(asset->GetScript().c_str());
}

// ---- The tables -------------------------------------------------------------------------------------------------
const InternalCallEntry kResourcesCalls[] = {
    {"OvanaEngine.Resources::Load", InternalCall(&Resources_Load)},
    {"OvanaEngine.Resources::UnloadUnusedAssets", InternalCall(&Resources_UnloadUnusedAssets)},
};

const InternalCallEntry kPlayerPrefsCalls[] = {
    {"OvanaEngine.PlayerPrefs::HasKey", InternalCall(&PlayerPrefs_HasKey)},
    {"OvanaEngine.PlayerPrefs::GetString", InternalCall(&PlayerPrefs_GetString)},
};

const InternalCallEntry kLayerMaskCalls[] = {
    {"OvanaEngine.LayerMask::NameToLayer", InternalCall(&LayerMask_NameToLayer)},
};

const InternalCallEntry kAssetBundleCreateRequestCalls[] = {
    {"OvanaEngine.AssetBundleCreateRequest::get_assetBundle", InternalCall(&AssetBundleCreateRequest_get_assetBundle)},
};

const InternalCallEntry kCoroutineCalls[] = {
    {"OvanaEngine.Coroutine::ReleaseCoroutine", InternalCall(&Coroutine_ReleaseCoroutine)},
};

const InternalCallEntry kTextAssetCalls[] = {
    {"OvanaEngine.TextAsset::get_text", InternalCall(&TextAsset_get_text)},
};
}

const InternalCallFamily kResourcesInternalCalls = MakeInternalCallFamily("OvanaEngine.Resources", kResourcesCalls);
const InternalCallFamily kPlayerPrefsInternalCalls =
    MakeInternalCallFamily("OvanaEngine.PlayerPrefs", kPlayerPrefsCalls);
const InternalCallFamily kLayerMaskInternalCalls = MakeInternalCallFamily("OvanaEngine.LayerMask", kLayerMaskCalls);
const InternalCallFamily kAssetBundleCreateRequestInternalCalls =
    MakeInternalCallFamily("OvanaEngine.AssetBundleCreateRequest", kAssetBundleCreateRequestCalls);
const InternalCallFamily kTextAssetInternalCalls = MakeInternalCallFamily("OvanaEngine.TextAsset", kTextAssetCalls);
const InternalCallFamily kCoroutineInternalCalls = MakeInternalCallFamily("OvanaEngine.Coroutine", kCoroutineCalls);
