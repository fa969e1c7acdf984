// Sections: construction; the class map; scripts by class; access.

#include "Runtime/Scripting/ScriptingManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
MonoClass* const* gClassIDToScriptingClass = nullptr;

bool ByClass(const std::pair<MonoClass*, int>& entry, MonoClass* klass)
{
    return entry.first < klass;
}
}

// ---- Construction ------------------------------------------------------------------------------
ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode, IScriptingTypeProvider* provider,
                                   IScriptingMethodFactory* factory)
    : GlobalGameManager(label, mode), m_Factory(factory), m_ClassCache(provider), m_MethodCache(factory, &m_ClassCache)
{
}

ScriptingManager::~ScriptingManager()
{
    if (gClassIDToScriptingClass == m_ClassIDToScriptingClass.data())
        gClassIDToScriptingClass = nullptr;
    m_MethodCache.Clear();
    m_ClassCache.Clear();
}

void ScriptingManager::ClearLookupCaches()
{
    m_MethodCache.Clear();
    m_ClassCache.Clear();
}

// ---- The class map -------------------------------------------------------------------------------
void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<int> classIDs;
    FindAllDerivedClasses(kObjectClassID, classIDs, false);
    const int highest = GetHighestRegisteredClassID();
    m_ClassIDToScriptingClass.assign(static_cast<size_t>(std::max(highest + 1, 1)), nullptr);
    gClassIDToScriptingClass = m_ClassIDToScriptingClass.data();

    m_ScriptingClassToClassID.clear();
    MonoClass* managedObject = m_ClassCache.GetClass("OvanaEngine", "Object");
    // The twin of each class ID, found once: bases are shared by many classes.
    std::vector<MonoClass*> ownTwin(m_ClassIDToScriptingClass.size(), nullptr);
    std::vector<bool> looked(m_ClassIDToScriptingClass.size(), false);
    auto twinOf = [&](int classID) -> MonoClass* {
        if (!looked[classID])
        {
            looked[classID] = true;
            MonoClass* klass = m_ClassCache.GetClass("OvanaEngine", ClassIDToString(classID).c_str());
            if (klass != nullptr && managedObject != nullptr && ScriptingClassIsSubclassOf(klass, managedObject))
                ownTwin[classID] = klass;
        }
        return ownTwin[classID];
    };

    for (int classID : classIDs)
    {
        for (int walk = classID; walk >= 0 && walk <= highest; walk = GetSuperClassID(walk))
        {
            if (MonoClass* twin = twinOf(walk))
            {
                m_ClassIDToScriptingClass[classID] = twin;
                break;
            }
            if (walk == kObjectClassID)
                break;
        }
        MonoClass* own = twinOf(classID);
        if (own == nullptr)
            continue;
        auto at = std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), own, ByClass);
        if (at == m_ScriptingClassToClassID.end() || at->first != own)
            m_ScriptingClassToClassID.insert(at, std::make_pair(own, classID));
    }
}

int ScriptingManager::ScriptingClassToClassID(MonoClass* klass) const
{
    auto at = std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), klass, ByClass);
    return at != m_ScriptingClassToClassID.end() && at->first == klass ? at->second : -1;
}

// ---- Scripts by class -------------------------------------------------------------------------
namespace
{
template <class Matches>
MonoScript* FindScript(ScriptingManager::ScriptSet& scripts, Matches matches)
{
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        MonoScript* script = it->GetInstanceID() != 0 ? it->Resolve() : nullptr;
        if (script == nullptr)
        {
            it = scripts.erase(it);
            continue;
        }
        if (matches(*script))
            return script;
        ++it;
    }
    return nullptr;
}
}

MonoScript* ScriptingManager::GetScriptForClass(MonoClass* klass)
{
    return FindScript(m_Scripts, [klass](MonoScript& script) { return script.GetClass() == klass; });
}

MonoScript* ScriptingManager::GetScriptForClassName(const char* className)
{
    return FindScript(m_Scripts, [className](MonoScript& script) { return script.GetScriptClassName() == className; });
}

// ---- Access ------------------------------------------------------------------------------------
ScriptingManager* GetScriptingManagerPtr()
{
    return static_cast<ScriptingManager*>(GetManagerFromSlot(kMonoManager));
}

MonoClass* const* GetClassIDToScriptingClassTable()
{
    return gClassIDToScriptingClass;
}

MonoClass* ScriptingClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->ClassIDToScriptingClass(classID) : nullptr;
}
