/*
 * Describes values for the stored fields of script behaviours as rows, keeps the rows beside their
 * behaviours, and later writes them into the managed objects through Mono. The Field functions
 * only fill in a row: a path, a kind and the data that kind uses. Nothing touches a managed object
 * until Apply, which finds each row's field and hands it to SetValue, where the kind picks the
 * writer. Names of objects and assets are looked up at that point too, so a row may refer to
 * something made after the row was added. Records come back into SetValue for their own fields, so
 * they can nest.
 */
#include "DataTools/DataBuilder/Game/GameFieldTable.h"

#include <cstring>
#include <sstream>
#include <utility>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/ManagedFieldPath.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

// ---- Rows -------------------------------------------------------------------------------------
GameFieldRow FieldInt(const std::string& path, int value)
{
    // The number travels as a float, which holds whole numbers exactly up to 16,777,216; SetValue
    // casts it back to a 32-bit integer.
    GameFieldRow row;
    row.path = path;
    row.kind = GameFieldKind::Int;
    row.numbers = {float(value)};
    return row;
}

GameFieldRow FieldFloat(const std::string& path, float value)
{
    // FieldInt is borrowed only to fill in the path; its kind and its number are both replaced.
    GameFieldRow row = FieldInt(path, 0);
    row.kind = GameFieldKind::Float;
    row.numbers = {value};
    return row;
}

GameFieldRow FieldBool(const std::string& path, bool value)
{
    // Stored as 1 or 0; SetValue reads any number other than 0 as true.
    GameFieldRow row = FieldInt(path, value ? 1 : 0);
    row.kind = GameFieldKind::Bool;
    return row;
}

GameFieldRow FieldString(const std::string& path, const std::string& value)
{
    GameFieldRow row;
    row.path = path;
    row.kind = GameFieldKind::String;
    row.text = value;
    return row;
}

// For fields made of up to four floats in a row. SetValue writes the first four numbers and puts 0
// for those not given.
GameFieldRow FieldVector(const std::string& path, std::vector<float> numbers)
{
    GameFieldRow row;
    row.path = path;
    row.kind = GameFieldKind::Vector;
    row.numbers = std::move(numbers);
    return row;
}

GameFieldRow FieldReference(const std::string& path, const std::string& objectName, const std::string& className)
{
    GameFieldRow row;
    row.path = path;
    row.kind = GameFieldKind::Reference;
    row.references = {GameObjectReference{objectName, className}};
    return row;
}

// The pointer settles the reference: ResolveReference returns it before any search by name, so
// this tells apart objects that share a name. The object must still exist when Apply runs.
GameFieldRow FieldObjectReference(const std::string& path, Object& object)
{
    GameFieldRow row = FieldReference(path, object.GetName(), object.GetClassName());
    row.references.front().object = &object;
    return row;
}

GameFieldRow FieldReferenceList(const std::string& path, std::vector<GameObjectReference> references)
{
    GameFieldRow row;
    row.path = path;
    row.kind = GameFieldKind::ReferenceList;
    row.references = std::move(references);
    return row;
}

GameFieldRow FieldRecordList(const std::string& path, std::vector<std::vector<GameFieldRow>> records)
{
    GameFieldRow row;
    row.path = path;
    row.kind = GameFieldKind::RecordList;
    row.records = std::move(records);
    return row;
}

GameFieldRow FieldFloatList(const std::string& path, std::vector<float> numbers)
{
    // The same numbers as a vector row, but the new kind sends them to SetFloats, which has no
    // limit of four and fills an array or a list.
    GameFieldRow row = FieldVector(path, std::move(numbers));
    row.kind = GameFieldKind::FloatList;
    return row;
}

GameFieldRow FieldStyle(const std::string& path, const GameStyleLook& look)
{
    GameFieldRow row;
    row.path = path;
    row.kind = GameFieldKind::Style;
    row.style = look;
    return row;
}

