// Sections: wrapped native values; one field; the walk; the entry points.
#include "Runtime/Mono/MonoBehaviourSerialization.h"

#include <array>

#include "Runtime/Mono/ScriptFieldWalker.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Wrapped native values -----------------------------------------------------------------------
namespace
{
// The bindings of curves, gradients, rect offsets and GUI styles add their
// rows from their module's install; a class without a row is skipped.
const size_t kMaxScriptWrappedNativeTransfers = 8;
// An empty slot is null, and slots are reused after a removal. The table keeps only the pointer,
// so a row must stay alive until it is removed.
std::array<const ScriptWrappedNativeTransfer*, kMaxScriptWrappedNativeTransfers> gScriptWrappedNativeTransfers{};
}

// Adding a row that is already listed succeeds without a second entry. False means a null row or a
// full table: with eight different rows listed, the ninth logs an error and is not stored.
bool AddScriptWrappedNativeTransfer(const ScriptWrappedNativeTransfer* row)
{
    if (row == nullptr)
        return false;
    // The whole table is searched for the row before a free slot is taken, because removals leave
    // holes. With A in slot 0 and B in slot 1, removing A and adding B again in a single pass
    // would list B in both slots.
    for (const ScriptWrappedNativeTransfer*& slot : gScriptWrappedNativeTransfers)
        if (slot == row)
            return true;
    for (const ScriptWrappedNativeTransfer*& slot : gScriptWrappedNativeTransfers)
    {
        if (slot == nullptr)
        {
            slot = row;
            return true;
        }
    }
    ErrorString("Script serialization: no room for another wrapped native value row");
    return false;
}

// The slot is emptied and the others stay where they are, so lookups must step over holes. A row
// that was never added changes nothing.
void RemoveScriptWrappedNativeTransfer(const ScriptWrappedNativeTransfer* row)
{
    for (const ScriptWrappedNativeTransfer*& slot : gScriptWrappedNativeTransfers)
        if (slot == row)
            slot = nullptr;
}

// Rows are told apart by address when added, not by position, so two rows may share a
// commonPosition; the one in the lower slot then answers. Null means no row is listed for that
// position.
const ScriptWrappedNativeTransfer* FindScriptWrappedNativeTransfer(int commonPosition)
{
    for (const ScriptWrappedNativeTransfer* row : gScriptWrappedNativeTransfers)
        if (row != nullptr && row->commonPosition == commonPosition)
            return row;
    return nullptr;
}

void LogUnsupportedScriptEnum(const char* fieldName, const char* sourceFile, int line)
{
    LogMessageString(Format("Unsupported enum type: %s", fieldName), 0, sourceFile, line, 1);
}

namespace
{
const char kSourceFile[] = "Runtime/Mono/MonoBehaviourSerialization";
// Passed as the logged line in place of __LINE__, so edits to this file do not move it.
const int kUnsupportedEnumLine = 564;

// The wrapper's native value through its row; the wrapper is made (and
// stored) when the field is null, in every transfer kind.
template <class TransferFunction>
void TransferWrappedNative(TransferFunction& transfer, MonoObject* object, const ScriptFieldPlanEntry& entry)
{
    const ScriptWrappedNativeTransfer& row = *entry.value.wrapped;
    if (object == nullptr)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            row.typeTree(entry.name, kScriptFieldMetaFlag, transfer);
        // With no object there is nowhere to read a wrapper from or store one, so only the layout
        // can be given, and that needs the row alone.
        return;
    }
    MonoObject* wrapper = GetOrCreateFieldObject(object, entry.field, entry.value.klass);
    void* native = GetNativePointerField(wrapper);
    // The type tree comes before the null test because it does not use the native value: a wrapper
    // with a null pointer still has its layout described, while the other kinds skip it.
    if constexpr (TransferFunction::IsBuildingTypeTree())
        row.typeTree(entry.name, kScriptFieldMetaFlag, transfer);
    else if (native == nullptr)
        return;
    else if constexpr (TransferFunction::IsWriting())
        row.write(native, transfer);
    else if constexpr (TransferFunction::IsReading())
        row.read(native, transfer);
    else
        row.remap(native, transfer);
}

// A nested serializable object: made and stored when null; without a
// containing object (a type tree alone) the walk goes on without one.
template <class TransferFunction>
void TransferNestedObject(TransferFunction& transfer, MonoObject* object, const ScriptFieldPlanEntry& entry,
                          int32_t depth)
{
    MonoObject* nested = object != nullptr ? GetOrCreateFieldObject(object, entry.field, entry.value.klass) : nullptr;
    // Only a type tree brackets the nested fields with a named node. In the other kinds they
    // follow the preceding field directly, with no marker or null flag. The depth grows by one per
    // level, which is what stops a class that holds a field of its own type, since each null field
    // is filled with a new object on the way down.
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.BeginField(entry.name, entry.value.typeName, nullptr, kScriptFieldMetaFlag);
        WalkScriptFields(transfer, nested, entry.value.klass, depth + 1);
        transfer.EndField();
    }
    else if (nested != nullptr)
        WalkScriptFields(transfer, nested, entry.value.klass, depth + 1);
}

