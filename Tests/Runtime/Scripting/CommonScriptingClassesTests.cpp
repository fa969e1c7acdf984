/*
 * Checks the table of common scripting classes, filled from a running managed runtime, and the two
 * maps between native class IDs and scripting classes. Each fill gets a new table and its own log
 * capture, and can be made to miss one class by placing a filtering provider between the lookup
 * and the manager. The tests then compare table positions with classes obtained directly from mono
 * or the manager.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingLookupCaches.h"
#include "Runtime/Scripting/Backend/ScriptingTypeProvider.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// The manager's classes, less the one named.
class ClassesWithout : public IScriptingTypeProvider
{
public:
    ClassesWithout(MonoManager& manager, const char* hidden) : m_Manager(manager), m_Hidden(hidden) {}
    MonoClass* FindClass(const char* nameSpace, const char* name) override
    {
        // Compares the bare name and ignores the namespace, so a class of that name is hidden in
        // every namespace.
        return std::string(name) == m_Hidden ? nullptr : m_Manager.FindClass(nameSpace, name);
    }
    MonoClass* ClassForRuntimeClass(MonoClass* runtimeClass) override { return runtimeClass; }
    void ReleaseClass(MonoClass*) override {}

private:
    MonoManager& m_Manager;
    std::string m_Hidden;
};

// A fresh fill of the common table, with what it logged; through a class
// cache without one class when hidden names it.
struct Fill
{
    CommonScriptingClasses table;
    // Members are built before the constructor body runs, so the capture already exists when the
    // fill starts to log.
    LogCapture log;
    explicit Fill(const char* hidden = nullptr)
    {
        MonoManager& manager = GetTestMonoManager();
        if (hidden == nullptr)
        {
            FillCommonScriptingClasses(table, manager.GetClassCache(), manager.GetMethodCache(), manager);
            return;
        }
        ClassesWithout provider(manager, hidden);
        // Uses a new cache because the manager's own could already hold the hidden class. It is
        // declared after the provider it points to and is therefore destroyed first. Methods still
        // come from the manager's cache.
        ClassLookupCache classes(&provider);
        FillCommonScriptingClasses(table, classes, manager.GetMethodCache(), manager);
    }
};
}

TEST(CommonScriptingClasses, EveryLoggedClassIsInTheLibrary)
{
    Fill fill;
    EXPECT_FALSE(fill.log.Contains("Unable to find")) << fill.log.Console();
    // Looks at the entries themselves, since a position left null without a message would pass the
    // log check.
    for (int position : {11, 12, 84, 95, 96})
        EXPECT_NE(fill.table.entries[position], nullptr) << position;
}

TEST(CommonScriptingClasses, MissingClassesAreLoggedAndUnfilledPositionsStayNull)
{
    // Position 11: the screen resolution record, hidden from the lookup.
    Fill fill("Resolution");
    EXPECT_EQ(fill.table.entries[11], nullptr);
    EXPECT_TRUE(fill.log.Contains("Unable to find type OvanaEngine.Resolution")) << fill.log.Console();
    // One failed lookup must not stop the fill, so another class is still found.
    EXPECT_NE(fill.table.entries[kCommonKeyframe], nullptr);
    // Silent positions never log, found or not.
    EXPECT_FALSE(fill.log.Contains("OvanaEngine.Collision"));
    for (int position : {41, 88, 89, 90, 97, 98, 99})
        EXPECT_EQ(fill.table.entries[position], nullptr) << position;

    // The class of a one-dimensional float array. Mono keeps one class per element type and rank,
    // so comparing pointers is enough.
    MonoClass* floats = mono_array_class_get(mono_get_single_class(), 1);
    EXPECT_EQ(fill.table.Class(kCommonSingleArray), floats);
    EXPECT_EQ(fill.table.Class(kCommonSystemEnum), mono_get_enum_class());
    MonoManager& manager = GetTestMonoManager();
    EXPECT_EQ(fill.table.Class(kCommonMonoBehaviour), manager.GetEngineClass("MonoBehaviour"));
    EXPECT_EQ(fill.table.Class(kCommonHideInInspector), manager.GetEngineClass("HideInInspector"));
    ASSERT_NE(fill.table.Method(kCommonExtractStringFromExceptionInternal), nullptr);

    ClearCommonScriptingClasses(fill.table);
    // Asserts instead of expecting, so the first entry left over ends the test without a failure
    // for each one after it.
    for (void* entry : fill.table.entries)
        ASSERT_EQ(entry, nullptr);
}

TEST(CommonScriptingClasses, EveryLoggedPositionNamesWhatItLooksUp)
{
    // Reads the static entry list alone and needs no fill. A method entry must name both its class
    // and its method, a class entry only the class; other kinds of lookup are not checked.
    for (int position = 0; position < kCommonScriptingClassCount; ++position)
    {
        const CommonScriptingEntry& entry = kCommonScriptingEntries[position];
        if (entry.lookup == CommonLookup::kClass || entry.lookup == CommonLookup::kMethod)
        {
            EXPECT_NE(entry.className, nullptr) << position;
        }
        if (entry.lookup == CommonLookup::kMethod)
        {
            EXPECT_NE(entry.methodName, nullptr) << position;
        }
    }
}

TEST(ScriptingManagerClassMap, ClassesWithoutATwinTakeTheirNearestAncestors)
{
    MonoManager& manager = GetTestMonoManager();
    MonoClass* object = manager.GetEngineClass("Object");
    // Later checks compare against this pointer. If it were null, a map that returned null would
    // pass them.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(manager.ClassIDToScriptingClass(kObjectClassID), object);
    // GameObject has its twin; the manager classes have none of their own.
    EXPECT_EQ(manager.ClassIDToScriptingClass(kGameObjectClassID), manager.GetEngineClass("GameObject"));
    EXPECT_EQ(manager.ScriptingClassToClassID(manager.GetEngineClass("GameObject")), kGameObjectClassID);
    // With no twin of its own, this ID falls back to the class of its ancestor, Object.
    EXPECT_EQ(manager.ClassIDToScriptingClass(kMonoManagerClassID), object);
    EXPECT_EQ(ScriptingClassForClassID(kMonoManagerClassID), object);
    // Compares addresses, so the free function must expose the manager's own array and not a copy.
    EXPECT_EQ(GetClassIDToScriptingClassTable(), manager.GetClassIDToScriptingClass().data());

    // The reverse map holds own twins only.
    EXPECT_EQ(manager.ScriptingClassToClassID(object), kObjectClassID);
    // The reverse map has no fallback to an ancestor: a class without a native twin gives -1, and
    // so does null.
    EXPECT_EQ(manager.ScriptingClassToClassID(GetTestClass("Calls")), -1);
    EXPECT_EQ(manager.ScriptingClassToClassID(nullptr), -1);
}
