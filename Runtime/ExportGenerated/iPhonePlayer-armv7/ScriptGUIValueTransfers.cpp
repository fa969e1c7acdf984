/*
 * Each table row ties a class position to four functions, instantiated from the templates below
 * for RectOffset and GUIStyle, that write, read, remap and describe one native value. All four go
 * through the value type's own Transfer, so the stored fields and their order are defined there
 * once. Installing hands the addresses of the two constant rows to the script serialization, and
 * uninstalling passes the same addresses to take them out.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptGUIValueTransfers.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Positions of the two classes in the common script class table.
const int kRectOffsetCommonPosition = 7;
const int kGUIStyleCommonPosition = 57;

// The cast checks nothing: the pointer must be to the native object of the class whose row holds
// this function.
template <class Value>
void WriteValue(void* native, StreamWriteTransfer& transfer)
{
    static_cast<Value*>(native)->Transfer(transfer);
}

// Read into a fresh value: a value cut short by the end of the data (the
// reader reports the corrupted file) leaves the defaults, never a half-read value.
template <class Value>
void ReadValue(void* native, StreamReadTransfer& transfer)
{
    Value read;
    // The bounds can be tested only after the whole transfer, hence the local: the target is
    // assigned once, whole, and loses its earlier contents either way.
    read.Transfer(transfer);
    *static_cast<Value*>(native) = transfer.GetCachedReader().IsOutOfBounds() ? Value() : read;
}

template <class Value>
void RemapValue(void* native, ReferenceRemapTransfer& transfer)
{
    static_cast<Value*>(native)->Transfer(transfer);
}

template <class Value>
void DescribeValue(const char* name, uint32_t metaFlags, TypeTreeTransfer& transfer)
{
    Value value;
    // The field is opened with this instance's address, and its Transfer then adds the child
    // fields, so the transfer must stay between BeginField and EndField.
    transfer.BeginField(name, Value::GetTypeString(), &value, metaFlags);
    value.Transfer(transfer);
    transfer.EndField();
}
}

const ScriptWrappedNativeTransfer kScriptRectOffsetTransfer = {kRectOffsetCommonPosition, &WriteValue<RectOffset>,
                                                               &ReadValue<RectOffset>, &RemapValue<RectOffset>,
                                                               &DescribeValue<RectOffset>};
const ScriptWrappedNativeTransfer kScriptGUIStyleTransfer = {kGUIStyleCommonPosition, &WriteValue<GUIStyle>,
                                                             &ReadValue<GUIStyle>, &RemapValue<GUIStyle>,
                                                             &DescribeValue<GUIStyle>};

void InstallScriptGUIValueTransfers()
{
    AddScriptWrappedNativeTransfer(&kScriptRectOffsetTransfer);
    AddScriptWrappedNativeTransfer(&kScriptGUIStyleTransfer);
}

void UninstallScriptGUIValueTransfers()
{
    RemoveScriptWrappedNativeTransfer(&kScriptGUIStyleTransfer);
    RemoveScriptWrappedNativeTransfer(&kScriptRectOffsetTransfer);
}
