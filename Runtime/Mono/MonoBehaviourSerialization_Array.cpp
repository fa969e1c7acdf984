// Arrays and class-library lists of script fields: a signed 32-bit count,
// then the elements in the forms of single fields. The runtime's array
// layout is reached through its own calls (mono_array_length,
// mono_array_addr_with_size) and a list's items and count by their names,
// never by fixed offsets.
//
// Sections: the target; elements; the four kinds; the entry.
#include <vector>

#include "Runtime/Mono/ScriptFieldWalker.h"

namespace
{
const char kSourceFile[] = "Runtime/Mono/MonoBehaviourSerialization_Array";
const int kUnsupportedEnumLine = 514;

// ---- The target ---------------------------------------------------------------------------------
// Where the managed array lives: the declared field of the object, or a
// list's item array. Only stack variables hold the managed references.
struct ArrayTarget
{
    MonoObject* holder;       // the object holding the array field
    MonoClassField* field;    // the array field
    MonoObject* list;         // the list object, null for plain arrays
    MonoArray* array;         // the current array, may be null
    int32_t count;            // the list's count or the array's length
};

int32_t ArrayLength(MonoArray* array)
{
    return array != nullptr ? static_cast<int32_t>(mono_array_length(array)) : 0;
}

ArrayTarget ResolveArrayTarget(MonoObject* object, const ScriptFieldPlanEntry& entry)
{
    ArrayTarget target = {object, entry.field, nullptr, nullptr, 0};
    if (object == nullptr)
        return target;
    if (entry.isList)
    {
        target.list = GetOrCreateFieldObject(object, entry.field, entry.listClass);
        target.holder = target.list;
        target.field = entry.listItems;
    }
    if (target.holder == nullptr)
        return target;
    mono_field_get_value(target.holder, target.field, &target.array);
    target.count = ArrayLength(target.array);
    if (target.list != nullptr)
    {
        int32_t size = 0;
        mono_field_get_value(target.list, entry.listSize, &size);
        // A count past the item array would read beyond it.
        target.count = size < 0 ? 0 : (size < target.count ? size : target.count);
    }
    return target;
}

// Stores the array (and a list's count) into the target.
void StoreArray(ArrayTarget& target, const ScriptFieldPlanEntry& entry, MonoArray* array, int32_t count)
{
    if (target.holder == nullptr)
        return;
    mono_field_set_value(target.holder, target.field, array);
    if (target.list != nullptr)
        mono_field_set_value(target.list, entry.listSize, &count);
    target.array = array;
    target.count = count;
}

MonoArray* NewArray(const ScriptFieldPlanEntry& entry, int32_t count)
{
    return mono_array_new(mono_domain_get(), entry.element.klass, static_cast<uintptr_t>(count));
}

// The array itself when its length is the count and its elements are of the
// declared class, else a new one of the count: an array of a derived class
// held by the field must not be given base-class elements.
MonoArray* ArrayOfLength(const ArrayTarget& target, const ScriptFieldPlanEntry& entry, int32_t count)
{
    if (ArrayLength(target.array) != count)
        return NewArray(entry, count);
    if (target.array == nullptr)
        return nullptr;
    MonoClass* held = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(target.array)));
    return entry.element.klass == nullptr || held == entry.element.klass ? target.array : NewArray(entry, count);
}

// ---- Elements -----------------------------------------------------------------------------------
bool IsOneByteElement(ScriptFieldKind kind)
{
    return kind == ScriptFieldKind::kBool || kind == ScriptFieldKind::kByte;
}

// The fewest stream bytes one element takes: a read count is checked
// against the bytes left with it before any array is made.
size_t MinimumElementBytes(const ScriptValueForm& element)
{
    switch (element.kind)
    {
    case ScriptFieldKind::kInt:
    case ScriptFieldKind::kFloat:
    case ScriptFieldKind::kString:
    case ScriptFieldKind::kWrappedNative:
        return 4;
    case ScriptFieldKind::kValueStruct:
        return 4 * static_cast<size_t>(kScriptValueStructForms[element.valueStruct].wordCount);
    case ScriptFieldKind::kEngineObject:
        return 8;
    default:
        return 1;
    }
}

