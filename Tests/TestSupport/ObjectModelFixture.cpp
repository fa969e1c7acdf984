/*
 * Gathers class entry functions into a table and starts the object model from it, and registers
 * doubles for classes that are not linked in. A table begins with the base classes, and Add
 * returns the table itself so that calls can be chained. Registration must come before the object
 * model is initialised, which is why both steps sit in one call.
 */
#include "Tests/TestSupport/ObjectModelFixture.h"

#include "Runtime/BaseClasses/BaseClassesRegistration.h"

// ---- Start-up ----------------------------------------------------------------------------
ClassEntryTable::ClassEntryTable() : m_Entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount)
{
}

ClassEntryTable& ClassEntryTable::Add(ClassEntryFunction entry)
{
    m_Entries.push_back(entry);
    return *this;
}

ClassEntryTable& ClassEntryTable::Add(const ClassEntryFunction* entries, int count)
{
    m_Entries.insert(m_Entries.end(), entries, entries + count);
    return *this;
}

ClassEntryTable& ClassEntryTable::Add(const std::vector<ClassEntryFunction>& entries)
{
    m_Entries.insert(m_Entries.end(), entries.begin(), entries.end());
    return *this;
}

void ClassEntryTable::RegisterAndInitialize() const
{
    RegisterAllClasses(m_Entries.data(), static_cast<int>(m_Entries.size()));
    InitializeObjectModel();
}

void ClassEntryTable::RegisterAndInitialize(int maximumClassID) const
{
    RegisterAllClasses(m_Entries.data(), static_cast<int>(m_Entries.size()));
    RegisterMaximumClassID(maximumClassID);
    InitializeObjectModel();
}

// ---- Tables of doubles ---------------------------------------------------------------------
namespace
{
const ClassDoubleRecord* FindDouble(const ClassDoubleRecord* table, int count, int classID)
{
    for (int i = 0; i < count; ++i)
    {
        if (table[i].classID == classID)
            return &table[i];
    }
    return nullptr;
}
}

// Registers a double after its base, climbing the table by recursion. With a mesh renderer based
// on a renderer based on a component, asking for the mesh renderer first registers the renderer,
// then itself.
void class_double_detail::RegisterDouble(const ClassDoubleRecord* table, int count, const ClassDoubleRecord& record,
                                         RegisterRealBaseFunction registerRealBase)
{
    // A class may already have been registered as the base of an earlier one, so its own turn does
    // nothing.
    if (ClassIDToRTTI(record.classID) != nullptr)
        return;
    if (ClassIDToRTTI(record.baseClassID) == nullptr)
    {
        if (const ClassDoubleRecord* base = FindDouble(table, count, record.baseClassID))
            RegisterDouble(table, count, *base, registerRealBase);
        else if (registerRealBase != nullptr)
            registerRealBase(record.baseClassID);
    }
    // A record without a factory is registered as abstract.
    RegisterNativeClass(record.classID, record.baseClassID, record.name, 64, record.factory, record.factory == nullptr);
}
