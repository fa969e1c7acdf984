#pragma once
// The serialized form of a script's fields: the values of the managed
// instance's selected fields (ScriptFieldPlan.h), transferred one by one
// after the script component's own fields. One walker per transfer kind,
// all driven by the same plan, so that a stream written by one is read by the
// other and described by the type tree.
//
// Sections: the context; wrapped native values; the walkers.

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class StreamWriteTransfer;
class StreamReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeTransfer;

// ---- The context ------------------------------------------------------------------------------
// One object being transferred: the object (null while a type tree is built
// without one), the class whose fields are walked and the nesting depth (0 for
// the script component's own instance, one more per nested object or element).
struct ScriptFieldTransferContext
{
    MonoObject* object;
    MonoClass* klass;
    int32_t depth;
};

// ---- Wrapped native values ----------------------------------------------------------------------
// Managed classes whose first field points to a native value (curves,
// gradients, GUI styles) transfer that value with its own routine. Their
// classes add their rows to the table in MonoBehaviourSerialization.cpp.
struct ScriptWrappedNativeTransfer
{
    int commonPosition;  // the managed class in the common class table
    void (*write)(void* native, StreamWriteTransfer& transfer);
    void (*read)(void* native, StreamReadTransfer& transfer);
    void (*remap)(void* native, ReferenceRemapTransfer& transfer);
    // The nodes from the type alone (name of the field, or "data" for elements).
    void (*typeTree)(const char* name, uint32_t metaFlags, TypeTreeTransfer& transfer);
};

// The rows are added by the bindings of the value's area (its module's
// install) and removed by its uninstall; a row added twice is kept once. False
// (and an error) when the table is full.
bool AddScriptWrappedNativeTransfer(const ScriptWrappedNativeTransfer* row);
void RemoveScriptWrappedNativeTransfer(const ScriptWrappedNativeTransfer* row);
// The row of the class at the common position; null when it has none.
const ScriptWrappedNativeTransfer* FindScriptWrappedNativeTransfer(int commonPosition);

// ---- The walkers ------------------------------------------------------------------------------------
// Meta flag of every script field's node.
enum : uint32_t
{
    kScriptFieldMetaFlag = 0x800,
    kScriptBoolMetaFlag = 0x900,
};

// Write, read and remap need an object; the type tree takes whatever it is
// given. Each may fill null nested fields, lists and elements with new objects.
void TransferScriptFields(const ScriptFieldTransferContext& context, StreamWriteTransfer& transfer);
void TransferScriptFields(const ScriptFieldTransferContext& context, StreamReadTransfer& transfer);
void TransferScriptFields(const ScriptFieldTransferContext& context, ReferenceRemapTransfer& transfer);
void TransferScriptFields(const ScriptFieldTransferContext& context, TypeTreeTransfer& transfer);
