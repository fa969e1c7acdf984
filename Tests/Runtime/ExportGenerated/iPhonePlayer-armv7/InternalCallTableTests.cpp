// The internal-call tables against the engine image: every method the image
// declares as implemented by the runtime is bound, and nothing is bound that
// the image does not declare.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/InternalCallFamilies.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

#include <mono/metadata/tokentype.h>
#include <mono/metadata/attrdefs.h>

namespace
{
const bool gRuntime = (UseManagedRuntime(), true);

// "Namespace.Class::Method" of every runtime-implemented method of the image.
std::set<std::string> DeclaredInternalCalls(MonoImage* image)
{
    std::set<std::string> names;
    const int types = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    for (int row = 1; row <= types; ++row)
    {
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<uint32_t>(row));
        if (klass == nullptr)
            continue;
        std::string owner = mono_class_get_name(klass);
        for (MonoClass* outer = mono_class_get_nesting_type(klass); outer != nullptr;
             outer = mono_class_get_nesting_type(outer))
            owner = std::string(mono_class_get_name(outer)) + "/" + owner;
        const char* nameSpace = mono_class_get_namespace(klass);
        if (nameSpace != nullptr && *nameSpace != '\0')
            owner = std::string(nameSpace) + "." + owner;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            uint32_t implementationFlags = 0;
            mono_method_get_flags(method, &implementationFlags);
            if ((implementationFlags & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0)
                names.insert(owner + "::" + mono_method_get_name(method));
        }
    }
    return names;
}

std::multiset<std::string> BoundInternalCalls()
{
    std::multiset<std::string> names;
    int count = 0;
    const InternalCallFamily* const* families = GetInternalCallFamilies(count);
    for (int i = 0; i < count; ++i)
    {
        for (int entry = 0; entry < families[i]->count; ++entry)
            names.insert(families[i]->entries[entry].name);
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
    ASSERT_FALSE(declared.empty());
    for (const std::string& name : declared)
        EXPECT_EQ(bound.count(name), 1u) << name << " is declared but not bound once";
    for (const std::string& name : bound)
        EXPECT_EQ(declared.count(name), 1u) << name << " is bound but the engine image declares no such call";
}

TEST(InternalCallTables, EachFamilyBindsOnlyItsOwnClass)
{
    int count = 0;
    const InternalCallFamily* const* families = GetInternalCallFamilies(count);
    for (int i = 0; i < count; ++i)
    {
        const std::string prefix = std::string(families[i]->name) + "::";
        for (int entry = 0; entry < families[i]->count; ++entry)
        {
            EXPECT_EQ(std::string(families[i]->entries[entry].name).compare(0, prefix.size(), prefix), 0)
                << families[i]->entries[entry].name << " in the family of " << families[i]->name;
            EXPECT_NE(families[i]->entries[entry].function, nullptr) << families[i]->entries[entry].name;
        }
    }
}
