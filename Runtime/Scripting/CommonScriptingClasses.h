#pragma once
// The common script classes: the managed classes and methods engine code uses
// by name again and again, looked up once after the assemblies load and held
// by position in one table of 109 words (each a class or a method handle,
// null when not found or not filled).
//
// Sections: positions; the table; filling.

#include <cstddef>

#include "Runtime/Scripting/ScriptingTypes.h"

struct MethodHandle;
class ClassLookupCache;
class MethodLookupCache;
class MonoManager;

// ---- Positions -----------------------------------------------------------------------------
// The positions engine code names; the others are reached by number.
enum CommonScriptingPosition : int
{
    kCommonMonoBehaviour = 0,
    kCommonComponent = 1,
    kCommonScriptableObject = 2,
    kCommonRenderTexture = 19,
    kCommonSerializeField = 21,
    kCommonSystemEnum = 22,
    kCommonIEnumerator = 23,
    kCommonSystemInt32 = 30,
    kCommonSystemDouble = 33,
    kCommonSystemSingle = 32,
    kCommonCollider = 17,
    kCommonCamera = 18,
    kCommonWaitForSeconds = 34,
    kCommonWaitForFixedUpdate = 35,
    kCommonWaitForEndOfFrame = 36,
    kCommonCoroutine = 43,
    kCommonCollision = 44,
    kCommonObject = 48,
    kCommonHideInInspector = 49,
    kCommonSerializePrivateVariables = 50,
    kCommonBitStream = 53,
    kCommonNetworkMessageInfo = 56,
    kCommonKeyframe = 59,
    kCommonGetRequiredComponents = 63,
    kCommonExtractStackTrace = 65,
    kCommonExtractStringFromExceptionInternal = 66,
    kCommonPostprocessStacktrace = 67,
    kCommonCallLogCallback = 68,
    kCommonIEnumeratorMoveNext = 69,
    kCommonIEnumeratorGetCurrent = 70,
    kCommonSetupCoroutineInvokeMember = 61,
    kCommonSetupCoroutineInvokeStatic = 62,
    kCommonAsyncOperation = 83,
    kCommonImageEffectOpaque = 87,
    kCommonImageEffectTransformsToLDR = 91,
    kCommonSendMouseEventsDoSendMouseEvents = 93,
    kCommonSingleArray = 103,
    kCommonGameCenterPlatform = 104,
    kCommonGcScoreData = 105,
    kCommonGcAchievementData = 106,
    kCommonGcAchievementDescriptionData = 107,
    kCommonGcUserProfileData = 108,
    kCommonScriptingClassCount = 109,
};

// ---- The table -------------------------------------------------------------------------------
struct CommonScriptingClasses
{
    void* entries[kCommonScriptingClassCount] = {};

    MonoClass* Class(CommonScriptingPosition position) const { return static_cast<MonoClass*>(entries[position]); }
    const MethodHandle* Method(CommonScriptingPosition position) const
    {
        return static_cast<const MethodHandle*>(entries[position]);
    }
};

// ---- Filling -----------------------------------------------------------------------------------
// How a position is looked up.
enum class CommonLookup : unsigned char
{
    kNone,          // not filled; stays null
    kClass,         // a class through the class cache
    kMethod,        // a method (flags 0) through the method cache
    kEnumClass,     // the runtime's System.Enum
    kManagerClass,  // a class found through the MonoManager
    kSingleArray,   // the one-dimensional array class over position 32
};

struct CommonScriptingEntry
{
    CommonLookup lookup;
    const char* nameSpace;
    const char* className;
    const char* methodName;
    // A failed lookup is logged ("Unable to find type %s.%s" / "Unable to find method %s in %s").
    bool logged;
};

// Indexed by position.
extern const CommonScriptingEntry kCommonScriptingEntries[kCommonScriptingClassCount];

// Fills every position in order (103 after 32, whose class it needs).
void FillCommonScriptingClasses(CommonScriptingClasses& table, ClassLookupCache& classes, MethodLookupCache& methods,
                                MonoManager& manager);
void ClearCommonScriptingClasses(CommonScriptingClasses& table);
