// Sections: the table; filling.

#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingLookupCaches.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- The table -------------------------------------------------------------------------------
namespace
{
const char kEngine[] = "OvanaEngine";
const char kSystem[] = "System";
const char kCollections[] = "System.Collections";
const char kGameCenter[] = "OvanaEngine.SocialPlatforms.GameCenter";
const bool L = true;  // a failed lookup is logged
const bool S = false; // silent

// The helpers below build table rows and look nothing up. They are constexpr, so rows made from
// constant names and flags need no code at startup. A row keeps the name pointers without copying
// the text, so names must be literals or other static strings.
constexpr CommonScriptingEntry Class(const char* nameSpace, const char* name, bool logged)
{
    return {CommonLookup::kClass, nameSpace, name, nullptr, logged};
}
constexpr CommonScriptingEntry EngineClass(const char* name, bool logged)
{
    return Class(kEngine, name, logged);
}
// className is the class searched first; the lookup accepts a method inherited from one of its
// bases as well.
constexpr CommonScriptingEntry Method(const char* nameSpace, const char* className, const char* method, bool logged)
{
    return {CommonLookup::kMethod, nameSpace, className, method, logged};
}
constexpr CommonScriptingEntry EngineMethod(const char* className, const char* method, bool logged)
{
    return Method(kEngine, className, method, logged);
}
// The logged flag is fixed to false, so a class missing under this kind of lookup leaves a null
// slot and no message.
constexpr CommonScriptingEntry ManagerClass(const char* nameSpace, const char* name)
{
    return {CommonLookup::kManagerClass, nameSpace, name, nullptr, false};
}
// For lookups that need no names. The name fields are null, so LookUp must not read them in the
// cases these rows select.
constexpr CommonScriptingEntry Special(CommonLookup lookup)
{
    return {lookup, nullptr, nullptr, nullptr, false};
}
// Holds a position open, so the rows after it keep their numbers while the slot itself stays null.
constexpr CommonScriptingEntry kUnfilled = {CommonLookup::kNone, nullptr, nullptr, nullptr, false};
}

