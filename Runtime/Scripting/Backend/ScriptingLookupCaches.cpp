/*
 * Answers class and method lookups from maps, and asks the type provider or the method factory on
 * a miss. A method lookup by class name goes through the class cache first, then walks up the base
 * classes until one gives an answer. Method answers are indexed twice: by class, name and flags
 * for searching, and by runtime method for ownership. The name index merely borrows handles, so a
 * handle stays valid until the method cache is cleared.
 */
#include "Runtime/Scripting/Backend/ScriptingLookupCaches.h"

#include "Runtime/Mono/MonoIncludes.h"

// ---- Classes --------------------------------------------------------------------------
MonoClass* ClassLookupCache::GetClass(const char* nameSpace, const char* name)
{
    // Null and empty names share one key, so both spellings reach the same cached answer.
    if (nameSpace == nullptr)
        nameSpace = "";
    if (name == nullptr)
        name = "";
    auto space = m_ByName.find(nameSpace);
    if (space != m_ByName.end())
    {
        auto found = space->second.find(name);
        if (found != space->second.end())
            return found->second;
    }
    else
    {
        // The inner map is created before the provider is asked, so a miss in a new namespace also
        // has a place to be recorded.
        space = m_ByName.emplace(nameSpace, std::map<std::string, MonoClass*, std::less<>>()).first;
    }
    MonoClass* runtimeClass = m_Provider ? m_Provider->FindClass(nameSpace, name) : nullptr;
    MonoClass* answer = runtimeClass != nullptr ? m_Provider->ClassForRuntimeClass(runtimeClass) : nullptr;
    // Stored even when null. A class that becomes available later is therefore not seen under this
    // name until Clear.
    space->second.emplace(name, answer);
    return answer;
}

MonoClass* ClassLookupCache::GetClass(MonoClass* runtimeClass)
{
    if (runtimeClass == nullptr)
        return nullptr;
    auto found = m_ByRuntimeClass.find(runtimeClass);
    if (found != m_ByRuntimeClass.end())
        return found->second;
    // Without a provider the runtime class stands for itself; the lookup by name has no such
    // fallback and gives null.
    MonoClass* answer = m_Provider ? m_Provider->ClassForRuntimeClass(runtimeClass) : runtimeClass;
    m_ByRuntimeClass.emplace(runtimeClass, answer);
    return answer;
}

void ClassLookupCache::Clear()
{
    if (m_Provider != nullptr)
    {
        for (auto& space : m_ByName)
        {
            for (auto& entry : space.second)
            {
                // Recorded misses hold no class, so there is nothing to release for them.
                if (entry.second != nullptr)
                    m_Provider->ReleaseClass(entry.second);
            }
        }
        for (auto& entry : m_ByRuntimeClass)
            m_Provider->ReleaseClass(entry.second);
    }
    m_ByName.clear();
    m_ByRuntimeClass.clear();
}

MonoClass* ScriptingClassFromSystemType(ClassLookupCache& cache, MonoReflectionType* type)
{
    if (type == nullptr)
        return nullptr;
    return cache.GetClass(mono_class_from_mono_type(mono_reflection_type_get_type(type)));
}

// ---- Methods ------------------------------------------------------------------------------
namespace
{
bool HandlePasses(const MethodHandle& handle, uint32_t flags)
{
    MonoMethodSignature* signature = mono_method_signature(handle.method);
    // A method without a signature counts as having no parameters, so it passes
    // kMethodWithoutParameters.
    const int parameters = signature ? static_cast<int>(mono_signature_get_param_count(signature)) : 0;
    return MethodPassesFilter(handle.isInstance, parameters, flags);
}
}

bool MethodLookupCache::Probe(MonoClass* klass, const char* name, uint32_t flags, const MethodHandle*& out) const
{
    auto byClass = m_ByClass.find(klass);
    if (byClass == m_ByClass.end())
        return false;
    auto byName = byClass->second.find(name);
    if (byName == byClass->second.end())
        return false;
    for (const Answer& answer : byName->second)
    {
        if (answer.flags == flags)
        {
            // True means an answer is known, even if it is a null handle for a recorded miss.
            // Callers must test the return value and not the handle.
            out = answer.handle;
            return true;
        }
    }
    return false;
}

