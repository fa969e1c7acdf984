/*
 * Raises exceptions from native internal calls into managed code, and turns managed exceptions
 * into log entries. For the first, CatchRaised passes a number to a managed method, which reaches
 * one of the raising functions and returns a text describing what it caught. For the second, an
 * exception thrown on purpose goes to LogScriptingException, which relies on two stack-trace
 * methods held in the common classes. Tests that swap those shared entries must put the old ones
 * back before the next test runs.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Set by the destructor of a local of the raising internal calls: raising
// must return through them.
int gDestructorsRun = 0;
struct CountsItsDestructor
{
    ~CountsItsDestructor() { ++gDestructorsRun; }
};

void RaiseOvana(int length)
{
    CountsItsDestructor local;
    // The message is as long as the script asks, so a long text goes through the formatting too.
    // This string is a further local whose destructor has to run.
    const std::string message(static_cast<size_t>(length), 'm');
    RaiseOvanaException("%s", message.c_str());
}
void RaiseNull()
{
    CountsItsDestructor local;
    RaiseNullException("(null)");
}
void RaiseOutOfRange()
{
    CountsItsDestructor local;
    RaiseOutOfRangeException("index %d", 12);
}
void RaiseNullObject()
{
    CountsItsDestructor local;
    // There is no exception object to pass on, yet the script still has to receive a
    // NullReferenceException.
    RaiseNullExceptionObject(nullptr);
}

// The names must match the managed declarations, namespace and class included, and the count given
// in CatchRaised must match the number of rows.
const InternalCallEntry kRaisingCalls[] = {
    {"OvanaTests.Raising::RaiseOvana", reinterpret_cast<const void*>(&RaiseOvana)},
    {"OvanaTests.Raising::RaiseNull", reinterpret_cast<const void*>(&RaiseNull)},
    {"OvanaTests.Raising::RaiseOutOfRange", reinterpret_cast<const void*>(&RaiseOutOfRange)},
    {"OvanaTests.Raising::RaiseNullObject", reinterpret_cast<const void*>(&RaiseNullObject)},
};

std::string CatchRaised(int which)
{
    // The initializer of a static local runs once, so the calls are registered on first use only,
    // and before the managed method below can need them.
    static const bool registered = (AddInternalCalls(kRaisingCalls, 4), true);
    (void)registered;
    ScriptingInvocation invocation("OvanaTests", "Raising", "Catch");
    invocation.arguments.AddInt(which);
    return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(invocation.Invoke()));
}

// Points the common stack-trace methods at the test assembly's stand-ins.
class FakeStackTraceUtility
{
public:
    // The name of the extracting method can be changed, which lets a test put in one that throws.
    explicit FakeStackTraceUtility(const char* extract = "ExtractStringFromExceptionInternal")
    {
        MonoManager& manager = GetTestMonoManager();
        MethodLookupCache& methods = manager.GetMethodCache();
        CommonScriptingClasses& common = manager.GetCommonClasses();
        // The whole table is copied before the two entries are replaced, so the destructor can
        // restore it with one assignment.
        m_Saved = common;
        common.entries[kCommonExtractStringFromExceptionInternal] =
            const_cast<MethodHandle*>(methods.GetMethod(GetTestClass("FakeStackTrace"), extract));
        common.entries[kCommonPostprocessStacktrace] =
            const_cast<MethodHandle*>(methods.GetMethod(GetTestClass("FakeStackTrace"), "PostprocessStacktrace"));
    }
    ~FakeStackTraceUtility() { GetTestMonoManager().GetCommonClasses() = m_Saved; }

private:
    CommonScriptingClasses m_Saved;
};

MonoObject* ThrownException()
{
    ScriptingInvocation invocation("OvanaTests", "Calls", "Throw");
    invocation.object = mono_object_new(mono_domain_get(), GetTestClass("Calls"));
    // Logging is off so that making the exception leaves no log entry of its own.
    invocation.logException = false;
    MonoException* exception = nullptr;
    invocation.InvokeWithException(&exception);
    return reinterpret_cast<MonoObject*>(exception);
}
}

TEST(ScriptExceptions, RaisedExceptionsReachTheScriptAfterTheNativeFrameUnwinds)
{
    struct Case
    {
        int which;
        const char* expected;
    };
    // The parts are the type, the length of the message, the start of the message and a code. For
    // "index 12" the length is 8; of the 5119 letters in the first case only the first few are
    // shown.
    const Case cases[] = {
        {0, "OvanaEngine.OvanaException|5119|mmmmmmmmmmmm|80004003"},
        {1, "System.NullReferenceException|6|(null)|80004003"},
        {2, "System.IndexOutOfRangeException|8|index 12|80131508"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.which);
        // Reset for each case, so a count of 1 below means that this call's local was destroyed
        // exactly once.
        gDestructorsRun = 0;
        EXPECT_EQ(CatchRaised(c.which), c.expected);
        EXPECT_EQ(gDestructorsRun, 1);
    }
    // Only the type is compared here, which is the text up to the first bar.
    const std::string nullObject = CatchRaised(3);
    EXPECT_EQ(nullObject.substr(0, nullObject.find('|')), "System.NullReferenceException");
}

TEST(ScriptExceptions, FileAndLineOfTheFrameThatMatters)
{
    const std::string data = GetDataFolder();
    struct Case
    {
        std::string name;
        std::string trace;
        std::string file;
        int line;
    };
    const Case cases[] = {
        {"outside the data folder, then relative",
         "A.B () (at /usr/src/Engine/A.cs:7)\nC.D () (at Assets/Game/Player.cs:42)\n", "Assets/Game/Player.cs", 42},
        {"no frame", "A.B ()\nC.D ()\n", "", -1},
        {"relative first", "X () (at Assets\\Win\\Path.cs:3)\n(at Other.cs:9)", "Assets/Win/Path.cs", 3},
        {"inside the data folder", "X () (at " + data + "/Inside.cs:5)\n(at Rel.cs:6)", data + "/Inside.cs", 5},
        {"only absolute frames", "(at /a/One.cs:1)\n(at /b/Two.cs:2)", "/a/One.cs", 1},
        {"no digits", "(at Assets/NoLine.cs:)", "Assets/NoLine.cs", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting values that no case expects show that both outputs are written, even when no
        // frame is found.
        std::string file = "stale";
        int line = 99;
        FindFileAndLineInStackTrace(c.trace, file, line);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(line, c.line);
    }
}

TEST(ScriptExceptions, LoggedWithPrefixMessageAndTheProcessedTrace)
{
    MonoObject* exception = ThrownException();
    ASSERT_NE(exception, nullptr);
    FakeStackTraceUtility stackTrace;
    LogCapture log;
    LogScriptingException(exception, 0, "Prefix: ");
    ASSERT_EQ(log.Messages().size(), 1u);
    const CapturedLog& entry = log.Messages()[0];
    EXPECT_EQ(entry.message, "Prefix: InvalidOperationException: thrown on purpose");
    EXPECT_EQ(entry.logType, kLogTypeException);
    // A match at position 0 means that the trace begins with this text.
    EXPECT_EQ(entry.stackTrace.rfind("processed ", 0), 0u) << entry.stackTrace;
    EXPECT_NE(log.Console().find("Filename: Assets/Scripts/Caller.cs Line: 42"), std::string::npos) << log.Console();
}

TEST(ScriptExceptions, WithoutTheStackTraceUtilitiesOnlyThePrefixIsLogged)
{
    CommonScriptingClasses& common = GetTestMonoManager().GetCommonClasses();
    const CommonScriptingClasses saved = common;
    common.entries[kCommonExtractStringFromExceptionInternal] = nullptr;
    common.entries[kCommonPostprocessStacktrace] = nullptr;
    MonoObject* exception = ThrownException();
    LogCapture log;
    LogScriptingException(exception, 0, "Only prefix");
    // Put back before the assertions, since a failing ASSERT leaves the test at once and the
    // entries would stay null for later tests.
    common = saved;
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Only prefix");
    EXPECT_EQ(log.Messages()[0].logType, kLogTypeException);
}

TEST(ScriptExceptions, AnExceptionWhileExtractingReplacesTheEntry)
{
    MonoObject* exception = ThrownException();
    FakeStackTraceUtility stackTrace("ThrowingExtract");
    LogCapture log;
    LogScriptingException(exception, 0, "");
    ASSERT_EQ(log.Messages().size(), 1u);
    // The second exception is named by its class, and this text takes the place of the original
    // message in a single entry.
    EXPECT_EQ(log.Messages()[0].message,
              "Couldn't extract exception string from exception (another exception of class 'ArgumentException' was "
              "thrown while processing the stack trace)");
}