// ---- One field ---------------------------------------------------------------------------------------
template <class TransferFunction>
void TransferPlannedField(TransferFunction& transfer, MonoObject* object, const ScriptFieldPlanEntry& entry,
                          int32_t depth)
{
    // Value fields are transferred in place; without an object (a type tree
    // alone) a zeroed stand-in takes their place.
    alignas(8) unsigned char standIn[64] = {};
    unsigned char* data = object != nullptr ? reinterpret_cast<unsigned char*>(object) + entry.offset : standIn;
    const char* name = entry.name;
    switch (entry.value.kind)
    {
    case ScriptFieldKind::kBool:
        TransferScriptByte(transfer, name, data, true, kScriptBoolMetaFlag);
        // One-byte values are followed by an alignment step so the next field starts on a
        // boundary. Reading and writing both run this line, so they stay in step.
        transfer.Align();
        break;
    case ScriptFieldKind::kByte:
        TransferScriptByte(transfer, name, data, false, kScriptFieldMetaFlag);
        transfer.Align();
        break;
    case ScriptFieldKind::kInt:
        TransferScriptWord<int32_t>(transfer, name, "int", data, kScriptFieldMetaFlag);
        break;
    case ScriptFieldKind::kFloat:
        TransferScriptWord<float>(transfer, name, "float", data, kScriptFieldMetaFlag);
        break;
    case ScriptFieldKind::kDouble:
        TransferScriptWord<double>(transfer, name, "double", data, kScriptFieldMetaFlag);
        break;
    case ScriptFieldKind::kString:
    {
        MonoString* value = nullptr;
        if (object != nullptr)
            mono_field_get_value(object, entry.field, &value);
        MonoString* result = TransferScriptString(transfer, name, value, kScriptFieldMetaFlag);
        // Only a read replaces the string. The reference is stored through the runtime, not
        // written at the offset, so that the garbage collector learns of it.
        if (TransferFunction::IsReading() && object != nullptr)
            mono_field_set_value(object, entry.field, result);
        break;
    }
    case ScriptFieldKind::kValueStruct:
        TransferScriptStruct(transfer, name, entry.value.valueStruct, data, kScriptFieldMetaFlag);
        break;
    // Logged in every transfer kind and never put in the stream, so a read does not expect it
    // either.
    case ScriptFieldKind::kUnsupportedEnum:
        LogUnsupportedScriptEnum(name, kSourceFile, kUnsupportedEnumLine);
        break;
    case ScriptFieldKind::kEngineObject:
    {
        MonoObject* wrapper = nullptr;
        if (object != nullptr)
            mono_field_get_value(object, entry.field, &wrapper);
        MonoObject* result = TransferScriptReference(transfer, name, entry.value, wrapper, kScriptFieldMetaFlag);
        // Comparing the references covers every kind at once: the field is stored only when the
        // transfer came back with a different wrapper.
        if (result != wrapper && object != nullptr)
            mono_field_set_value(object, entry.field, result);
        break;
    }
    case ScriptFieldKind::kWrappedNative:
        TransferWrappedNative(transfer, object, entry);
        break;
    case ScriptFieldKind::kNestedClass:
        TransferNestedObject(transfer, object, entry, depth);
        break;
    case ScriptFieldKind::kPlainClass:
        break;
    case ScriptFieldKind::kArray:
        TransferScriptArrayField(transfer, object, entry, depth);
        break;
    }
}
}

// ---- The walk ----------------------------------------------------------------------------------------------
template <class TransferFunction>
void WalkScriptFields(TransferFunction& transfer, MonoObject* object, MonoClass* klass, int32_t depth)
{
    // Holding the shared pointer keeps the plan alive for the whole loop, as entries are used by
    // reference while nested walks ask for plans of their own. The plan's order is the order in
    // the stream.
    const std::shared_ptr<const ScriptFieldPlan> plan = GetScriptFieldPlan(klass);
    for (const ScriptFieldPlanEntry& entry : plan->fields)
    {
        // Beyond the limit the object ends at its first plain class-typed
        // field, in every kind alike, so the stream stays readable.
        if (depth > kMaxScriptFieldNestingDepth && EndsWalkBeyondDepthLimit(entry))
            return;
        TransferPlannedField(transfer, object, entry, depth);
    }
}

// The template is defined in this file, so callers elsewhere link against these instantiations; a
// new transfer class needs its own line here.
template void WalkScriptFields(StreamWriteTransfer&, MonoObject*, MonoClass*, int32_t);
template void WalkScriptFields(StreamReadTransfer&, MonoObject*, MonoClass*, int32_t);
template void WalkScriptFields(ReferenceRemapTransfer&, MonoObject*, MonoClass*, int32_t);
template void WalkScriptFields(TypeTreeTransfer&, MonoObject*, MonoClass*, int32_t);

// ---- The entry points ---------------------------------------------------------------------------------------
void TransferScriptFields(const ScriptFieldTransferContext& context, StreamWriteTransfer& transfer)
{
    if (context.object != nullptr)
        WalkScriptFields(transfer, context.object, context.klass, context.depth);
}

void TransferScriptFields(const ScriptFieldTransferContext& context, StreamReadTransfer& transfer)
{
    if (context.object != nullptr)
        WalkScriptFields(transfer, context.object, context.klass, context.depth);
}

void TransferScriptFields(const ScriptFieldTransferContext& context, ReferenceRemapTransfer& transfer)
{
    if (context.object != nullptr)
        WalkScriptFields(transfer, context.object, context.klass, context.depth);
}

void TransferScriptFields(const ScriptFieldTransferContext& context, TypeTreeTransfer& transfer)
{
    // No null test here, unlike the other three: the layout comes from the class, so a type tree
    // can be built without an instance.
    WalkScriptFields(transfer, context.object, context.klass, context.depth);
}
