/*
 * Checks the log entry made for a managed exception that was caught and rethrown. The project
 * folder is set first because the frames are matched by bare file name; then the exception is
 * fetched from the invocation and logged under a LogCapture. That one entry supplies the message,
 * the log type and the stack trace whose order is examined.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();
}

// The engine image's StackTraceUtility over a real rethrow in the test
// assembly, which is compiled from relative paths with debug information.
TEST(StackTraceText, ARethrowIsLoggedInnermostFirstWithTheScriptsFileAndLine)
{
    // The symbols name the sources by full path; the project folder is cut off.
    GetTestMonoManager();
    ScriptingInvocation project("OvanaEngine", "StackTraceUtility", "SetProjectFolder");
    project.arguments.AddString(OVANA_TEST_ASSEMBLY_SOURCE_FOLDER "/");
    project.Invoke();
    ScriptingInvocation invocation("OvanaTests", "Rethrowing", "Outer");
    // The test logs the exception itself further down, once the capture is listening.
    invocation.logException = false;
    MonoException* exception = nullptr;
    invocation.InvokeWithException(&exception);
    ASSERT_NE(exception, nullptr);

    LogCapture log;
    LogScriptingException(reinterpret_cast<MonoObject*>(exception), 0, "");
    // An assert, since the next line indexes the first message.
    ASSERT_EQ(log.Messages().size(), 1u) << log.Console();
    const CapturedLog& entry = log.Messages()[0];
    EXPECT_EQ(entry.message, "InvalidOperationException: inner failure");
    EXPECT_EQ(entry.logType, kLogTypeException);

    const std::string& trace = entry.stackTrace;
    const size_t inner = trace.find("OvanaTests.Rethrowing.Inner () (at Rethrowing.cs:12)");
    const size_t rethrow = trace.find("Rethrow as ArgumentException: outer failure\n");
    // The search begins at the rethrow line, so it finds the Outer frame listed below that line.
    // If the rethrow line is absent, this search fails as well.
    const size_t outer = trace.find("OvanaTests.Rethrowing.Outer () (at Rethrowing.cs:", rethrow);
    EXPECT_NE(inner, std::string::npos) << trace;
    EXPECT_NE(rethrow, std::string::npos) << trace;
    EXPECT_NE(outer, std::string::npos) << trace;
    EXPECT_LT(inner, rethrow) << trace;
    EXPECT_NE(trace.find("OvanaTests.Rethrowing.Outer () (at Rethrowing.cs:", inner), std::string::npos) << trace;
    EXPECT_NE(log.Console().find("(Filename: Rethrowing.cs Line: 12)"), std::string::npos) << log.Console();
}