GameFieldRow FieldContent(const std::string& path, const std::string& text, const std::string& imageName)
{
    GameFieldRow row;
    row.path = path;
    row.kind = GameFieldKind::Content;
    row.text = text;
    // With no image name the references stay empty, and SetContent then leaves the image field as
    // it is.
    if (!imageName.empty())
        row.references = {GameObjectReference{imageName, "Texture2D"}};
    return row;
}

// ---- The table --------------------------------------------------------------------------------------
void GameFieldTable::Add(MonoBehaviour* behaviour, GameFieldRow row)
{
    // A row for a null behaviour is dropped without an error, so Apply can dereference each stored
    // behaviour.
    if (behaviour != nullptr)
        m_Rows.push_back(Entry{behaviour, std::move(row)});
}

// Joins the records to an earlier record row for the same behaviour and path, keeping their order.
// Separate rows would not add up on an array field, because SetRecords makes a new array for each
// row. For example, two records added first and one added later become a single row of three. With
// no earlier row, this is a plain Add.
void GameFieldTable::AddRecords(MonoBehaviour* behaviour, GameFieldRow row)
{
    for (Entry& entry : m_Rows)
        if (entry.behaviour == behaviour && entry.row.kind == GameFieldKind::RecordList && entry.row.path == row.path)
        {
            for (std::vector<GameFieldRow>& record : row.records)
                entry.row.records.push_back(std::move(record));
            return;
        }
    Add(behaviour, std::move(row));
}

namespace
{

// Calls the managed list's one-argument Add. By Mono's calling rule the argument is the object
// itself for a reference type, but the address of the value for a value type such as float.
bool CallAdd(MonoObject* list, void* argument)
{
    MonoMethod* add = mono_class_get_method_from_name(mono_object_get_class(list), "Add", 1);
    if (add == nullptr)
        return false;
    void* arguments[1] = {argument};
    MonoObject* exception = nullptr;
    // Given a place for the exception, Mono returns it instead of letting it pass through native
    // code; it is logged and reported to the caller as false.
    mono_runtime_invoke(add, list, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
    return exception == nullptr;
}

// The script component of the class on the game object, or null.
Object* ScriptComponent(GameObject& gameObject, const std::string& className)
{
    // The class name must match exactly, so a component whose script derives from the class is not
    // found. The first match in component order is taken.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(&gameObject.GetComponentAtIndex(i)))
            if (MonoScript* script = behaviour->GetScript())
                if (script->GetScriptClassName() == className)
                    return behaviour;
    return nullptr;
}

// The data asset of the script class by its own name (a script object on no game object), or null.
Object* ScriptAsset(const std::string& name, const std::string& className)
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(MonoBehaviour::kClassID, &behaviours);
    for (Object* object : behaviours)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        MonoScript* script = behaviour->GetScript();
        // The test for no game object keeps out script components, which the same search also
        // yields.
        if (behaviour->GetGameObjectPtr() == nullptr && script != nullptr &&
            script->GetScriptClassName() == className && name == behaviour->GetName())
            return behaviour;
    }
    return nullptr;
}

// Finds the target in a fixed order: the given pointer, then a game object by name, then a native
// asset such as a Texture2D by name, then a component on a game object of that name. A class name
// with no native class ID (-1) is taken as a script class. So "Main Camera" with "Camera" looks
// for the native component on each object called "Main Camera" until one has it.
Object* ResolveReference(const GameObjectReference& reference)
{
    if (reference.object != nullptr)
        return reference.object;
    const int classID = Object::StringToClassID(reference.className);
    if (classID == GameObject::kClassID)
        return FindDemoObjectNamed(GameObject::kClassID, reference.objectName.c_str());
    if (classID != -1 && !Object::IsDerivedFromClassID(classID, Component::kClassID))
        return FindDemoObjectNamed(classID, reference.objectName.c_str());
    // Levels and test scenes built together share names ("Main Camera"):
    // the component is taken from the first object of the name that has one.
    std::vector<Object*> objects;
    Object::FindObjectsOfType(GameObject::kClassID, &objects);
    bool named = false;
    for (Object* object : objects)
    {
        if (reference.objectName != object->GetName())
            continue;
        named = true;
        GameObject& gameObject = *static_cast<GameObject*>(object);
        if (Object* component = classID != -1 ? FindComponentOfClass(gameObject, classID)
                                               : ScriptComponent(gameObject, reference.className))
            return component;
    }
    // A data asset is tried only for a script class, and only if no game object has the name. When
    // such an object exists but lacks the script, the reference fails instead of falling back to
    // an asset of the same name.
    return !named && classID == -1 ? ScriptAsset(reference.objectName, reference.className) : nullptr;
}

