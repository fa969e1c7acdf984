// Script logging, the log writer and text assets from script code; every
// binding of these families with nulls and destroyed objects.
#include <gtest/gtest.h>

#include <sstream>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OvanaEngineDebug.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/Runtime/ExportGenerated/iPhonePlayer-armv7/TestTextAsset.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Searched for as a part of the console text at every level, so the location scripts' messages
// carry must not vary with the level.
const char kScriptLogLocation[] = "(Filename: Runtime/ExportGenerated/iPhonePlayer-armv7/OvanaEngineDebug Line: 43)";
}

// Levels 0 and 1 have modes of their own; 2 is an error, and so are the values outside the range,
// tried here with 7 and -1.
TEST(DebugBindings, LevelsLogAsScriptMessagesWarningsAndErrors)
{
    GetTestMonoManager();
    struct Case
    {
        int level;
        unsigned mode;
        int logType;
    };
    const Case cases[] = {
        {0, 0x4400u, kLogTypeLog},   {1, 0x4200u, kLogTypeWarning}, {2, 0x4100u, kLogTypeError},
        {7, 0x4100u, kLogTypeError}, {-1, 0x4100u, kLogTypeError},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ScriptLogModeForLevel(c.level), c.mode);
        // A fresh capture for each level lets the count of exactly one message hold for that level
        // alone.
        LogCapture log;
        BindingCall("LogAtLevel").Int(c.level).String("leveled").Invoke();
        // Stops the test here if nothing was logged, since the next lines index the first message.
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].message, "leveled");
        EXPECT_EQ(log.Messages()[0].logType, c.logType);
        EXPECT_NE(log.Console().find(kScriptLogLocation), std::string::npos) << log.Console();
    }
}

// A null message is logged as "Null" and a boxed 5 as "5". LogWarning differs: for null it raises
// an exception and logs nothing.
TEST(DebugBindings, MessagesAreTheirStringConversions)
{
    GetTestMonoManager();
    LogCapture log;
    EXPECT_EQ(BindingCall("Log").Object(nullptr).Text(), "ok");
    // Boxing copies the integer into a new script object, so the lambda's local may go out of
    // scope.
    MonoObject* five = [] {
        int value = 5;
        return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
    }();
    EXPECT_EQ(BindingCall("Log").Object(five).Text(), "ok");
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0].message, "Null");
    EXPECT_EQ(log.Messages()[0].logType, kLogTypeLog);
    EXPECT_EQ(log.Messages()[1].message, "5");

    // Drops the two messages above, so that the emptiness check below speaks for LogWarning only.
    log.Clear();
    // The first 30 characters are the exception's full name and the bar after it; the message that
    // follows is not compared.
    EXPECT_EQ(BindingCall("LogWarning").Object(nullptr).Text().substr(0, 30), "System.NullReferenceException|");
    EXPECT_TRUE(log.Messages().empty());
}

TEST(DebugBindings, TheLogWriterPrintsOnTheEngineConsoleAndNothingForNull)
{
    GetTestMonoManager();
    LogCapture log;
    BindingCall("ConsoleThroughWriter").String("written by the class library").Invoke();
    // The comparison is exact: the writer adds no line break or location, and the text does not
    // count as a logged message.
    EXPECT_EQ(log.Console(), "written by the class library");
    EXPECT_TRUE(log.Messages().empty());
}

TEST(TextAssetBindings, TheTextEndsAtTheFirstZeroByteAndIsTheStringForm)
{
    // The length is given because a string built from the literal alone would end at the zero
    // byte: 6 characters, the zero and 5 more make 12.
    TextAsset& asset = MakeTextAsset(std::string("before\0after", 12));
    MonoObject* wrapper = GetManagedWrapper(&asset);
    EXPECT_EQ(BindingCall("TextOf").Object(wrapper).Text(), "before");
    EXPECT_EQ(BindingCall("ToStringOf").Object(wrapper).Text(), "before");
    DestroyEngineObject(&asset);
}

// Every call of these families from script code with null strings, null
// objects and a destroyed object: the family's exception or a neutral result.
TEST(ScriptBindingsReliability, NullsAndDestroyedObjectsNeverCrash)
{
    TextAsset& asset = MakeTextAsset("gone");
    MonoObject* wrapper = GetManagedWrapper(&asset);
    // A strong handle, without pinning, keeps the wrapper from being collected after its native
    // object is destroyed. It is freed once the script call has returned.
    const uint32_t pin = mono_gchandle_new(wrapper, false);
    DestroyEngineObject(&asset);

    std::string rows;
    {
        // The capture covers the script call alone; rows is declared outside the block to outlive
        // it.
        LogCapture log;
        rows = BindingCall("CallEveryBindingWithNulls").Object(wrapper).Text();
    }
    mono_gchandle_free(pin);

    std::map<std::string, std::string> results;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);)
    {
        // Splits at the first equals sign, so a result may hold others: "Application.platform=8"
        // gives the result "8". A line without one ends the test.
        const size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << line;
        results[line.substr(0, equals)] = line.substr(equals + 1);
    }
    const std::string nullReference = "System.NullReferenceException|";
    // Results are compared whole, so the ends of the messages count: the TextAsset rows close with
    // a full stop, the ExternalEval and isDone(null) rows do not, and the unbound rows that raise
    // have no message after the bar.
    const std::pair<const char*, std::string> expected[] = {
        {"TextAsset.text(destroyed)", nullReference + "Object reference not set to an instance of an object."},
        {"TextAsset.ToString(destroyed)", nullReference + "Object reference not set to an instance of an object."},
        {"Debug.Internal_Log(null,null)", "null"},
        {"Debug.Internal_Log(null,destroyed)", "null"},
        {"Debug.Log(null,destroyed)", "ok"},
        {"OvanaLogWriter.WriteStringToOvanaLog(null)", "ok"},
        {"Application.LoadLevelAsync(null,-1)", "null"},
        {"Application.LoadLevelAsync(null,99)", "null"},
        {"Application.GetStreamProgressForLevel(null)", "1"},
        {"Application.CanStreamedLevelBeLoaded(null)", "False"},
        {"Application.CanStreamedLevelBeLoaded(-1)", "False"},
        {"Application.GetNumericOvanaVersion(null)", "0"},
        {"Application.DontDestroyOnLoad(null)", "ok"},
        {"Application.DontDestroyOnLoad(destroyed)", "ok"},
        {"Application.Internal_ExternalCall(null)", "null"},
        {"Application.ExternalEval(null)", nullReference + "Object reference not set to an instance of an object"},
        {"Application.CommitSuicide(3)", "ok"},
        {"Application.ovanaVersion", "4.0.1f2"},
        {"Application.platform", "8"},
        {"Application.isEditor", "False"},
        {"AsyncOperation.isDone(null)", nullReference + "Object reference not set to an instance of an object"},
        {"AsyncOperation.isDone(unbound)", nullReference},
        {"AsyncOperation.progress(unbound)", nullReference},
        {"AsyncOperation.allowSceneActivation(unbound)", nullReference},
        {"AsyncOperation.InternalDestroy(unbound)", "null"},
    };
    for (const auto& row : expected)
    {
        SCOPED_TRACE(row.first);
        // Checked before the lookup below, because operator[] would insert an empty result for a
        // missing row and hide that it was never reported.
        ASSERT_EQ(results.count(row.first), 1u) << rows;
        EXPECT_EQ(results[row.first], row.second);
    }
    // Nothing else failed but for the exceptions the Parts give.
    for (const auto& result : results)
        EXPECT_EQ(result.second.find("System.MissingMethodException"), std::string::npos) << result.first;
}