// One element held inline (numbers and value structs) at data.
template <class TransferFunction>
void TransferInlineElement(TransferFunction& transfer, const ScriptValueForm& element, void* data)
{
    switch (element.kind)
    {
    case ScriptFieldKind::kBool:
    case ScriptFieldKind::kByte:
        TransferScriptByte(transfer, "data", static_cast<uint8_t*>(data), element.kind == ScriptFieldKind::kBool, 0);
        break;
    case ScriptFieldKind::kInt:
        TransferScriptWord<int32_t>(transfer, "data", "int", data, 0);
        break;
    case ScriptFieldKind::kFloat:
        TransferScriptWord<float>(transfer, "data", "float", data, 0);
        break;
    case ScriptFieldKind::kValueStruct:
        TransferScriptStruct(transfer, "data", element.valueStruct, data, 0);
        break;
    default:
        break;
    }
}

bool IsInlineElement(ScriptFieldKind kind)
{
    return IsOneByteElement(kind) || kind == ScriptFieldKind::kInt || kind == ScriptFieldKind::kFloat ||
           kind == ScriptFieldKind::kValueStruct;
}

void* ElementAddress(MonoArray* array, const ScriptFieldPlanEntry& entry, int32_t index)
{
    return mono_array_addr_with_size(array, entry.elementSize, static_cast<uintptr_t>(index));
}

MonoObject* GetElement(MonoArray* array, int32_t index)
{
    return mono_array_get(array, MonoObject*, index);
}

// A class element, made, constructed and stored when null.
MonoObject* GetOrCreateElement(MonoArray* array, const ScriptFieldPlanEntry& entry, int32_t index)
{
    MonoObject* element = GetElement(array, index);
    if (element == nullptr)
    {
        element = NewConstructedScriptObject(entry.element.klass);
        mono_array_setref(array, index, element);
    }
    return element;
}

// A wrapped element's native value (a rect offset's, a style's), written through its row.
void WrittenWrappedNative(StreamWriteTransfer& transfer, const ScriptValueForm& element, MonoObject* wrapper)
{
    if (void* native = wrapper != nullptr ? GetNativePointerField(wrapper) : nullptr)
        element.wrapped->write(native, transfer);
}

// ---- The four kinds -----------------------------------------------------------------------------
void WriteArray(StreamWriteTransfer& transfer, ArrayTarget& target, const ScriptFieldPlanEntry& entry, int32_t depth)
{
    int32_t count = target.array != nullptr ? target.count : 0;
    transfer.TransferField("size", count);
    const ScriptValueForm& element = entry.element;
    for (int32_t i = 0; i < count; ++i)
    {
        if (IsInlineElement(element.kind))
            TransferInlineElement(transfer, element, ElementAddress(target.array, entry, i));
        else if (element.kind == ScriptFieldKind::kString)
            TransferScriptString(transfer, "data", reinterpret_cast<MonoString*>(GetElement(target.array, i)), 0);
        else if (element.kind == ScriptFieldKind::kEngineObject)
            TransferScriptReference(transfer, "data", element, GetElement(target.array, i), 0);
        else if (element.kind == ScriptFieldKind::kNestedClass)
            WalkScriptFields(transfer, GetOrCreateElement(target.array, entry, i), element.klass, depth + 1);
        else if (element.kind == ScriptFieldKind::kWrappedNative)
            WrittenWrappedNative(transfer, element, GetOrCreateElement(target.array, entry, i));
    }
    if (IsOneByteElement(element.kind))
        transfer.Align();
}

