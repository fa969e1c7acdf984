#pragma once
// Which fields of a script class are serialized, in which order and in which
// form: one plan per class, worked out once from the class's metadata and
// shared by the four transfer kinds, so that writing, reading, remapping and
// the type tree make the same decisions by construction.
//
// Sections: value forms; element and field forms; the plan; the cache.

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"

struct ScriptWrappedNativeTransfer;

// ---- Value forms ----------------------------------------------------------------------------
// The engine value types a script field may hold, stored as 4-byte words.
enum ScriptValueStructKind : uint8_t
{
    kScriptVector2,
    kScriptVector3,
    kScriptVector4,
    kScriptRect,
    kScriptQuaternion,
    kScriptMatrix4x4,
    kScriptBounds,
    kScriptColor,
    kScriptColor32,
    kScriptLayerMask,
    kScriptValueStructCount,
};

struct ScriptValueStructForm
{
    int commonPosition;        // the managed class in the common class table
    const char* typeName;      // the type-tree node's type
    uint32_t metaFlags;        // added to the node
    const char* const* words;  // one name per word; null entries for Bounds' groups
    int wordCount;
    bool unsignedWords;        // "UInt32" words (colour bytes, layer bits); floats otherwise
    bool allowedInArrays;
};

extern const ScriptValueStructForm kScriptValueStructForms[kScriptValueStructCount];

// ---- Element and field forms -------------------------------------------------------------------
enum class ScriptFieldKind : uint8_t
{
    kBool,
    kByte,  // byte and byte enums
    kInt,   // int and int enums
    kFloat,
    kDouble,
    kString,
    kValueStruct,
    kUnsupportedEnum,  // logged and skipped on every walk
    kEngineObject,
    kWrappedNative,
    kNestedClass,  // a serializable class walked recursively
    kPlainClass,   // any other class: nothing, but it ends the walk beyond the depth limit
    kArray,        // a one-dimensional array or a class-library List
};

// The form of one value: a field's own or an array's element.
struct ScriptValueForm
{
    ScriptFieldKind kind = ScriptFieldKind::kPlainClass;
    ScriptValueStructKind valueStruct = kScriptVector2;
    MonoClass* klass = nullptr;  // engine object, wrapped value or nested class
    const ScriptWrappedNativeTransfer* wrapped = nullptr;
    std::string typeName;        // "PPtr<$Name>" or the nested class's name
};

struct ScriptFieldPlanEntry
{
    MonoClassField* field = nullptr;
    const char* name = nullptr;
    uint32_t offset = 0;  // from the start of the object, for in-place value fields
    ScriptValueForm value;
    // Arrays: the element form; lists: the list class, its item array and count.
    ScriptValueForm element;
    bool isList = false;
    MonoClass* listClass = nullptr;
    MonoClassField* listItems = nullptr;
    MonoClassField* listSize = nullptr;
    int elementSize = 0;
};

// ---- The plan -----------------------------------------------------------------------------------
// Base script classes' fields first, then each class's own in declaration order.
struct ScriptFieldPlan
{
    std::vector<ScriptFieldPlanEntry> fields;
};

// Objects deeper than this end their walk at their first plain class-typed
// field; arrays of class elements beyond it are skipped.
enum : int32_t { kMaxScriptFieldNestingDepth = 7 };

inline bool EndsWalkBeyondDepthLimit(const ScriptFieldPlanEntry& entry)
{
    return entry.value.kind == ScriptFieldKind::kNestedClass || entry.value.kind == ScriptFieldKind::kPlainClass;
}

// ---- The cache ------------------------------------------------------------------------------------
// The plan of a class, made on first use (any thread). The cache forgets it
// when the assemblies are unloaded; a walk holding it keeps it until done.
std::shared_ptr<const ScriptFieldPlan> GetScriptFieldPlan(MonoClass* klass);
// Forgets every plan: the classes they describe are going.
void ClearScriptFieldPlans();
