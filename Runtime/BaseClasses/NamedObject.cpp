/*
 * Stores a name, taking null as empty and leaving an equal name unassigned.
 */
#include "Runtime/BaseClasses/NamedObject.h"

#include <cstring>

IMPLEMENT_OBJECT_CLASS(NamedObject, kAbstractClass)

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (std::strcmp(m_Name.c_str(), name) != 0)
        m_Name = name;
}
