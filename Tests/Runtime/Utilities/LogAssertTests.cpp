/*
 * Tests the path of a log message: its mode bits select a log type and a console level, its text
 * is formatted for the console, and a registered callback may receive it. A LogCapture collects
 * the console text and the messages for comparison. Callbacks are plain functions, so what they
 * see is passed out through globals, and tests that register one remove it again before they end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
struct ModeCase
{
    unsigned mode;
    int logType;
    int consoleLevel;
};

TEST(LogAssert, ModeMapsToLogTypeAndConsoleLevel)
{
    // Log type and console level come from separate mappings and may disagree: 0x44 is an error by
    // type but plain log on the console, and 0x0 is the reverse. When several bits are set, one
    // wins: 0x20104 gives an exception although it also contains 0x4, which alone means log.
    const ModeCase cases[] = {
        {0x1, kLogTypeError, kConsoleError},
        {0x2, kLogTypeAssert, kConsoleAssert},
        {0x4, kLogTypeLog, kConsoleLog},
        {0x200, kLogTypeWarning, kConsoleWarning},
        {0x4400, kLogTypeLog, kConsoleLog},
        {0x4200, kLogTypeWarning, kConsoleWarning},
        {0x4100, kLogTypeError, kConsoleError},
        {0x44, kLogTypeError, kConsoleLog},
        {0x804, kLogTypeError, kConsoleLog},
        {0x20104, kLogTypeException, kConsoleLog},
        {0x8011, kLogTypeError, kConsoleError},
        {0x80, kLogTypeWarning, kConsoleWarning},
        {0x0, kLogTypeLog, kConsoleError},
    };
    for (const ModeCase& c : cases)
    {
        EXPECT_EQ(LogTypeFromMode(c.mode), c.logType) << std::hex << c.mode;
        EXPECT_EQ(ConsoleLevelFromMode(c.mode), c.consoleLevel) << std::hex << c.mode;
    }
}

TEST(LogAssert, ConsoleFormatsFollowLineFeedAndErrorNumber)
{
    LogCapture capture;
    LogMessage("one line", 0, "Runtime/Misc/Player", 12, kLogModeError);
    // The line after the message holds a single space, and an error number of 0 is left out of the
    // brackets.
    EXPECT_EQ(capture.Console(), "one line\n \n(Filename: Runtime/Misc/Player Line: 12)\n\n");
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message, "one line");
    EXPECT_EQ(capture.Messages()[0].stackTrace, "");
    EXPECT_EQ(capture.Messages()[0].logType, kLogTypeError);
}

TEST(LogAssert, NonZeroErrorNumberShowsBeforeFileName)
{
    LogCapture capture;
    LogMessage("failed", 5, "F", 3, kLogModeError);
    EXPECT_EQ(capture.Console(), "failed\n \n(Error: 5 Filename: F Line: 3)\n\n");
}

TEST(LogAssert, ReportWithoutConsoleTraceUsesOneLineForm)
{
    LogCapture capture;
    LogMessageImpl("boom", "at X", nullptr, 0, "F", 1, kLogModeManagedException, 0, 0);
    EXPECT_EQ(capture.Console(), "boom (Filename: F Line: 1)\n");
    // Opened while the first capture is still alive. It starts empty, so the exact comparison
    // below sees just the second message.
    LogCapture inner;
    LogMessageImpl("boom", "at X", nullptr, 7, "F", 1, kLogModeManagedException, 0, 0);
    EXPECT_EQ(inner.Console(), "boom (Error: 7 Filename: F Line: 1)\n");
    ASSERT_EQ(inner.Messages().size(), 1u);
    // The trace is handed on with the message even though the console line does not show it.
    EXPECT_EQ(inner.Messages()[0].stackTrace, "at X");
    EXPECT_EQ(inner.Messages()[0].logType, kLogTypeException);
}

std::vector<std::string>* g_Seen = nullptr;
void LoggingCallback(const char* message, const char*, int)
{
    g_Seen->push_back(message);
    // Logs from inside the callback. Without a guard, this message would call the callback again,
    // and so on without end.
    LogMessage("inner", 0, "F", 2, kLogModeError);
}

TEST(LogAssert, MessageLoggedFromCallbackIsDropped)
{
    LogCapture capture; // owns the console stream
    std::vector<std::string> seen;
    g_Seen = &seen;
    RegisterLogCallback(&LoggingCallback, false);
    LogMessage("outer", 0, "F", 1, kLogModeError);
    // Must come before seen goes out of scope, because g_Seen points to it.
    RegisterLogCallback(nullptr, false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "outer");
    EXPECT_EQ(capture.Console().find("inner"), std::string::npos);
    // The guard is cleared afterwards: the next message is handled again.
    LogMessage("after", 0, "F", 1, kLogModeError);
    EXPECT_NE(capture.Console().find("after"), std::string::npos);
}

int g_CallbackCalls = 0;
void CountingCallback(const char*, const char*, int) { ++g_CallbackCalls; }

TEST(LogAssert, WorkerThreadMessagesSkipMainThreadOnlyCallback)
{
    LogCapture capture;
    g_CallbackCalls = 0;
    // With false as the second argument, the callback is not called for messages of other threads;
    // the console still gets them.
    RegisterLogCallback(&CountingCallback, false);
    std::thread worker([] { LogMessage("from worker", 0, "F", 1, kLogModeLog); });
    // Waits until the message has been logged, so the callback is still registered at that time
    // and a count of 0 means it was skipped.
    worker.join();
    RegisterLogCallback(nullptr, false);
    EXPECT_EQ(g_CallbackCalls, 0);
    EXPECT_NE(capture.Console().find("from worker"), std::string::npos);
}

TEST(LogAssert, PrintLinesSkipsLineBreakRuns)
{
    LogCapture capture;
    // The breaks at the start and the double one in the middle produce no blank lines, while the
    // last line gets a line feed it did not have.
    PrintLinesToConsole("\r\nfirst\r\n\r\nsecond");
    EXPECT_EQ(capture.Console(), "first\nsecond\n");
}

TEST(LogAssert, MacrosNameTheSourceFileWithoutExtension)
{
    LogCapture capture;
    ErrorString("macro message");
    // The text ends before the number, so the test keeps passing when lines are added above the
    // macro call.
    EXPECT_NE(capture.Console().find("Filename: Tests/Runtime/Utilities/LogAssertTests Line:"), std::string::npos)
        << capture.Console();
}
} // namespace
