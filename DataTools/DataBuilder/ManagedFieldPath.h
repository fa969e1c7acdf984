#pragma once
// The builders' way to a script field: by name through the base classes, and
// by a dotted path ("stats.limits.max") through the objects it crosses,
// which are made when they are still null.

#include <string>

#include "Runtime/Mono/MonoIncludes.h"

// A field of the class or of a base class; null when none has it.
MonoClassField* FindManagedField(MonoClass* klass, const std::string& name);
// A new object of the class with its default constructor run (a throw is
// logged); null when it cannot be made.
MonoObject* NewConstructedObject(MonoClass* klass);
// The object a class-typed field holds, made when it is null.
MonoObject* FieldObjectMadeIfNull(MonoObject* holder, MonoClassField* field);
// The field at the path below the instance, with holder the object that has
// it; null when a name on the way is missing or an object cannot be made.
MonoClassField* FindFieldOnPath(MonoObject* instance, const std::string& path, MonoObject*& holder);
