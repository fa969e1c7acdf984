#pragma once
// The class registry: class IDs, names, base classes and factories of every
// engine class, the per-class start-up and shutdown functions, and the
// derived-from table that answers "is class d a kind of class b" with one load.
//
// Sections: creation modes and records; class start-up; lookups; derived-from test.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"

class Object;

// ---- Creation modes and records ---------------------------------------------
enum ObjectCreationMode : int
{
    kCreateAndRegister = 0,
    // The object gets its instance ID but stays out of the instance-ID map until
    // the main thread integrates it (objects made on the loading thread).
    kCreateDeferRegistration = 1,
    // Entered in the map without taking its mutex: the caller holds it.
    kCreateAndRegisterNoLock = 2,
};

using ObjectFactory = Object* (*)(MemoryLabel label, ObjectCreationMode mode);
using ClassFunction = void (*)();
// One per class: calls RegisterInitializeClass and returns the class ID.
using ClassEntryFunction = int (*)();

enum : int
{
    kMaximumClassIDInPlayer = 221,
};

struct RTTI
{
    RTTI* base = nullptr;
    ObjectFactory factory = nullptr;
    int32_t classID = -1;
    std::string className;
    int32_t size = 0;
    bool isAbstract = false;
};

// ---- Class start-up ---------------------------------------------------------
void RegisterInitializeClass(int classID, ClassFunction registerClass, ClassFunction initialize,
                             ClassFunction initializeGraphics, ClassFunction cleanup);
void RegisterMaximumClassID(int maximum);
// RegisterMaximumClassID(221), then every entry function of the table.
void RegisterAllClasses(const ClassEntryFunction* entries, int count);
const RTTI* RegisterNativeClass(int classID, int baseClassID, const char* className, int size,
                                ObjectFactory factory, bool isAbstract);
void InitializeAllClasses();
void CallClassInitializeFunctions();
void CallClassGraphicsInitializeFunctions();
void CleanupAllClasses();

// ---- Lookups ------------------------------------------------------------------
const RTTI* ClassIDToRTTI(int classID);
const std::string& ClassIDToString(int classID);
int StringToClassID(const char* name);
int StringToClassID(const std::string& name);
int GetSuperClassID(int classID);
// Appends, in ascending class ID, every registered class derived from baseClassID
// (itself included).
void FindAllDerivedClasses(int baseClassID, std::vector<int>& out, bool onlyNonAbstract);
int GetMaximumClassID();
// Highest registered class ID, -1 when none.
int GetHighestRegisteredClassID();

// ---- Derived-from test --------------------------------------------------------
namespace class_registry_detail
{
extern const uint32_t* gDerivedFromWords;
extern uint32_t gMaximumClassID;
}

// Class IDs may come from files, so anything outside the table answers false
// instead of reading beyond it.
inline bool IsDerivedFromClassID(int derived, int base)
{
    using namespace class_registry_detail;
    const uint32_t d = static_cast<uint32_t>(derived);
    const uint32_t b = static_cast<uint32_t>(base);
    if (d >= gMaximumClassID || b >= gMaximumClassID || gDerivedFromWords == nullptr)
        return false;
    const uint32_t bit = d * gMaximumClassID + b;
    return (gDerivedFromWords[bit >> 5] >> (bit & 31)) & 1u;
}
