/*
 * Keeps the scripting host's class and method lookup caches, and a class-ID map that it resets to
 * nulls.
 */
#include "Runtime/Scripting/ScriptingManager.h"

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode, IScriptingTypeProvider* provider,
                                   IScriptingMethodFactory* factory)
    : GlobalGameManager(label, mode), m_Factory(factory), m_ClassCache(provider), m_MethodCache(factory, &m_ClassCache)
{
}

ScriptingManager::~ScriptingManager()
{
    m_MethodCache.Clear();
    m_ClassCache.Clear();
}

void ScriptingManager::ClearLookupCaches()
{
    m_MethodCache.Clear();
    m_ClassCache.Clear();
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    // Earlier entries are dropped too, so each class ID below the maximum reads null until
    // something fills it.
    m_ClassIDToScriptingClass.assign(static_cast<size_t>(GetMaximumClassID()), nullptr);
}

ScriptingManager* GetScriptingManagerPtr()
{
    return static_cast<ScriptingManager*>(GetManagerFromSlot(kMonoManager));
}
