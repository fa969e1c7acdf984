#pragma once
// The script manager: the base of MonoManager holding what every part of the
// scripting host shares: the script assets, the common script classes, the
// class-ID to managed-class map and the two lookup caches.
//
// Sections: common classes; the manager; access.

#include <memory>
#include <set>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/Backend/ScriptingLookupCaches.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

class MonoScript;

// ---- The manager -------------------------------------------------------------------------------
class ScriptingManager : public GlobalGameManager
{
public:
    using ScriptSet = std::set<PPtr<MonoScript>, std::less<PPtr<MonoScript>>, STLAllocator<PPtr<MonoScript>, kMemScriptManager>>;

    // Takes the factory; the provider answers class-cache misses.
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode, IScriptingTypeProvider* provider,
                     IScriptingMethodFactory* factory);
    ~ScriptingManager() override;

    ClassLookupCache& GetClassCache() { return m_ClassCache; }
    MethodLookupCache& GetMethodCache() { return m_MethodCache; }
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    void ClearCommonClasses() { ClearCommonScriptingClasses(m_CommonClasses); }
    // Method cache first: its handles may come from classes the class cache holds.
    void ClearLookupCaches();

    // Indexed by native class ID; null where neither the class nor any of its
    // bases has a managed twin.
    std::vector<MonoClass*>& GetClassIDToScriptingClass() { return m_ClassIDToScriptingClass; }
    // No range check: callers pass registered class IDs.
    MonoClass* ClassIDToScriptingClass(int classID) const { return m_ClassIDToScriptingClass[classID]; }
    // The class ID whose own twin the class is, else -1.
    int ScriptingClassToClassID(MonoClass* klass) const;
    // The twin of each native class: a class of the same name in "OvanaEngine"
    // deriving from the managed Object, or its nearest base's.
    virtual void RebuildClassIDToScriptingClass();

    ScriptSet& GetScripts() { return m_Scripts; }
    // The first script of the set whose class (resp. class name) matches;
    // entries that can no longer be loaded are dropped on the way.
    MonoScript* GetScriptForClass(MonoClass* klass);
    MonoScript* GetScriptForClassName(const char* className);

protected:
    ScriptSet m_Scripts;

private:
    std::unique_ptr<IScriptingMethodFactory> m_Factory;
    ClassLookupCache m_ClassCache;
    MethodLookupCache m_MethodCache;
    CommonScriptingClasses m_CommonClasses;
    std::vector<MonoClass*> m_ClassIDToScriptingClass;
    // Sorted by the class's address; one pair per managed class.
    std::vector<std::pair<MonoClass*, int>> m_ScriptingClassToClassID;
};

// ---- Access ------------------------------------------------------------------------------------
// The manager in slot 5, or null.
ScriptingManager* GetScriptingManagerPtr();
// The class table's data, published for bindings; null before the first rebuild.
MonoClass* const* GetClassIDToScriptingClassTable();
// The class ID's class on the manager of slot 5.
MonoClass* ScriptingClassForClassID(int classID);
