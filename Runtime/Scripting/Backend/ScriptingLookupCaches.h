#pragma once
// The class and method lookup caches of the script manager: answers by name,
// misses included, so a repeated lookup never asks the runtime again.
//
// Sections: classes; methods.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Scripting/Backend/MethodHandle.h"
#include "Runtime/Scripting/Backend/ScriptingMethodFactory.h"
#include "Runtime/Scripting/Backend/ScriptingTypeProvider.h"

// ---- Classes --------------------------------------------------------------------------
class ClassLookupCache
{
public:
    explicit ClassLookupCache(IScriptingTypeProvider* provider) : m_Provider(provider) {}
    // A null answer is cached too.
    MonoClass* GetClass(const char* nameSpace, const char* name);
    MonoClass* GetClass(MonoClass* runtimeClass);
    void Clear();

private:
    IScriptingTypeProvider* m_Provider;
    // Namespace, then name; probed without building strings.
    std::map<std::string, std::map<std::string, MonoClass*, std::less<>>, std::less<>> m_ByName;
    std::map<MonoClass*, MonoClass*> m_ByRuntimeClass;
};

// The managed class of a System.Type object; null for null.
MonoClass* ScriptingClassFromSystemType(ClassLookupCache& cache, MonoReflectionType* type);

// ---- Methods ------------------------------------------------------------------------------
// Answers are kept per class, name and flags: a lookup under one set of flags
// never answers for another.
class MethodLookupCache
{
public:
    MethodLookupCache(IScriptingMethodFactory* factory, ClassLookupCache* classes)
        : m_Factory(factory), m_Classes(classes)
    {
    }
    ~MethodLookupCache() { Clear(); }
    MethodLookupCache(const MethodLookupCache&) = delete;
    MethodLookupCache& operator=(const MethodLookupCache&) = delete;

    // Searches base classes unless kMethodSkipBaseClasses is given; the first
    // class with a passing method wins.
    const MethodHandle* GetMethod(MonoClass* klass, const char* name, uint32_t flags = 0);
    const MethodHandle* GetMethod(const char* nameSpace, const char* className, const char* name, uint32_t flags = 0);
    // Every passing method of the class, then of its bases (unless flag 8).
    void GetMethods(MonoClass* klass, std::vector<const MethodHandle*>& out, uint32_t flags = 0);
    // The one handle of a runtime method.
    const MethodHandle* GetMethodRecord(MonoMethod* method);
    // The handle of the method the object's class runs for the given one.
    const MethodHandle* GetMethodForObject(MonoObject* object, const MethodHandle* method);
    // Releases every handle once and empties the cache.
    void Clear();

private:
    struct Answer
    {
        uint32_t flags;
        const MethodHandle* handle; // null records a miss
    };
    using NameMap = std::map<std::string, std::vector<Answer>, std::less<>>;

    bool Probe(MonoClass* klass, const char* name, uint32_t flags, const MethodHandle*& out) const;
    void Store(MonoClass* klass, const char* name, uint32_t flags, const MethodHandle* handle);
    // One handle per runtime method: a duplicate from the factory is released.
    const MethodHandle* Adopt(const MethodHandle* handle);

    IScriptingMethodFactory* m_Factory;
    ClassLookupCache* m_Classes;
    std::map<MonoClass*, NameMap> m_ByClass;
    std::map<MonoMethod*, const MethodHandle*> m_ByMethod;
};