std::string Describe(const GameObjectReference& reference)
{
    return "'" + reference.objectName + "' (" + reference.className + ")";
}

// Looks up each target before writing, so one that cannot be found leaves the field unchanged.
bool SetReferences(MonoObject* holder, MonoClassField* field, const GameFieldRow& row, std::string& error)
{
    std::vector<MonoObject*> wrappers;
    for (const GameObjectReference& reference : row.references)
    {
        Object* object = ResolveReference(reference);
        if (object == nullptr)
        {
            error = "no object " + Describe(reference) + " for the field " + row.path;
            return false;
        }
        wrappers.push_back(GetManagedWrapper(object));
    }
    if (row.kind == GameFieldKind::Reference)
    {
        // A reference field takes the object pointer itself, not its address. A row with no
        // references sets the field to null.
        mono_field_set_value(holder, field, wrappers.empty() ? nullptr : wrappers.front());
        return true;
    }
    MonoClass* fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
    if (mono_type_get_type(mono_field_get_type(field)) == MONO_TYPE_SZARRAY)
    {
        // A managed array has a fixed length, so a new one of the exact size replaces what the
        // field held.
        MonoArray* array = mono_array_new(mono_domain_get(), mono_class_get_element_class(fieldClass), wrappers.size());
        for (size_t i = 0; i < wrappers.size(); ++i)
            mono_array_setref(array, i, wrappers[i]);
        mono_field_set_value(holder, field, array);
        return true;
    }
    // Unlike the array case, references are appended here; nothing clears the list first, and
    // those added before a failure stay in it.
    MonoObject* list = FieldObjectMadeIfNull(holder, field);
    for (MonoObject* wrapper : wrappers)
        if (!CallAdd(list, wrapper))
        {
            error = "the list " + row.path + " does not take its references";
            return false;
        }
    return true;
}

// Declared early because the calls form a circle: SetValue calls SetRecords, which calls
// NewRecord, which calls SetValue for each field of the record.
bool SetValue(MonoObject* holder, MonoClassField* field, const GameFieldRow& row, std::string& error);

// The class of a List<T>'s elements: the parameter of its Add.
MonoClass* ListElementClass(MonoObject* list)
{
    MonoMethod* add = mono_class_get_method_from_name(mono_object_get_class(list), "Add", 1);
    if (add == nullptr)
        return nullptr;
    void* iterator = nullptr;
    // The first step of the iterator gives the first parameter, which is the only one, as the
    // method was looked up with one argument.
    MonoType* parameter = mono_signature_get_params(mono_method_signature(add), &iterator);
    return parameter != nullptr ? mono_class_from_mono_type(parameter) : nullptr;
}

// A new element of the class with the record's rows set; null, with the reason, when a row does not fit.
MonoObject* NewRecord(MonoClass* klass, const std::vector<GameFieldRow>& record, const std::string& path,
                      std::string& error)
{
    MonoObject* element = NewConstructedObject(klass);
    if (element == nullptr)
    {
        error = "the elements of " + path + " cannot be made";
        return nullptr;
    }
    for (const GameFieldRow& row : record)
    {
        // A record's path is looked up directly on the element class, not walked from the
        // behaviour as in SetRow. Fields without a row keep the values the new element came with.
        MonoClassField* field = FindManagedField(klass, row.path);
        if (field == nullptr)
        {
            error = "the elements of " + path + " have no field " + row.path;
            return nullptr;
        }
        if (!SetValue(element, field, row, error))
            return nullptr;
    }
    return element;
}

