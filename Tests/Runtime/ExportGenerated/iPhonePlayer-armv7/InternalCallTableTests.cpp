// The internal-call tables of the player's bindings modules against the engine
// image: every method the image declares as implemented by the runtime is
// bound, and nothing is bound that the image does not declare.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

#include <mono/metadata/tokentype.h>
#include <mono/metadata/attrdefs.h>

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// "Namespace.Class::Method" of every runtime-implemented method of the image.
std::set<std::string> DeclaredInternalCalls(MonoImage* image)
{
    std::set<std::string> names;
    // Metadata table rows count from 1, and a type token is the table's tag with the row in its
    // low bits: row 5 gives 0x02000005. Starting at 0 would ask for a token that names no type,
    // and stopping before the count would lose the last one.
    const int types = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    for (int row = 1; row <= types; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row));
        if (klass == nullptr)
            continue;
        std::string owner = mono_class_get_name(klass);
        // Walks outwards and puts each enclosing name in front, so an Inner nested in Outer
        // becomes "Outer/Inner" before the namespace is added.
        for (MonoClass* outer = mono_class_get_nesting_type(klass); outer != nullptr;
             outer = mono_class_get_nesting_type(outer))
            owner = std::string(mono_class_get_name(outer)) + "/" + owner;
        const char* nameSpace = mono_class_get_namespace(klass);
        if (nameSpace != nullptr && *nameSpace != '\0')
            owner = std::string(nameSpace) + "." + owner;
        // Mono keeps its place in this pointer between calls. It has to start as null for each
        // class, and a null method ends the walk.
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            // The internal-call bit is among the implementation flags, which come back through the
            // out parameter. The return value holds the ordinary method flags and is ignored.
            uint32_t implementationFlags = 0;
            mono_method_get_flags(method, &implementationFlags);
            if ((implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0)
                names.insert(owner + "::" + mono_method_get_name(method));
        }
    }
    return names;
}

// Every family every module of the player carries.
std::vector<const InternalCallFamily*> PlayerInternalCallFamilies()
{
    std::vector<const InternalCallFamily*> families;
    const EngineModule* const* modules = GetPlayerModules();
    for (int i = 0; i < GetPlayerModuleCount(); ++i)
        families.insert(families.end(), modules[i]->internalCallFamilies,
                        modules[i]->internalCallFamilies + modules[i]->internalCallFamilyCount);
    return families;
}

// A multiset, so that a name bound twice counts as 2 and fails the test below; a plain set would
// hide the duplicate. The declared side is a set because overloads share one name without a
// signature.
std::multiset<std::string> BoundInternalCalls()
{
    std::multiset<std::string> names;
    for (const InternalCallFamily* family : PlayerInternalCallFamilies())
    {
        for (int entry = 0; entry < family->count; ++entry)
            names.insert(family->entries[entry].name);
    }
    return names;
}
}

TEST(InternalCallTables, EveryDeclaredCallIsBoundAndNothingElse)
{
    MonoImage* engine = GetTestMonoManager().GetEngineImage();
    ASSERT_NE(engine, nullptr);
    const std::set<std::string> declared = DeclaredInternalCalls(engine);
    const std::multiset<std::string> bound = BoundInternalCalls();
    // An empty set would let the loop over declared names pass without checking anything.
    ASSERT_FALSE(declared.empty());
    for (const std::string& name : declared)
        EXPECT_EQ(bound.count(name), 1u) << name << " is declared but not bound once";
    for (const std::string& name : bound)
        EXPECT_EQ(declared.count(name), 1u) << name << " is bound but the engine image declares no such call";
}

TEST(InternalCallTables, EachFamilyBindsOnlyItsOwnClass)
{
    const std::vector<const InternalCallFamily*> families = PlayerInternalCallFamilies();
    ASSERT_FALSE(families.empty());
    for (const InternalCallFamily* family : families)
    {
        ASSERT_NE(family, nullptr);
        // The "::" belongs to the prefix: without it a family "Foo" would also accept
        // "FooBar::Run". A name shorter than the prefix simply compares unequal.
        const std::string prefix = std::string(family->name) + "::";
        for (int entry = 0; entry < family->count; ++entry)
        {
            EXPECT_EQ(std::string(family->entries[entry].name).compare(0, prefix.size(), prefix), 0)
                << family->entries[entry].name << " in the family of " << family->name;
            EXPECT_NE(family->entries[entry].function, nullptr) << family->entries[entry].name;
        }
    }
}
