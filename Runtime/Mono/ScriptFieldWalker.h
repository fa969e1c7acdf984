#pragma once
// Inside the script field walkers (MonoBehaviourSerialization.cpp and
// MonoBehaviourSerialization_Array.cpp): one value of each form through any
// transfer kind, so that a field and an array element of the same form take
// the same bytes and nodes. Managed references are only ever held on the
// stack here: the collector moves objects that only native heap memory knows.
//
// Sections: the walk; numbers; value structs; strings; references; objects.

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptFieldPlan.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- The walk ----------------------------------------------------------------------------------
// The object's planned fields (instantiated for the four transfer kinds).
template <class TransferFunction>
void WalkScriptFields(TransferFunction& transfer, MonoObject* object, MonoClass* klass, int32_t depth);
// An array or list field of the object (null while a type tree is built without one).
template <class TransferFunction>
void TransferScriptArrayField(TransferFunction& transfer, MonoObject* object, const ScriptFieldPlanEntry& entry,
                              int32_t depth);

// "Unsupported enum type: %s" with the field name, from the walker's source.
void LogUnsupportedScriptEnum(const char* fieldName, const char* sourceFile, int line);

// ---- Numbers ---------------------------------------------------------------------------------------
// A 1-, 4- or 8-byte value through the transfer under its type-tree name.
template <class TransferFunction, class T>
void TransferScriptNumber(TransferFunction& transfer, const char* name, const char* typeName, T& value,
                          uint32_t metaFlags)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.TransferFieldAs(name, typeName, value, metaFlags);
    else
        transfer.TransferField(name, value, metaFlags);
}

// A bool or byte in place; bools read back as 0 or 1 whatever the byte.
template <class TransferFunction>
void TransferScriptByte(TransferFunction& transfer, const char* name, uint8_t* data, bool isBool, uint32_t metaFlags)
{
    // A type tree names the field itself: its direct pointer is where a
    // binding writes.
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        TransferScriptNumber(transfer, name, "UInt8", *data, metaFlags);
        return;
    }
    uint8_t value = *data;
    TransferScriptNumber(transfer, name, "UInt8", value, metaFlags);
    if constexpr (TransferFunction::IsReading())
        *data = isBool ? static_cast<uint8_t>(value != 0) : value;
}

// An int, float or double in place.
template <class T, class TransferFunction>
void TransferScriptWord(TransferFunction& transfer, const char* name, const char* typeName, void* data,
                        uint32_t metaFlags)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        TransferScriptNumber(transfer, name, typeName, *static_cast<T*>(data), metaFlags);
        return;
    }
    T value;
    std::memcpy(&value, data, sizeof(T));
    TransferScriptNumber(transfer, name, typeName, value, metaFlags);
    if constexpr (TransferFunction::IsReading())
        std::memcpy(data, &value, sizeof(T));
}

// ---- Value structs -----------------------------------------------------------------------------------
// Stream word i of a matrix is row i / 4, column i % 4 of the column-major value.
inline int ScriptStructWordIndex(ScriptValueStructKind kind, int word)
{
    return kind == kScriptMatrix4x4 ? (word % 4) * 4 + word / 4 : word;
}

template <class TransferFunction>
void TransferScriptStructWords(TransferFunction& transfer, const ScriptValueStructForm& form,
                               ScriptValueStructKind kind, uint32_t* words, int first, int count)
{
    const char* wordType = form.unsignedWords ? "UInt32" : "float";
    // The colour's packed word is plain data.
    const uint32_t wordFlags = form.unsignedWords && kind == kScriptColor32 ? uint32_t(kPlainDataMetaFlag) : 0u;
    for (int i = first; i < first + count; ++i)
    {
        uint32_t& word = words[ScriptStructWordIndex(kind, i)];
        if constexpr (TransferFunction::IsBuildingTypeTree())
        {
            if (form.unsignedWords)
                transfer.TransferFieldAs(form.words[i], wordType, word, wordFlags);
            else
            {
                float value = 0.0f;
                transfer.TransferFieldAs(form.words[i], wordType, value, wordFlags);
            }
        }
        else
            transfer.TransferField(form.words[i], word);
    }
}