void ReadArray(StreamReadTransfer& transfer, ArrayTarget& target, const ScriptFieldPlanEntry& entry, int32_t depth)
{
    int32_t count = 0;
    transfer.TransferField("size", count);
    const ScriptValueForm& element = entry.element;
    // A damaged count makes no array larger than the bytes left could fill.
    if (!transfer.GetCachedReader().CheckCountFits(count, MinimumElementBytes(element)))
        count = 0;
    if (element.kind == ScriptFieldKind::kNestedClass)
    {
        // Class elements of an unchanged length are read into the objects in place.
        MonoArray* array = ArrayOfLength(target, entry, count);
        StoreArray(target, entry, array, count);
        for (int32_t i = 0; i < count; ++i)
            WalkScriptFields(transfer, GetOrCreateElement(array, entry, i), element.klass, depth + 1);
        return;
    }
    if (element.kind == ScriptFieldKind::kWrappedNative)
    {
        // Each element a new wrapper whose native value is the one read.
        MonoArray* array = NewArray(entry, count);
        for (int32_t i = 0; i < count; ++i)
        {
            MonoObject* wrapper = GetOrCreateElement(array, entry, i);
            if (void* native = wrapper != nullptr ? GetNativePointerField(wrapper) : nullptr)
                element.wrapped->read(native, transfer);
        }
        StoreArray(target, entry, array, count);
        return;
    }
    MonoArray* array = NewArray(entry, count);
    const bool threaded = (transfer.GetFlags() & kThreadedObjectLoad) != 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (IsInlineElement(element.kind))
            TransferInlineElement(transfer, element, ElementAddress(array, entry, i));
        else if (element.kind == ScriptFieldKind::kString)
            mono_array_setref(array, i, TransferScriptString(transfer, "data", nullptr, 0));
        else if (element.kind == ScriptFieldKind::kEngineObject)
        {
            PPtr<Object> reference;
            transfer.TransferPPtr("data", reference);
            mono_array_setref(array, i, ScriptReferenceWrapper(reference.GetInstanceID(), element.klass, threaded));
        }
    }
    if (IsOneByteElement(element.kind))
        transfer.Align();
    StoreArray(target, entry, array, count);
}

void RemapArray(ReferenceRemapTransfer& transfer, ArrayTarget& target, const ScriptFieldPlanEntry& entry,
                int32_t depth)
{
    const ScriptValueForm& element = entry.element;
    const int32_t count = target.array != nullptr ? target.count : 0;
    if (element.kind == ScriptFieldKind::kNestedClass)
    {
        for (int32_t i = 0; i < count; ++i)
            WalkScriptFields(transfer, GetOrCreateElement(target.array, entry, i), element.klass, depth + 1);
        return;
    }
    if (element.kind == ScriptFieldKind::kWrappedNative)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            MonoObject* wrapper = GetOrCreateElement(target.array, entry, i);
            if (void* native = wrapper != nullptr ? GetNativePointerField(wrapper) : nullptr)
                element.wrapped->remap(native, transfer);
        }
        return;
    }
    if (element.kind != ScriptFieldKind::kEngineObject)
        return;
    // The answers are instance IDs (native integers): no managed reference
    // waits in them while new wrappers are made.
    std::vector<int32_t> remapped(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        PPtr<Object> reference(GetInstanceIDFromScriptingWrapper(GetElement(target.array, i)));
        transfer.TransferPPtr("data", reference, kScriptFieldMetaFlag);
        remapped[static_cast<size_t>(i)] = reference.GetInstanceID();
    }
    if (!transfer.IsWritingBack())
        return;
    MonoArray* array = ArrayOfLength(target, entry, count);
    for (int32_t i = 0; i < count; ++i)
        mono_array_setref(array, i, ScriptReferenceWrapper(remapped[static_cast<size_t>(i)], element.klass, false));
    StoreArray(target, entry, array, count);
}