// An array is filled completely before it is stored, so a bad record leaves the old array in
// place. A list takes its records one at a time: if the third fails, the first two are already in
// it.
bool SetRecords(MonoObject* holder, MonoClassField* field, const GameFieldRow& row, std::string& error)
{
    MonoClass* fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
    if (mono_type_get_type(mono_field_get_type(field)) == MONO_TYPE_SZARRAY)
    {
        MonoClass* elementClass = mono_class_get_element_class(fieldClass);
        MonoArray* array = mono_array_new(mono_domain_get(), elementClass, row.records.size());
        for (size_t i = 0; i < row.records.size(); ++i)
        {
            MonoObject* element = NewRecord(elementClass, row.records[i], row.path, error);
            if (element == nullptr)
                return false;
            mono_array_setref(array, i, element);
        }
        mono_field_set_value(holder, field, array);
        return true;
    }
    MonoObject* list = FieldObjectMadeIfNull(holder, field);
    // The list's own Add tells which class to create, so the row does not have to name it.
    MonoClass* elementClass = list != nullptr ? ListElementClass(list) : nullptr;
    if (elementClass == nullptr)
    {
        error = "the field " + row.path + " is no list that takes records";
        return false;
    }
    for (const std::vector<GameFieldRow>& record : row.records)
    {
        MonoObject* element = NewRecord(elementClass, record, row.path, error);
        if (element == nullptr)
            return false;
        if (!CallAdd(list, element))
        {
            error = "the list " + row.path + " does not take its records";
            return false;
        }
    }
    return true;
}

// The numbers replace the field's content in both forms, array or list, whereas reference and
// record rows append to a list. A row without numbers leaves an empty array or list, not null.
bool SetFloats(MonoObject* holder, MonoClassField* field, const GameFieldRow& row, std::string& error)
{
    if (mono_type_get_type(mono_field_get_type(field)) == MONO_TYPE_SZARRAY)
    {
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), row.numbers.size());
        for (size_t i = 0; i < row.numbers.size(); ++i)
            mono_array_set(array, float, i, row.numbers[i]);
        mono_field_set_value(holder, field, array);
        return true;
    }
    MonoObject* list = FieldObjectMadeIfNull(holder, field);
    if (list == nullptr)
    {
        error = "the field " + row.path + " takes no numbers";
        return false;
    }
    // The list's old entries go: the row is the whole list.
    if (MonoMethod* clear = mono_class_get_method_from_name(mono_object_get_class(list), "Clear", 0))
        mono_runtime_invoke(clear, list, nullptr, nullptr);
    // Float is a value type, so Add gets the address of the loop's copy.
    for (float number : row.numbers)
        if (!CallAdd(list, &number))
        {
            error = "the list " + row.path + " does not take its numbers";
            return false;
        }
    return true;
}

// The order of the sides is left, right, top, bottom: {6, 6, 4, 2} gives 6 at the left and right,
// 4 at the top and 2 at the bottom.
void SetOffsets(RectOffset& offset, const int (&sides)[4])
{
    offset.left = sides[0];
    offset.right = sides[1];
    offset.top = sides[2];
    offset.bottom = sides[3];
}

// An asset of the class by its name, for a style's background or font.
template <class T>
bool FindNamedAsset(const std::string& name, const std::string& path, PPtr<T>& reference, std::string& error)
{
    // An empty name means the look does not choose an asset: the reference keeps its value and the
    // call succeeds.
    if (name.empty())
        return true;
    Object* asset = FindDemoObjectNamed(T::kClassID, name.c_str());
    if (asset == nullptr)
    {
        error = "no " + std::string(T::GetClassStringStatic()) + " '" + name + "' for the style " + path;
        return false;
    }
    reference = PPtr<T>(static_cast<T*>(asset));
    return true;
}