// A row's position is the index of its slot in the filled table, so inserting or removing a row in
// the middle would shift all later slots away from the constants that name them. Replace a row
// that is no longer needed with kUnfilled. Two rows may name the same class, as Event does at 47
// and 86; the second is then answered from the class cache. Too few rows would still compile and
// leave zeroed entries at the end.
const CommonScriptingEntry kCommonScriptingEntries[kCommonScriptingClassCount] = {
    /*   0 */ EngineClass("MonoBehaviour", L),
    /*   1 */ EngineClass("Component", L),
    /*   2 */ EngineClass("ScriptableObject", L),
    /*   3 */ EngineClass("Vector2", L),
    /*   4 */ EngineClass("Vector3", L),
    /*   5 */ EngineClass("Vector4", L),
    /*   6 */ EngineClass("Rect", L),
    /*   7 */ EngineClass("RectOffset", L),
    /*   8 */ EngineClass("Quaternion", L),
    /*   9 */ EngineClass("Matrix4x4", L),
    /*  10 */ EngineClass("Bounds", L),
    /*  11 */ EngineClass("Resolution", L),
    /*  12 */ EngineClass("Particle", L),
    /*  13 */ EngineClass("Color", L),
    /*  14 */ EngineClass("Color32", L),
    /*  15 */ EngineClass("RaycastHit", S),
    /*  16 */ EngineClass("AnimationState", S),
    /*  17 */ EngineClass("Collider", S),
    /*  18 */ EngineClass("Camera", L),
    /*  19 */ EngineClass("RenderTexture", L),
    /*  20 */ EngineClass("LayerMask", L),
    /*  21 */ EngineClass("SerializeField", L),
    /*  22 */ Special(CommonLookup::kEnumClass),
    /*  23 */ Class(kCollections, "IEnumerator", S),
    /*  24 */ Class(kSystem, "Object", S),
    /*  25 */ Class(kSystem, "UInt16", S),
    /*  26 */ Class(kSystem, "UInt32", S),
    /*  27 */ Class(kSystem, "Int16", S),
    /*  28 */ Class(kSystem, "MulticastDelegate", S),
    /*  29 */ Class(kSystem, "Byte", S),
    /*  30 */ Class(kSystem, "Int32", S),
    /*  31 */ Class(kSystem, "String", S),
    /*  32 */ Class(kSystem, "Single", S),
    /*  33 */ Class(kSystem, "Double", S),
    /*  34 */ EngineClass("WaitForSeconds", L),
    /*  35 */ EngineClass("WaitForFixedUpdate", L),
    /*  36 */ EngineClass("WaitForEndOfFrame", L),
    /*  37 */ EngineClass("CharacterInfo", L),
    /*  38 */ EngineMethod("Font", "InvokeFontTextureRebuildCallback_Internal", L),
    /*  39 */ EngineClass("AssetBundleCreateRequest", L),
    /*  40 */ EngineClass("WWW", S),
    /*  41 */ kUnfilled,
    /*  42 */ EngineClass("Mesh", S),
    /*  43 */ EngineClass("Coroutine", L),
    /*  44 */ EngineClass("Collision", S),
    /*  45 */ EngineClass("ContactPoint", S),
    /*  46 */ EngineClass("ControllerColliderHit", S),
    /*  47 */ EngineClass("Event", L),
    /*  48 */ EngineClass("Object", L),
    /*  49 */ ManagerClass(kEngine, "HideInInspector"),
    /*  50 */ ManagerClass(kEngine, "SerializePrivateVariables"),
    /*  51 */ EngineClass("RPC", S),
    /*  52 */ EngineClass("HostData", S),
    /*  53 */ EngineClass("BitStream", S),
    /*  54 */ EngineClass("NetworkPlayer", S),
    /*  55 */ EngineClass("NetworkViewID", S),
    /*  56 */ EngineClass("NetworkMessageInfo", S),
    /*  57 */ EngineClass("GUIStyle", L),
    /*  58 */ EngineClass("AnimationCurve", L),
    /*  59 */ EngineClass("Keyframe", L),
    /*  60 */ EngineClass("BoneWeight", L),
    /*  61 */ EngineMethod("SetupCoroutine", "InvokeMember", L),
    /*  62 */ EngineMethod("SetupCoroutine", "InvokeStatic", L),
    /*  63 */ EngineMethod("AttributeHelperEngine", "GetRequiredComponents", L),
    /*  64 */ EngineMethod("AttributeHelperEngine", "CheckIsEditorScript", L),
    /*  65 */ EngineMethod("StackTraceUtility", "ExtractStackTrace", L),
    /*  66 */ EngineMethod("StackTraceUtility", "ExtractStringFromExceptionInternal", L),
    /*  67 */ EngineMethod("StackTraceUtility", "PostprocessStacktrace", L),
    /*  68 */ EngineMethod("Application", "CallLogCallback", L),
    /*  69 */ Method(kCollections, "IEnumerator", "MoveNext", L),
    /*  70 */ Method(kCollections, "IEnumerator", "get_Current", S),
    /*  71 */ Method(kSystem, "IDisposable", "Dispose", S),
    /*  72 */ EngineMethod("GUIUtility", "BeginGUI", L),
    /*  73 */ EngineMethod("GUIUtility", "EndGUI", L),
    /*  74 */ EngineMethod("GUI", "CallWindowDelegate", L),
    /*  75 */ EngineMethod("Terrain", "CullAllTerrains", S),
    /*  76 */ EngineMethod("Terrain", "CullAllTerrainsShadowCaster", S),
    /*  77 */ EngineClass("DetailPrototype", S),
    /*  78 */ EngineClass("TreePrototype", S),
    /*  79 */ EngineClass("TreeInstance", S),
    /*  80 */ EngineClass("SplatPrototype", S),
    /*  81 */ EngineClass("AnimationEvent", L),
    /*  82 */ EngineClass("AssetBundleRequest", L),
    /*  83 */ EngineClass("AsyncOperation", L),
    /*  84 */ EngineClass("CacheIndex", L),
    /*  85 */ EngineClass("CachedFile", S),
    /*  86 */ EngineClass("Event", L),
    /*  87 */ EngineClass("ImageEffectOpaque", S),
    /*  88 */ kUnfilled,
    /*  89 */ kUnfilled,
    /*  90 */ kUnfilled,
    /*  91 */ EngineClass("ImageEffectTransformsToLDR", S),
    /*  92 */ EngineMethod("Event", "Internal_MakeMasterEventCurrent", L),
    /*  93 */ EngineMethod("SendMouseEvents", "DoSendMouseEvents", L),
    /*  94 */ EngineClass("Gradient", L),
    /*  95 */ EngineClass("GradientColorKey", L),
    /*  96 */ EngineClass("GradientAlphaKey", L),
    /*  97 */ kUnfilled,
    /*  98 */ kUnfilled,
    /*  99 */ kUnfilled,
    /* 100 */ EngineClass("AnimatorStateInfo", L),
    /* 101 */ EngineClass("AnimatorTransitionInfo", L),
    /* 102 */ EngineClass("AnimationInfo", L),
    /* 103 */ Special(CommonLookup::kSingleArray),
    /* 104 */ ManagerClass(kGameCenter, "GameCenterPlatform"),
    /* 105 */ ManagerClass(kGameCenter, "GcScoreData"),
    /* 106 */ ManagerClass(kGameCenter, "GcAchievementData"),
    /* 107 */ ManagerClass(kGameCenter, "GcAchievementDescriptionData"),
    /* 108 */ ManagerClass(kGameCenter, "GcUserProfileData"),
};

