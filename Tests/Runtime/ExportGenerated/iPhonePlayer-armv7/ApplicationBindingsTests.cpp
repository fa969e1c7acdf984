// The application family from script code: constants, stream progress,
// quitting, the log callback, the hosting-page calls and termination.
#include <gtest/gtest.h>

#include <thread>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Build settings with the given level names in the manager slot, for one test.
class ScopedBuildSettings
{
public:
    explicit ScopedBuildSettings(const std::vector<std::string>& levels)
    {
        GetTestMonoManager();
        m_Settings = static_cast<BuildSettings*>(
            CreateObjectFromClassID(kBuildSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The levels go in before the load is finished and before the object is put in the manager
        // slot, so whoever finds it there sees the full list.
        m_Settings->levels = levels;
        m_Settings->FinishLoad(0);
        SetManagerPtrInContext(kBuildSettings, m_Settings);
    }
    // The slot is emptied first, so it never points to a destroyed object. It is set to null and
    // not to what it held before, so two of these must not be nested.
    ~ScopedBuildSettings()
    {
        SetManagerPtrInContext(kBuildSettings, nullptr);
        DestroyEngineObject(m_Settings);
    }

private:
    // Owned by this object. The manager slot holds the same pointer for as long as the scope
    // lasts.
    BuildSettings* m_Settings;
};
}

TEST(ApplicationBindings, PlatformConstants)
{
    GetTestMonoManager();
    EXPECT_EQ(BindingCall("Version").Text(), "4.0.1f2");
    EXPECT_EQ(BindingCall("Platform").Value<int>(), 8);
}

TEST(ApplicationBindings, StreamProgressOfLevels)
{
    ScopedBuildSettings build({"First", "Second"});
    struct Case
    {
        int index;
        float expected;
    };
    // With two levels the valid indices are 0 and 1, which report full progress. The values just
    // outside, -1 and 2, report none.
    const Case cases[] = {{-1, 0.0f}, {0, 1.0f}, {1, 1.0f}, {2, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(BindingCall("StreamProgress").Int(c.index).Value<float>(), c.expected);
    }
    // Unlike an index out of range, an unknown name reports full progress.
    EXPECT_EQ(BindingCall("StreamProgressByName").String("NotInTheBuild").Value<float>(), 1.0f);
}

TEST(ApplicationBindings, ALevelOutsideTheBuildIsReportedAndGivesNoOperation)
{
    ScopedBuildSettings build({"First"});
    LogCapture log;
    EXPECT_EQ(BindingCall("LoadByName").String("Elsewhere").Invoke(), nullptr);
    // The -1 is the index given for a name that is not in the list. The message must come exactly
    // once, along with the null result.
    EXPECT_EQ(log.Count("Level 'Elsewhere' (-1) couldn't be loaded because it has not been added to the build "
                        "settings.\nTo add a level to the build settings use the menu File->Build Settings..."),
              1);
}

TEST(ApplicationBindings, QuitThenCancelQuitInOneFrameKeepsRunning)
{
    GetTestMonoManager();
    // The flag is shared state, so it is cleared first. Otherwise a request left from elsewhere
    // could pass for the effect of the Quit call.
    SetQuitRequested(false);
    BindingCall("Quit").Invoke();
    EXPECT_TRUE(IsQuitRequested());
    // The flag is still set from the call above, so finding it clear afterwards shows that the
    // cancel took it back.
    BindingCall("QuitThenCancel").Invoke();
    EXPECT_FALSE(IsQuitRequested());
}

TEST(ApplicationBindings, ANativeLogMessageReachesTheScriptCallback)
{
    GetTestMonoManager();
    BindingCall("RegisterCallback").Bool(false).Invoke();
    LogMessage("native message", 0, "Native/Unit", 12, kLogModeWarning);
    BindingCall("UnregisterCallback").Invoke();
    // Sent after the callback is gone. The text received must still be the first message alone.
    LogMessage("after unregistering", 0, "Native/Unit", 13, kLogModeWarning);
    // The received text is joined by bars with the middle part empty, and ends in the log type,
    // not in the mode that was passed in.
    EXPECT_EQ(BindingCall("Received").Text(), "native message||" + std::to_string(kLogTypeWarning));
}

TEST(ApplicationBindings, AThreadedCallbackFromAThreadTheRuntimeDoesNotKnowIsAttachedForTheCall)
{
    GetTestMonoManager();
    BindingCall("RegisterCallback").Bool(true).Invoke();
    // The thread is started natively, without the script runtime taking part. Joining it before
    // unregistering makes sure the message was delivered while the callback was still in place.
    std::thread native([] { LogMessage("from a native thread", 0, "Native/Unit", 20, kLogModeError); });
    native.join();
    BindingCall("UnregisterCallback").Invoke();
    EXPECT_EQ(BindingCall("Received").Text(), "from a native thread||" + std::to_string(kLogTypeError));
}

TEST(ApplicationBindings, ExternalEvalEndsTheScriptWithOneSemicolon)
{
    GetTestMonoManager();
    struct Case
    {
        const char* script;
        const char* logged;
    };
    // A semicolon is added to "a", not doubled on "b;", and not added to an empty script.
    const Case cases[] = {{"a", "External Call: a;"}, {"b;", "External Call: b;"}, {"", "External Call: "}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        // A new capture for each case keeps the expected message count at one.
        LogCapture log;
        BindingCall("ExternalEval").String(c.script).Invoke();
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].message, c.logged);
    }
}

TEST(ApplicationBindings, CommitSuicideOfAnUnknownModeReturnsAndModeOneLogsAFatalError)
{
    GetTestMonoManager();
    LogCapture log;
    // Mode 3 must come back without logging. Mode 1 also returns, after logging its error, which
    // is why both can run inside the test process.
    BindingCall("CommitSuicide").Int(3).Invoke();
    EXPECT_TRUE(log.Messages().empty());
    BindingCall("CommitSuicide").Int(1).Invoke();
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Intentionally caused fatal error");
    // The source location appears in the console text and not in the message itself. Path and
    // number are compared literally, so changing either in the binding breaks this check.
    EXPECT_NE(log.Console().find("(Filename: Runtime/ExportGenerated/iPhonePlayer-armv7/OvanaEngineApplication Line: 392)"),
              std::string::npos);
}

TEST(ApplicationBindingsDeathTest, CommitSuicideZeroPrintsItsLineAndAborts)
{
    GetTestMonoManager();
    // In this style the child process starts the test program afresh and runs up to the death
    // statement, instead of going on from a fork of a process that may have several threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The pattern is matched against the child's stderr, so the console has to be sent there
    // before the call. The block runs in the child only, and the parent's console stream is left
    // alone.
    EXPECT_DEATH(
        {
            SetConsoleStream(stderr);
            BindingCall("CommitSuicide").Int(0).Invoke();
        },
        "Committing suicide -- Intentionally Dereferencing NULL pointer");
}
