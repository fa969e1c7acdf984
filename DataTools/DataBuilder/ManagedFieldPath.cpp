/*
 * Walks a dotted path one name at a time from an instance to a Mono field and the object that
 * holds it. A null object on the way is created and stored in its holder, so a lookup can change
 * the instance even when a later name turns out to be missing.
 */
#include "DataTools/DataBuilder/ManagedFieldPath.h"

#include "Runtime/Scripting/ScriptingConversions.h"

MonoClassField* FindManagedField(MonoClass* klass, const std::string& name)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
        if (MonoClassField* field = mono_class_get_field_from_name(klass, name.c_str()))
            return field;
    return nullptr;
}

MonoObject* NewConstructedObject(MonoClass* klass)
{
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (object != nullptr)
        InvokeDefaultConstructorLogged(object);
    return object;
}

MonoObject* FieldObjectMadeIfNull(MonoObject* holder, MonoClassField* field)
{
    MonoObject* value = nullptr;
    // For a class-typed field this copies the reference; a struct field would copy its raw bytes
    // over the pointer, so the field must be class-typed.
    mono_field_get_value(holder, field, &value);
    if (value == nullptr)
    {
        value = NewConstructedObject(mono_class_from_mono_type(mono_field_get_type(field)));
        mono_field_set_value(holder, field, value);
    }
    return value;
}

MonoClassField* FindFieldOnPath(MonoObject* instance, const std::string& path, MonoObject*& holder)
{
    holder = instance;
    std::string rest = path;
    // For "stats.limits.max" the holder moves from the instance to stats, then to limits, and the
    // loop ends with "max" left for the final lookup. An object that cannot be made leaves the
    // holder null, which also ends the loop.
    for (size_t dot = rest.find('.'); dot != std::string::npos && holder != nullptr; dot = rest.find('.'))
    {
        MonoClassField* field = FindManagedField(mono_object_get_class(holder), rest.substr(0, dot));
        if (field == nullptr)
            return nullptr;
        holder = FieldObjectMadeIfNull(holder, field);
        rest = rest.substr(dot + 1);
    }
    return holder != nullptr ? FindManagedField(mono_object_get_class(holder), rest) : nullptr;
}
