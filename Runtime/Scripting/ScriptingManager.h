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

class MonoScript;

// ---- Common classes ----------------------------------------------------------------------
// The managed classes and methods the engine uses by name, looked up once
// after the assemblies load (SetupCommonClasses); null until then.
struct CommonScriptingClasses
{
    // StackTraceUtility.ExtractStringFromExceptionInternal(exception, out message, out stackTrace)
    const MethodHandle* extractStringFromExceptionInternal = nullptr;
    // StackTraceUtility.PostprocessStacktrace(text, strip)
    const MethodHandle* postprocessStacktrace = nullptr;
};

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
    void ClearCommonClasses() { m_CommonClasses = CommonScriptingClasses(); }
    // Method cache first: its handles may come from classes the class cache holds.
    void ClearLookupCaches();

    // Indexed by native class ID; null where the class has no managed twin.
    std::vector<MonoClass*>& GetClassIDToScriptingClass() { return m_ClassIDToScriptingClass; }
    virtual void RebuildClassIDToScriptingClass();

    ScriptSet& GetScripts() { return m_Scripts; }

protected:
    ScriptSet m_Scripts;

private:
    std::unique_ptr<IScriptingMethodFactory> m_Factory;
    ClassLookupCache m_ClassCache;
    MethodLookupCache m_MethodCache;
    CommonScriptingClasses m_CommonClasses;
    std::vector<MonoClass*> m_ClassIDToScriptingClass;
};

// ---- Access ------------------------------------------------------------------------------------
// The manager in slot 5, or null.
ScriptingManager* GetScriptingManagerPtr();