// The managed style is a wrapper around a native GUIStyle, so the values are written straight into
// the native object and not through managed fields. They are set step by step: if an asset is
// missing, the name and whatever came before it have already changed.
bool SetStyle(MonoObject* holder, MonoClassField* field, const GameFieldRow& row, std::string& error)
{
    MonoObject* wrapper = FieldObjectMadeIfNull(holder, field);
    GUIStyle* style = wrapper != nullptr ? static_cast<GUIStyle*>(GetNativePointerField(wrapper)) : nullptr;
    if (style == nullptr)
    {
        error = "the field " + row.path + " holds no GUI style";
        return false;
    }
    const GameStyleLook& look = row.style;
    style->name = look.name;
    if (!FindNamedAsset(look.background, row.path, style->states[kStyleNormal].background, error) ||
        !FindNamedAsset(look.font, row.path, style->font, error))
        return false;
    style->states[kStyleNormal].textColor = look.textColor;
    // Without the hover flag, the style's hover state keeps its own background and text colour.
    if (look.hover)
    {
        if (!FindNamedAsset(look.hoverBackground, row.path, style->states[kStyleHover].background, error))
            return false;
        style->states[kStyleHover].textColor = look.hoverTextColor;
    }
    SetOffsets(style->border, look.border);
    SetOffsets(style->padding, look.padding);
    style->fontSize = look.fontSize;
    style->alignment = look.alignment;
    style->wordWrap = look.wordWrap;
    return true;
}

bool SetContent(MonoObject* holder, MonoClassField* field, const GameFieldRow& row, std::string& error)
{
    MonoObject* content = FieldObjectMadeIfNull(holder, field);
    MonoClass* klass = content != nullptr ? mono_object_get_class(content) : nullptr;
    MonoClassField* text = klass != nullptr ? FindManagedField(klass, "m_Text") : nullptr;
    MonoClassField* image = klass != nullptr ? FindManagedField(klass, "m_Image") : nullptr;
    // Both fields are checked before either is written, so an object of another class is left
    // untouched.
    if (text == nullptr || image == nullptr)
    {
        error = "the field " + row.path + " holds no GUI content";
        return false;
    }
    mono_field_set_value(content, text, CreateScriptingString(row.text));
    GameFieldRow imageRow = row;
    // SetReferences chooses by kind. Left as Content, the row would be treated as an array or list
    // instead of a single reference; the copy keeps the path for error messages.
    imageRow.kind = GameFieldKind::Reference;
    return row.references.empty() || SetReferences(content, image, imageRow, error);
}