void MethodLookupCache::Store(MonoClass* klass, const char* name, uint32_t flags, const MethodHandle* handle)
{
    NameMap& names = m_ByClass[klass];
    auto byName = names.find(name);
    if (byName == names.end())
        byName = names.emplace(name, std::vector<Answer>()).first;
    for (const Answer& answer : byName->second)
    {
        // The first answer for a set of flags stands; a second one is dropped, so the list holds
        // one entry per flags value.
        if (answer.flags == flags)
            return;
    }
    byName->second.push_back(Answer{flags, handle});
}

const MethodHandle* MethodLookupCache::Adopt(const MethodHandle* handle)
{
    if (handle == nullptr)
        return nullptr;
    // The factory may make a new handle for a method already known, for example when it is found
    // under other flags. The map keeps the first handle, because callers may already hold it, and
    // the new one is released.
    auto inserted = m_ByMethod.emplace(handle->method, handle);
    if (inserted.second)
        return handle;
    m_Factory->Release(handle);
    return inserted.first->second;
}

const MethodHandle* MethodLookupCache::GetMethod(MonoClass* klass, const char* name, uint32_t flags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    // The classes passed on the way up all learn the answer.
    MonoClass* passed[64];
    int passedCount = 0;
    const MethodHandle* answer = nullptr;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        // A recorded miss also ends the walk: without the skip flag, it means the base classes
        // above were searched too. With C deriving from B and B from A, a method declared in A is
        // stored for C, B and A, and a later search from B stops at once.
        if (Probe(current, name, flags, answer))
            break;
        // Beyond 64 classes the search goes on, but the further classes do not learn the answer.
        if (passedCount < 64)
            passed[passedCount++] = current;
        // The skip flag is this cache's own and is removed from the filter, but it stays in the
        // key, so a miss in one class is not mistaken for a miss in the whole chain.
        answer = Adopt(m_Factory->FindMethod(current, name, flags & ~kMethodSkipBaseClasses));
        if (answer != nullptr || (flags & kMethodSkipBaseClasses))
            break;
    }
    for (int i = 0; i < passedCount; ++i)
        Store(passed[i], name, flags, answer);
    return answer;
}

const MethodHandle* MethodLookupCache::GetMethod(const char* nameSpace, const char* className, const char* name,
                                                 uint32_t flags)
{
    MonoClass* klass = m_Classes ? m_Classes->GetClass(nameSpace, className) : nullptr;
    return klass != nullptr ? GetMethod(klass, name, flags) : nullptr;
}

void MethodLookupCache::GetMethods(MonoClass* klass, std::vector<const MethodHandle*>& out, uint32_t flags)
{
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            // Going through the record map gives the same handle a lookup by name would give. An
            // override and the base method it replaces are separate runtime methods, so both can
            // be listed.
            const MethodHandle* handle = GetMethodRecord(method);
            if (HandlePasses(*handle, flags))
                out.push_back(handle);
        }
        if (flags & kMethodSkipBaseClasses)
            break;
    }
}

const MethodHandle* MethodLookupCache::GetMethodRecord(MonoMethod* method)
{
    if (method == nullptr)
        return nullptr;
    auto found = m_ByMethod.find(method);
    if (found != m_ByMethod.end())
        return found->second;
    const MethodHandle* handle = m_Factory->Produce(method);
    m_ByMethod.emplace(method, handle);
    return handle;
}

const MethodHandle* MethodLookupCache::GetMethodForObject(MonoObject* object, const MethodHandle* method)
{
    if (object == nullptr || method == nullptr)
        return method;
    // The runtime picks the override for the object's actual class, which may be a different
    // method with its own handle.
    return GetMethodRecord(mono_object_get_virtual_method(object, method->method));
}

void MethodLookupCache::Clear()
{
    // Every handle is in the method map exactly once, whatever names list it.
    for (auto& entry : m_ByMethod)
        m_Factory->Release(entry.second);
    m_ByMethod.clear();
    // The name lists point at the handles just released, so they must be emptied together with the
    // method map.
    m_ByClass.clear();
}
