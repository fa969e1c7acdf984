// Sections: registry tables; class start-up; lookups.
#include "Runtime/BaseClasses/ClassRegistry.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Utilities/LogAssert.h"

namespace class_registry_detail
{
// Borrowed from the registry's derivedFrom bitset and set at the end of InitializeAllClasses;
// while it is null, IsDerivedFromClassID answers false.
const uint32_t* gDerivedFromWords = nullptr;
uint32_t gMaximumClassID = 0;
}
using namespace class_registry_detail;

// ---- Registry tables ------------------------------------------------------------
namespace
{
struct ClassInitializationRecord
{
    ClassFunction registerClass = nullptr;
    ClassFunction initialize = nullptr;
    ClassFunction initializeGraphics = nullptr;
    ClassFunction cleanup = nullptr;

    bool IsEmpty() const { return !registerClass && !initialize && !initializeGraphics && !cleanup; }
};

struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

constexpr int kIndexedClassIDs = 1 << 16;

struct Registry
{
    // Records live as long as the process: RTTI::base points between them.
    std::map<int, std::unique_ptr<RTTI>> classes;
    // The same records by class ID, for the IDs below kIndexedClassIDs: every
    // object read looks its class up, and this is one index.
    std::vector<const RTTI*> byClassID;
    // Keys point into each record's own className, so a record must neither move nor be renamed
    // once it is entered.
    std::map<const char*, int, CStringLess> names;
    dynamic_bitset registered;
    dynamic_bitset derivedFrom;
    std::vector<ClassInitializationRecord>* initRecords = nullptr;
    int maximumClassID = 0;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

const std::string& EmptyClassName()
{
    static const std::string empty;
    return empty;
}

// Runs one chosen start-up or shutdown function for each class in ascending class ID, skipping
// null ones. After CleanupAllClasses has dropped the records it does nothing.
template <class Member>
void CallClassFunctions(Member member)
{
    std::vector<ClassInitializationRecord>* records = GetRegistry().initRecords;
    if (records == nullptr)
        return;
    for (size_t i = 0; i < records->size(); ++i)
    {
        ClassFunction function = (*records)[i].*member;
        if (function)
            function();
    }
}
}

// ---- Class start-up ---------------------------------------------------------------
void RegisterInitializeClass(int classID, ClassFunction registerClass, ClassFunction initialize,
                             ClassFunction initializeGraphics, ClassFunction cleanup)
{
    if (classID < 0)
        return;
    Registry& registry = GetRegistry();
    if (registry.initRecords == nullptr)
        registry.initRecords = new std::vector<ClassInitializationRecord>();
    std::vector<ClassInitializationRecord>& records = *registry.initRecords;
    // The class ID is the index. If ID 5 comes first, the vector grows to six records, and 0 to 4
    // stay empty until their classes register.
    if (records.size() <= static_cast<size_t>(classID))
        records.resize(classID + 1);
    ClassInitializationRecord& record = records[classID];
    // A duplicate ID is reported but not turned away here: the assignments below replace the
    // earlier functions.
    if (!record.IsEmpty())
        ErrorString(std::string("ClassID: ") + std::to_string(classID) +
                    " is already registered. ClassID's have to be unique");
    record.registerClass = registerClass;
    record.initialize = initialize;
    record.initializeGraphics = initializeGraphics;
    record.cleanup = cleanup;
}

void RegisterMaximumClassID(int maximum)
{
    GetRegistry().maximumClassID = maximum;
}

void RegisterAllClasses(const ClassEntryFunction* entries, int count)
{
    // Set before InitializeAllClasses runs, which sizes its table from this value instead of from
    // the highest registered ID.
    RegisterMaximumClassID(kMaximumClassIDInPlayer);
    for (int i = 0; i < count; ++i)
        entries[i]();
}

const RTTI* RegisterNativeClass(int classID, int baseClassID, const char* className, int size,
                                ObjectFactory factory, bool isAbstract)
{
    Registry& registry = GetRegistry();
    auto existing = registry.classes.find(classID);
    // A repeated call for an ID returns the first record unchanged and ignores the other
    // arguments, so pointers already handed out stay valid.
    if (existing != registry.classes.end())
        return existing->second.get();

    std::unique_ptr<RTTI> record(new RTTI());
    // The base must be registered before the derived class. Otherwise base stays null, and the
    // ancestor walk in InitializeAllClasses ends at this class.
    auto base = registry.classes.find(baseClassID);
    record->base = base != registry.classes.end() ? base->second.get() : nullptr;
    record->factory = factory;
    record->classID = classID;
    record->className = className;
    record->size = size;
    record->isAbstract = isAbstract;
    RTTI* stored = record.get();
    registry.classes.emplace(classID, std::move(record));
    // The key comes from the stored record, not from the caller's string. emplace keeps an
    // existing entry, so of two classes with one name the first is the one StringToClassID finds.
    registry.names.emplace(stored->className.c_str(), classID);
    if (classID >= 0 && classID < kIndexedClassIDs)
    {
        if (registry.byClassID.size() <= static_cast<size_t>(classID))
            registry.byClassID.resize(static_cast<size_t>(classID) + 1, nullptr);
        registry.byClassID[static_cast<size_t>(classID)] = stored;
    }
    return stored;
}

void InitializeAllClasses()
{
    // These two steps come before the early return, so they happen even when no class has
    // registered.
    CreateInstanceIDMapIfNeeded();
    RecordObjectMainThread();

    Registry& registry = GetRegistry();
    if (registry.initRecords == nullptr)
        return;
    // The vector is not resized by register functions, so indexing stays valid.
    for (size_t i = 0; i < registry.initRecords->size(); ++i)
    {
        ClassFunction registerClass = (*registry.initRecords)[i].registerClass;
        if (registerClass)
            registerClass();
    }

    // The maximum is one past the highest usable ID: 221 accepts IDs up to 220. A highest ID of
    // 157 gives 158 here, which fits, while 221 would give 222 and be reported.
    const int highest = GetHighestRegisteredClassID() + 1;
    if (registry.maximumClassID == 0)
        registry.maximumClassID = highest;
    else if (registry.maximumClassID < highest)
        ErrorString("Predefined maximum classID is too low. Please change RegisterMaximumClassID in "
                    "RegisterAllClasses to the highest possible classID used in a player + 1.");

    const uint32_t m = static_cast<uint32_t>(registry.maximumClassID);
    // Emptied first because resize keeps old bits and returns at once when the size is unchanged;
    // a second run would otherwise inherit bits from the first.
    registry.derivedFrom.resize(0);
    registry.registered.resize(0);
    // One row of m bits per class, one column per possible base. With m = 221 that is 48841 bits,
    // held in 1527 words.
    registry.derivedFrom.resize(m * m, false);
    registry.registered.resize(m, false);

    // Classes at or beyond M have no row; the derived-from test refuses them.
    for (auto& entry : registry.classes)
    {
        const uint32_t d = static_cast<uint32_t>(entry.first);
        if (d >= m)
            continue;
        registry.registered.set(d);
        // The walk starts at the class itself, so every class in the table counts as derived from
        // itself. For class 4 with ancestor 2 and m = 221, the bit set is 4 * 221 + 2 = 886, the
        // same one IsDerivedFromClassID(4, 2) reads.
        for (const RTTI* ancestor = entry.second.get(); ancestor != nullptr; ancestor = ancestor->base)
        {
            const uint32_t b = static_cast<uint32_t>(ancestor->classID);
            if (b < m)
                registry.derivedFrom.set(d * m + b);
        }
    }
    // Published only once the table is filled. The pointer refers to the bitset's own array, so
    // any later resize must be followed by setting it again.
    gDerivedFromWords = registry.derivedFrom.words();
    gMaximumClassID = m;
}

void CallClassInitializeFunctions()
{
    CallClassFunctions(&ClassInitializationRecord::initialize);
}

void CallClassGraphicsInitializeFunctions()
{
    CallClassFunctions(&ClassInitializationRecord::initializeGraphics);
}

void CleanupAllClasses()
{
    // Cleanup functions run while their records still exist, and the instance ID map goes last.
    // The RTTI records and the derived-from table are kept, so class lookups still answer
    // afterwards.
    CallClassFunctions(&ClassInitializationRecord::cleanup);
    Registry& registry = GetRegistry();
    delete registry.initRecords;
    registry.initRecords = nullptr;
    DestroyInstanceIDMap();
}

// ---- Lookups ----------------------------------------------------------------------
const RTTI* ClassIDToRTTI(int classID)
{
    Registry& registry = GetRegistry();
    // RegisterNativeClass enters each ID of this range in the vector too, so a miss here is final.
    // Negative and larger IDs fall through to the map.
    if (classID >= 0 && classID < kIndexedClassIDs)
        return static_cast<size_t>(classID) < registry.byClassID.size() ? registry.byClassID[static_cast<size_t>(classID)]
                                                                        : nullptr;
    auto found = registry.classes.find(classID);
    return found != registry.classes.end() ? found->second.get() : nullptr;
}

const std::string& ClassIDToString(int classID)
{
    const RTTI* record = ClassIDToRTTI(classID);
    return record ? record->className : EmptyClassName();
}

int StringToClassID(const char* name)
{
    if (name == nullptr)
        return -1;
    Registry& registry = GetRegistry();
    auto found = registry.names.find(name);
    return found != registry.names.end() ? found->second : -1;
}

int StringToClassID(const std::string& name)
{
    return StringToClassID(name.c_str());
}

int GetSuperClassID(int classID)
{
    const RTTI* record = ClassIDToRTTI(classID);
    // The result 0 covers an unknown ID, a class with no recorded base, and a class whose base has
    // ID 0.
    return record && record->base ? record->base->classID : 0;
}

void FindAllDerivedClasses(int baseClassID, std::vector<int>& out, bool onlyNonAbstract)
{
    for (auto& entry : GetRegistry().classes)
    {
        if (onlyNonAbstract && entry.second->isAbstract)
            continue;
        // Answered from the table, so nothing is appended before InitializeAllClasses has built
        // it, and IDs at or above the maximum are left out.
        if (IsDerivedFromClassID(entry.first, baseClassID))
            out.push_back(entry.first);
    }
}

int GetMaximumClassID()
{
    // This is the size of the built table, not the registered setting: it stays 0 until
    // InitializeAllClasses has filled the table.
    return static_cast<int>(gMaximumClassID);
}

int GetHighestRegisteredClassID()
{
    Registry& registry = GetRegistry();
    return registry.classes.empty() ? -1 : registry.classes.rbegin()->first;
}
