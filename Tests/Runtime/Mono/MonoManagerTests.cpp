/*
 * Exercises the manager of managed assemblies: which listed assemblies it attempts, what a reload
 * returns and logs when images are damaged, how classes and methods are found, and the bytes it is
 * stored as. Tests that reload or change the name list create their own manager and destroy it at
 * the end. The lookup tests borrow the common test manager and leave it alone. Index 0 in the name
 * list is the engine image, index 1 is a reserved entry, and scripts follow.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

const char* const kEngine = "OvanaEngine.dll";
const char* const kEditor = "OvanaEditor.dll";

// Holds what one reload left behind, so it can be inspected after its manager is destroyed. The
// image pointers are compared with null and not followed.
struct Reload
{
    int result;
    std::vector<MonoImage*> images;
    std::string console;
    std::vector<CapturedLog> messages;
};

Reload ReloadWith(const std::vector<std::string>& names)
{
    MonoManager* manager = CreateMonoManager(names);
    Reload reload;
    {
        // The inner scope ends the capture before the manager is destroyed, so only messages of
        // the reload are kept.
        LogCapture log;
        reload.result = manager->ReloadAssembly(manager->GetAvailableAssemblyMask());
        reload.console = log.Console();
        reload.messages = log.Messages();
    }
    // Copied out first, because the manager's own list goes away with it on the next line.
    reload.images = manager->GetAssemblyImages();
    DestroyEngineObject(manager);
    return reload;
}

int CountMessages(const Reload& reload, const std::string& fragment)
{
    int count = 0;
    // Adds one for a message that contains the fragment, however often it occurs in that message.
    for (const CapturedLog& message : reload.messages)
        count += message.message.find(fragment) != std::string::npos;
    return count;
}
}

TEST(MonoManager, AssemblyMaskSetsTheEngineImageNeverTheReservedEntryAndPresentScripts)
{
    MonoManager* manager = CreateMonoManager({kEngine, kEditor, kTestAssembly, "Absent.dll"});
    // Only the entries at 0 and 2 are set: the reserved one at 1 stays off, and the last has no
    // file.
    EXPECT_EQ(manager->GetAvailableAssemblyMask(), (MonoManager::AssemblyMask{true, false, true, false}));
    manager->GetAssemblyNames() = {"Absent.dll"};
    // Entry 0 is set even though its file does not exist, so a missing engine image is attempted
    // and reported, not passed over.
    EXPECT_EQ(manager->GetAvailableAssemblyMask(), (MonoManager::AssemblyMask{true}));
    DestroyEngineObject(manager);
}

TEST(MonoManager, ReloadTable)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> names;
        int result;
        std::vector<bool> loaded;
        const char* console;
        const char* failure; // the logged "failed!" message, or null for none
    };
    // Result 1 goes with a script that failed while the engine image stayed loaded, and 2 with a
    // failed engine image. An absent script still gives 0, because the mask leaves it out, whereas
    // an absent engine image gives 2.
    const Case cases[] = {
        {"engine only", {kEngine}, 0, {true}, " into Ovana Child Domain\n", nullptr},
        {"reserved entry never loads", {kEngine, kEditor}, 0, {true}, "- Completed reload, in ", nullptr},
        {"script assembly", {kEngine, kEditor, kTestAssembly}, 0, {true, false, true}, "OvanaTests.dll into Ovana", nullptr},
        {"absent script is not attempted", {kEngine, kEditor, "Absent.dll"}, 0, {true, false, false}, "- Completed", nullptr},
        {"truncated script", {kEngine, kEditor, kTruncatedAssembly}, 1, {true, false, false},
         "Failed loading assembly Managed/Truncated.dll\n", "Loading script assembly \"Managed/Truncated.dll\" failed!"},
        {"empty script", {kEngine, kEditor, kEmptyAssembly}, 1, {true, false, false},
         "Failed loading assembly Managed/Empty.dll\n", "Loading script assembly \"Managed/Empty.dll\" failed!"},
        {"random script", {kEngine, kEditor, kRandomAssembly}, 1, {true, false, false},
         "Failed loading assembly Managed/Random.dll\n", "Loading script assembly \"Managed/Random.dll\" failed!"},
        {"script one byte short", {kEngine, kEditor, kClippedAssembly}, 1, {true, false, false},
         "Failed loading assembly Managed/Clipped.dll\n", "Loading script assembly \"Managed/Clipped.dll\" failed!"},
        {"no engine image", {"Missing.dll"}, 2, {false}, "Begin MonoManager ReloadAssembly\n",
         "Loading script assembly \"Managed/Missing.dll\" failed!"},
        {"truncated engine image", {kTruncatedAssembly}, 2, {false}, "Failed loading assembly Managed/Truncated.dll\n",
         "Loading script assembly \"Managed/Truncated.dll\" failed!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Reload reload = ReloadWith(c.names);
        EXPECT_EQ(reload.result, c.result);
        // The image list may be shorter than the name list, but never longer.
        ASSERT_LE(reload.images.size(), c.names.size());
        for (size_t i = 0; i < c.loaded.size(); ++i)
        {
            // An index past the end of the list counts as not loaded, the same as a null entry.
            const bool loaded = i < reload.images.size() && reload.images[i] != nullptr;
            EXPECT_EQ(loaded, c.loaded[i]) << "image " << i;
        }
        EXPECT_NE(reload.console.find(c.console), std::string::npos) << reload.console;
        // The broad fragment counts failures of any assembly, so one beyond the expected failure
        // is noticed too.
        EXPECT_EQ(CountMessages(reload, "failed!"), c.failure ? 1 : 0);
        if (c.failure)
        {
            EXPECT_EQ(CountMessages(reload, c.failure), 1);
            for (const CapturedLog& message : reload.messages)
            {
                if (message.message.find(c.failure) != std::string::npos)
                {
                    EXPECT_EQ(message.logType, kLogTypeError);
                }
            }
        }
        if (c.result == 2)
        {
            // Without an engine image the reload gives up early and must not report completion.
            EXPECT_EQ(reload.console.find("- Completed reload"), std::string::npos);
        }
    }
}

TEST(MonoManager, SecondReloadIsLoggedAndStillRebinds)
{
    MonoManager* manager = CreateMonoManager({kEngine});
    LogCapture log;
    EXPECT_EQ(manager->ReloadAssembly(manager->GetAvailableAssemblyMask()), 0);
    EXPECT_FALSE(log.Contains("Reload Assembly may not be called multiple times in the player"));
    // The repeat is reported as an error message, yet it returns 0 and the engine image is still
    // bound afterwards.
    EXPECT_EQ(manager->ReloadAssembly(manager->GetAvailableAssemblyMask()), 0);
    EXPECT_EQ(log.Count("Reload Assembly may not be called multiple times in the player"), 1);
    EXPECT_NE(manager->GetEngineImage(), nullptr);
    DestroyEngineObject(manager);
}

TEST(MonoManager, FindClassPrefersTheClassLibrary)
{
    MonoManager& manager = GetTestMonoManager();
    MonoClass* random = manager.FindClass("System", "Random");
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(mono_class_get_image(random), mono_get_corlib());
    // The test assembly declares a System.Random of its own. Asking its image directly proves that
    // a second candidate exists, so the result above shows a preference and not the lack of a
    // choice.
    MonoClass* own = mono_class_from_name(manager.GetAssemblyImages()[2], "System", "Random");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, random);
    EXPECT_NE(manager.FindClass("OvanaTests", "Calls"), nullptr);
    EXPECT_EQ(manager.FindClass("OvanaTests", "NoSuchClass"), nullptr);
}

TEST(MonoManager, EngineClassesAndMethods)
{
    MonoManager& manager = GetTestMonoManager();
    LogCapture log;
    EXPECT_NE(manager.GetEngineClass("OvanaException"), nullptr);
    // The class exists, but only in the test assembly, so it is not an engine class. The second
    // argument keeps the failed lookup from being logged, as the next check confirms.
    EXPECT_EQ(manager.GetEngineClass("Calls", true), nullptr);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(manager.GetEngineClass("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Mono Class Nope couldn't be found! This might lead to random crashes later on!"));
    // A constructor is looked up under its metadata name, like an ordinary method.
    EXPECT_NE(manager.GetEngineMethod("OvanaException", ".ctor"), nullptr);
    EXPECT_EQ(manager.GetEngineMethod("OvanaException", "Nope"), nullptr);
    EXPECT_TRUE(log.Contains(
        "Mono Class OvanaException and method Nope couldn't be found! This might lead to random crashes later on!"));
    EXPECT_EQ(manager.FindStaticMethodInEngineNamespaces("Nope", "Nope"), nullptr);
}

TEST(MonoManager, AssemblyClassesAndImageIndices)
{
    MonoManager& manager = GetTestMonoManager();
    EXPECT_NE(manager.GetAssemblyClass(kTestAssembly, "OvanaTests", "Calls"), nullptr);
    // The reserved entry is listed but never loaded.
    EXPECT_EQ(manager.GetAssemblyClass(kEditor, "OvanaTests", "Calls"), nullptr);
    // The core library is found by its bare name, although it has no index in the manager's own
    // list, as shown below.
    EXPECT_NE(manager.GetAssemblyClass("mscorlib", "System", "String"), nullptr);
    EXPECT_EQ(manager.GetAssemblyClass("NotLoaded", "OvanaTests", "Calls"), nullptr);
    EXPECT_EQ(manager.GetAssemblyIndexOfImage(manager.GetAssemblyImages()[2]), 2);
    EXPECT_EQ(manager.GetAssemblyIndexOfImage(mono_get_corlib()), -1);
    EXPECT_EQ(manager.GetAssemblyIndexOfImage(nullptr), -1);
    // A class's wrappers are of its managed twin.
    MonoObject* wrapper = manager.CreateObjectForClassID(1);
    ASSERT_NE(wrapper, nullptr);
    // Class ID 1 belongs to GameObject, while an ID without a managed class gives null.
    EXPECT_EQ(mono_object_get_class(wrapper), manager.GetEngineClass("GameObject"));
    EXPECT_EQ(manager.CreateObjectForClassID(-1), nullptr);
}

TEST(MonoManager, PlatformAssemblyTestComparesTheFolder)
{
    const std::string managed = GetPlatformAssemblyFolders().at(0);
    LogCapture log;
    // Both paths end in the same file name, so only the folder can decide the answer.
    EXPECT_TRUE(IsPlatformAssembly((managed + "/OvanaEngine.dll").c_str()));
    EXPECT_FALSE(IsPlatformAssembly("/elsewhere/OvanaEngine.dll"));
    EXPECT_NE(log.Console().find("Platform assembly: " + managed + "/OvanaEngine.dll (this message is harmless)\n"),
              std::string::npos);
    EXPECT_NE(log.Console().find("Non platform assembly: /elsewhere/OvanaEngine.dll (this message is harmless)\n"),
              std::string::npos);
}

TEST(MonoManager, StoredFormIsTheScriptSetThenTheAssemblyNames)
{
    MonoManager* manager = CreateMonoManager({kEngine, kEditor});
    const ByteVector bytes = WriteToBytes(*manager);
    // Three 32-bit counts, lowest byte first: no scripts, two names, and 15 characters in the
    // first name.
    std::vector<uint8_t> expected = {0, 0, 0, 0, 2, 0, 0, 0, 15, 0, 0, 0};
    for (const char* name : {kEngine, kEditor})
    {
        // The first name's length is already in the initial bytes, so only later names add theirs.
        // Comparing pointers works because the loop list holds kEngine itself.
        if (name != kEngine)
            expected.insert(expected.end(), {15, 0, 0, 0});
        // Both names are exactly 15 characters long. The zero pushed next is padding that brings
        // each to 16 bytes, a multiple of four.
        expected.insert(expected.end(), name, name + 15);
        expected.push_back(0);
    }
    EXPECT_EQ(AsStd(bytes), expected);

    ByteVector copy = bytes;
    // Starts with a name that is not in the stored bytes, so the check below fails if reading
    // appends to the list instead of replacing it.
    MonoManager* read = CreateMonoManager({"stale"});
    // The read must consume exactly what was written, padding included.
    EXPECT_EQ(ReadFromBytes(*read, copy), bytes.size());
    EXPECT_EQ(read->GetAssemblyNames(), (std::vector<std::string>{kEngine, kEditor}));
    EXPECT_TRUE(read->GetScripts().empty());
    DestroyEngineObject(read);
    DestroyEngineObject(manager);
}