// An engine value type in place (4-byte words).
template <class TransferFunction>
void TransferScriptStruct(TransferFunction& transfer, const char* name, ScriptValueStructKind kind, void* data,
                          uint32_t metaFlags)
{
    const ScriptValueStructForm& form = kScriptValueStructForms[kind];
    uint32_t words[16];
    std::memcpy(words, data, sizeof(uint32_t) * form.wordCount);
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.BeginField(name, form.typeName, nullptr, metaFlags | form.metaFlags);
        if (kind == kScriptBounds)
        {
            const uint32_t vector = kScriptValueStructForms[kScriptVector3].metaFlags;
            transfer.BeginField("m_Center", "Vector3f", nullptr, vector);
            TransferScriptStructWords(transfer, form, kind, words, 0, 3);
            transfer.EndField();
            transfer.BeginField("m_Extent", "Vector3f", nullptr, vector);
            TransferScriptStructWords(transfer, form, kind, words, 3, 3);
            transfer.EndField();
        }
        else
            TransferScriptStructWords(transfer, form, kind, words, 0, form.wordCount);
        transfer.EndField();
    }
    else
    {
        TransferScriptStructWords(transfer, form, kind, words, 0, form.wordCount);
        if constexpr (TransferFunction::IsReading())
            std::memcpy(data, words, sizeof(uint32_t) * form.wordCount);
    }
}

// ---- Strings -------------------------------------------------------------------------------------------
// Writes the string (null as empty); reading returns the new string (empty
// for invalid text), the other kinds return the string given.
template <class TransferFunction>
MonoString* TransferScriptString(TransferFunction& transfer, const char* name, MonoString* value, uint32_t metaFlags)
{
    if constexpr (TransferFunction::IsRemapping())
        return value;
    else
    {
        std::string text;
        if constexpr (TransferFunction::IsWriting())
            text = ScriptingStringToUTF8(value);
        transfer.TransferString(name, text, metaFlags);
        if constexpr (TransferFunction::IsReading())
            return CreateScriptingString(text);
        return value;
    }
}

// ---- References ------------------------------------------------------------------------------------------
// The wrapper of an instance ID as a reference of the class holds it: null
// for 0, for a missing object and for a wrapper of another class.
inline MonoObject* ScriptReferenceWrapper(int32_t instanceID, MonoClass* klass, bool threaded)
{
    MonoObject* wrapper = InstanceIDToScriptingObjectThreaded(instanceID, threaded);
    if (wrapper == nullptr)
        return nullptr;
    MonoClass* actual = mono_object_get_class(wrapper);
    if (actual != klass && !mono_class_is_subclass_of(actual, klass, false))
        return nullptr;
    return wrapper;
}

// An engine object reference as ("m_FileID", "m_PathID"); returns the
// wrapper now held (read, or remapped with write-back), else the one given.
template <class TransferFunction>
MonoObject* TransferScriptReference(TransferFunction& transfer, const char* name, const ScriptValueForm& form,
                                    MonoObject* wrapper, uint32_t metaFlags)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.BeginField(name, form.typeName, nullptr, metaFlags);
        int32_t fileID = 0;
        int32_t pathID = 0;
        transfer.TransferFieldAs("m_FileID", "SInt32", fileID, kPlainDataMetaFlag);
        transfer.TransferFieldAs("m_PathID", "SInt32", pathID, kPlainDataMetaFlag);
        transfer.EndField();
        return wrapper;
    }
    else
    {
        PPtr<Object> reference(GetInstanceIDFromScriptingWrapper(wrapper));
        if constexpr (TransferFunction::IsRemapping())
        {
            transfer.TransferPPtr(name, reference, metaFlags);
            if (!transfer.IsWritingBack())
                return wrapper;
            return ScriptReferenceWrapper(reference.GetInstanceID(), form.klass, false);
        }
        else
        {
            transfer.TransferPPtr(name, reference, metaFlags);
            if constexpr (TransferFunction::IsReading())
                return ScriptReferenceWrapper(reference.GetInstanceID(), form.klass,
                                              (transfer.GetFlags() & kThreadedObjectLoad) != 0);
            return wrapper;
        }
    }
}

// ---- Objects ---------------------------------------------------------------------------------------------
// A new object of the class with its parameterless constructor run (an
// exception is logged; the object stays).
inline MonoObject* NewConstructedScriptObject(MonoClass* klass)
{
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (object != nullptr)
        InvokeDefaultConstructorLogged(object);
    return object;
}

// The field's object, made, constructed and stored when it is null.
inline MonoObject* GetOrCreateFieldObject(MonoObject* holder, MonoClassField* field, MonoClass* klass)
{
    MonoObject* value = nullptr;
    mono_field_get_value(holder, field, &value);
    if (value == nullptr)
    {
        value = NewConstructedScriptObject(klass);
        mono_field_set_value(holder, field, value);
    }
    return value;
}