// The kind must suit the declared type of the field, because Mono copies raw bytes of the field's
// size and converts nothing. An Int row of 1 on a float field would store the bits of the integer,
// which read as about 1.4e-45.
bool SetValue(MonoObject* holder, MonoClassField* field, const GameFieldRow& row, std::string& error)
{
    switch (row.kind)
    {
    case GameFieldKind::Int:
    {
        int32_t value = static_cast<int32_t>(row.numbers.at(0));
        mono_field_set_value(holder, field, &value);
        return true;
    }
    case GameFieldKind::Float:
    case GameFieldKind::Vector:
    {
        // Mono copies only as many bytes as the field has: 4 for a float, 12 for a vector of
        // three. The rest of the buffer is zero, so {1, 2} on a three-float field gives 1, 2, 0.
        // The field may not be larger than these 16 bytes.
        float values[4] = {};
        for (size_t i = 0; i < row.numbers.size() && i < 4; ++i)
            values[i] = row.numbers[i];
        mono_field_set_value(holder, field, values);
        return true;
    }
    case GameFieldKind::Bool:
    {
        // A managed bool takes one byte, so a one-byte value is passed.
        uint8_t value = row.numbers.at(0) != 0.0f ? 1 : 0;
        mono_field_set_value(holder, field, &value);
        return true;
    }
    case GameFieldKind::String:
        mono_field_set_value(holder, field, CreateScriptingString(row.text));
        return true;
    case GameFieldKind::IntArray:
    {
        // An array of a 32-bit enumeration takes the numbers as its values.
        MonoClass* element = mono_get_int32_class();
        MonoType* type = mono_field_get_type(field);
        if (mono_type_get_type(type) == MONO_TYPE_SZARRAY)
        {
            MonoClass* declared = mono_class_get_element_class(mono_class_from_mono_type(type));
            // The numbers are written as four-byte elements, so the size test lets through only
            // enumerations of that width.
            if (declared != nullptr && mono_class_is_enum(declared) && mono_class_value_size(declared, nullptr) == 4)
                element = declared;
        }
        MonoArray* array = mono_array_new(mono_domain_get(), element, row.numbers.size());
        for (size_t i = 0; i < row.numbers.size(); ++i)
            mono_array_set(array, int32_t, i, static_cast<int32_t>(row.numbers[i]));
        mono_field_set_value(holder, field, array);
        return true;
    }
    case GameFieldKind::StringList:
    {
        // Words are split at white space, so an entry cannot contain a space, and repeated spaces
        // add no empty entries. "Grass  Rock" gives two words; an empty text gives none.
        std::istringstream words(row.text);
        std::string word;
        if (mono_type_get_type(mono_field_get_type(field)) == MONO_TYPE_SZARRAY)
        {
            // The words are collected first because the array's length must be known when it is
            // made.
            std::vector<std::string> all;
            while (words >> word)
                all.push_back(word);
            MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), all.size());
            for (size_t i = 0; i < all.size(); ++i)
                mono_array_setref(array, i, CreateScriptingString(all[i]));
            mono_field_set_value(holder, field, array);
            return true;
        }
        MonoObject* list = FieldObjectMadeIfNull(holder, field);
        while (words >> word)
            if (!CallAdd(list, CreateScriptingString(word)))
            {
                error = "the list " + row.path + " does not take its words";
                return false;
            }
        return true;
    }
    case GameFieldKind::Reference:
    case GameFieldKind::ReferenceList:
        return SetReferences(holder, field, row, error);
    case GameFieldKind::RecordList:
        return SetRecords(holder, field, row, error);
    case GameFieldKind::FloatList:
        return SetFloats(holder, field, row, error);
    case GameFieldKind::Style:
        return SetStyle(holder, field, row, error);
    case GameFieldKind::Content:
        return SetContent(holder, field, row, error);
    }
    // A kind added to the enumeration needs its own case above; without one, its rows end here as
    // failures.
    return false;
}

bool SetRow(MonoBehaviour& behaviour, const GameFieldRow& row, std::string& error)
{
    MonoObject* holder = behaviour.GetInstance();
    MonoScript* script = behaviour.GetScript();
    const std::string owner = script != nullptr ? script->GetScriptClassName() : "?";
    if (holder == nullptr)
    {
        error = "the behaviour " + owner + " is not bound to its script, so its field " + row.path + " cannot be set";
        return false;
    }
    // The path may lead into an object held by the behaviour, so holder is passed twice: as the
    // start of the walk and as the place for the object that owns the field found. SetValue must
    // write to that object.
    MonoClassField* field = FindFieldOnPath(holder, row.path, holder);
    if (field == nullptr)
    {
        error = owner + " has no field " + row.path;
        return false;
    }
    return SetValue(holder, field, row, error);
}
} // namespace

// Applies the rows in the order they were added, so a later row for the same plain field wins. The
// rows stay in the table afterwards, and a second call would append reference and record rows to
// their lists again.
bool GameFieldTable::Apply(std::string& error)
{
    bool allSet = true;
    for (const Entry& entry : m_Rows)
    {
        std::string reason;
        if (!SetRow(*entry.behaviour, entry.row, reason))
        {
            // A failed row does not stop the others, so one run reports every reason. They are
            // joined to the text already in error: "a" and then "b" gives "a; b".
            error += (error.empty() ? "" : "; ") + reason;
            allSet = false;
        }
    }
    return allSet;
}