// ---- Filling -----------------------------------------------------------------------------------
namespace
{
// Turns one row into the pointer for its slot. The result is untyped: a class for most kinds of
// lookup but a method handle for kMethod, so the reader of a slot must know which kind its row
// has. Null means not found or unfilled, and a failure does not stop the rows that follow.
void* LookUp(const CommonScriptingEntry& entry, const CommonScriptingClasses& table, ClassLookupCache& classes,
             MethodLookupCache& methods, MonoManager& manager)
{
    switch (entry.lookup)
    {
    case CommonLookup::kNone:
        return nullptr;
    case CommonLookup::kClass:
    {
        MonoClass* klass = classes.GetClass(entry.nameSpace, entry.className);
        // The flag affects the message alone; a silent row that fails gives the same null slot.
        // Readers of a slot must therefore be ready for null in either case.
        if (klass == nullptr && entry.logged)
            ErrorString(Format("Unable to find type %s.%s", entry.nameSpace, entry.className));
        return klass;
    }
    case CommonLookup::kMethod:
    {
        // Flags 0 put no limit on static or instance, or on the number of parameters. A missing
        // class and a missing method both come back as null, so the message below covers both.
        const MethodHandle* method = methods.GetMethod(entry.nameSpace, entry.className, entry.methodName, 0);
        if (method == nullptr && entry.logged)
            ErrorString(Format("Unable to find method %s in %s", entry.methodName, entry.className));
        // The cast is there because the slots are plain void pointers; the handle is still meant
        // to be read only. It belongs to the method cache, so the slot must not be used once that
        // cache has been cleared.
        return const_cast<MethodHandle*>(method);
    }
    case CommonLookup::kEnumClass:
        // Taken straight from the runtime, so it needs neither a name nor the class cache.
        return mono_get_enum_class();
    case CommonLookup::kManagerClass:
        // Asks the manager directly and bypasses the class cache, so neither the class nor a miss
        // is remembered there.
        return manager.FindClass(entry.nameSpace, entry.className);
    case CommonLookup::kSingleArray:
    {
        // Reads a slot of the table that is still being filled, so the row for System.Single must
        // come before this one. It stands at position 32 and the array row at 103.
        MonoClass* single = table.Class(kCommonSystemSingle);
        // Rank 1 gives the class of a one-dimensional float array. Without the element class there
        // is nothing to build it from, so the slot becomes null.
        return single != nullptr ? mono_array_class_get(single, 1) : nullptr;
    }
    }
    // Each case above returns, so this is reached only for a lookup value that has no case.
    return nullptr;
}
}

void FillCommonScriptingClasses(CommonScriptingClasses& table, ClassLookupCache& classes, MethodLookupCache& methods,
                                MonoManager& manager)
{
    // Runs in ascending order, which the array row relies on. Each slot is overwritten, with null
    // on a failure, so filling again leaves no old pointer behind. A repeated fill with the same
    // caches gets their remembered answers, misses included, until they are cleared.
    for (int position = 0; position < kCommonScriptingClassCount; ++position)
        table.entries[position] = LookUp(kCommonScriptingEntries[position], table, classes, methods, manager);
}

void ClearCommonScriptingClasses(CommonScriptingClasses& table)
{
    // Only forgets the pointers and frees nothing, since the handles are owned by the method
    // cache. Taking each entry by reference is what makes the assignment reach the table and not a
    // copy.
    for (void*& entry : table.entries)
        entry = nullptr;
}