void BuildArrayTypeTree(TypeTreeTransfer& transfer, const ScriptFieldPlanEntry& entry, int32_t depth)
{
    const ScriptValueForm& element = entry.element;
    int32_t size = 0;
    if (element.kind == ScriptFieldKind::kNestedClass)
    {
        transfer.BeginField(entry.name, element.typeName, nullptr, kScriptFieldMetaFlag);
        transfer.BeginArrayField("Array", "Array", &size, 0);
        transfer.BeginField("data", "Generic Mono", nullptr, 0);
        WalkScriptFields(transfer, nullptr, element.klass, depth + 1);
        transfer.EndField();
        transfer.EndArrayField();
        transfer.EndField();
        return;
    }
    const uint32_t metaFlags = element.kind == ScriptFieldKind::kBool ? kScriptBoolMetaFlag : kScriptFieldMetaFlag;
    transfer.BeginField(entry.name, "vector", nullptr, metaFlags);
    transfer.BeginArrayField("Array", "Array", &size, 0);
    alignas(8) unsigned char standIn[64] = {};
    if (IsInlineElement(element.kind))
        TransferInlineElement(transfer, element, standIn);
    else if (element.kind == ScriptFieldKind::kString)
        TransferScriptString(transfer, "data", nullptr, 0);
    else if (element.kind == ScriptFieldKind::kEngineObject)
        TransferScriptReference(transfer, "data", element, nullptr, 0);
    else if (element.kind == ScriptFieldKind::kWrappedNative)
        element.wrapped->typeTree("data", 0, transfer);
    transfer.EndArrayField();
    transfer.EndField();
    if (IsOneByteElement(element.kind))
        transfer.Align();
}

void TransferArrayOfKind(StreamWriteTransfer& transfer, ArrayTarget& target, const ScriptFieldPlanEntry& entry,
                         int32_t depth)
{
    WriteArray(transfer, target, entry, depth);
}
void TransferArrayOfKind(StreamReadTransfer& transfer, ArrayTarget& target, const ScriptFieldPlanEntry& entry,
                         int32_t depth)
{
    ReadArray(transfer, target, entry, depth);
}
void TransferArrayOfKind(ReferenceRemapTransfer& transfer, ArrayTarget& target, const ScriptFieldPlanEntry& entry,
                         int32_t depth)
{
    RemapArray(transfer, target, entry, depth);
}
void TransferArrayOfKind(TypeTreeTransfer& transfer, ArrayTarget&, const ScriptFieldPlanEntry& entry, int32_t depth)
{
    BuildArrayTypeTree(transfer, entry, depth);
}
}

// ---- The entry ----------------------------------------------------------------------------------
template <class TransferFunction>
void TransferScriptArrayField(TransferFunction& transfer, MonoObject* object, const ScriptFieldPlanEntry& entry,
                              int32_t depth)
{
    const ScriptValueForm& element = entry.element;
    if (element.kind == ScriptFieldKind::kUnsupportedEnum)
    {
        LogUnsupportedScriptEnum(entry.name, kSourceFile, kUnsupportedEnumLine);
        return;
    }
    // Class elements beyond the depth limit are skipped alone.
    if (element.kind == ScriptFieldKind::kNestedClass && depth > kMaxScriptFieldNestingDepth)
        return;
    // Write, read and remap need the object; a type tree may go without.
    if (object == nullptr && !TransferFunction::IsBuildingTypeTree())
        return;
    ArrayTarget target = ResolveArrayTarget(object, entry);
    TransferArrayOfKind(transfer, target, entry, depth);
    // A list made during the transfer stays in the object.
    if (target.list != nullptr)
        mono_field_set_value(object, entry.field, target.list);
}

template void TransferScriptArrayField(StreamWriteTransfer&, MonoObject*, const ScriptFieldPlanEntry&, int32_t);
template void TransferScriptArrayField(StreamReadTransfer&, MonoObject*, const ScriptFieldPlanEntry&, int32_t);
template void TransferScriptArrayField(ReferenceRemapTransfer&, MonoObject*, const ScriptFieldPlanEntry&, int32_t);
template void TransferScriptArrayField(TypeTreeTransfer&, MonoObject*, const ScriptFieldPlanEntry&, int32_t);
