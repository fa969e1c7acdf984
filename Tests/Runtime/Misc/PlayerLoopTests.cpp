#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// ---- Step order -------------------------------------------------------------------------------
std::vector<PlayerLoopStepID>& SeenSteps()
{
    // One list for the whole process, so a test has to clear it before the frame it wants to look
    // at.
    static std::vector<PlayerLoopStepID> steps;
    return steps;
}

// Keeps the id for the order checks and also writes it to the event list, where substep 1 of step
// 35 reads "step 35.1".
void RecordStep(PlayerLoopStepID step)
{
    SeenSteps().push_back(step);
    RecordPlayerEvent("step " + std::to_string(step.step) + "." + std::to_string(step.substep));
}

// A substep of 0 marks the step itself, so dropping the others leaves one entry for each run of a
// numbered step.
std::vector<int> TopLevelSteps()
{
    std::vector<int> steps;
    for (const PlayerLoopStepID& step : SeenSteps())
        if (step.substep == 0)
            steps.push_back(step.step);
    return steps;
}

TEST(PlayerLoop, RunsStepsOneToFortyFourInOrderOncePerFrame)
{
    PlayerFixture fixture;
    SeenSteps().clear();
    SetPlayerLoopStepObserver(&RecordStep);
    fixture.RunFrame(0.0);

    std::vector<int> expected;
    for (int step = 1; step <= 44; ++step)
        expected.push_back(step);
    EXPECT_EQ(expected, TopLevelSteps());

    // The render sub-steps run inside step 35, in order.
    std::vector<std::string> render;
    // Step 35 also reports itself with substep 0, which is left out here so that only its parts
    // are compared.
    for (const PlayerLoopStepID& step : SeenSteps())
        if (step.step == 35 && step.substep != 0)
            render.push_back(std::to_string(step.substep));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), render);
}

// ---- Hooks run at their steps -----------------------------------------------------------------
struct HookCase
{
    // The expected steps are joined with spaces, one entry for each run, so a hook that runs twice
    // in a step names it twice. An empty string means the hook must not run in the frame.
    PlayerLoopHook hook;
    const char* expectedSteps;
};

// Hooks record the step they ran in; a frame of 0.05 s with a 0.02 s fixed
// step grants two fixed steps after the first frame.
std::map<int, std::vector<std::string>>& HookSteps()
{
    // Keyed by the hook's number. Looking up a hook that didn't run creates an empty list, and the
    // tests rely on that to compare it with "" or to ask for empty().
    static std::map<int, std::vector<std::string>> steps;
    return steps;
}

// A hook is called without arguments and can't be told which slot it sits in. The number is
// therefore a template argument, which gives each slot a function of its own.
template <int Hook>
void RecordHook()
{
    HookSteps()[Hook].push_back(CurrentLoopStep());
}

// The fold expression makes one SetPlayerLoopHook call per number in the pack. Callers pass the
// sequence from 0 to kPlayerLoopHookCount - 1, which fills the whole table.
template <int... Hooks>
void InstallRecordingHooks(std::integer_sequence<int, Hooks...>)
{
    (SetPlayerLoopHook(static_cast<PlayerLoopHook>(Hooks), &RecordHook<Hooks>), ...);
}

// Hooks inside step 14 appear twice because the frame has two fixed steps. The animation update
// has a third entry, 22, from its run outside the fixed steps. The axes reset stays empty because
// no text field gains input in this frame.
const HookCase kHookCases[] = {
    {kHookUpdateWebStreams, "6"},
    {kHookUpdatePreloading, "7"},
    {kHookSceneBeginFrame, "8"},
    {kHookRenderTexturePool, "9"},
    {kHookTextMeshCache, "10"},
    {kHookInputProcess, "11"},
    {kHookAudioFixedUpdate, "14.2 14.2"},
    {kHookAnimatorFixedPass1, "14.4 14.4"},
    {kHookAnimationUpdate, "14.5 14.5 22"},
    {kHookAnimatorFixedPass2, "14.7 14.7"},
    {kHookGUIDispatchInput, "17"},
    {kHookNavigationUpdate, "19"},
    {kHookAnimatorPass1, "22"},
    {kHookAnimatorPass2, "22"},
    {kHookParticlesBegin, "24"},
    {kHookAudioUpdate, "27"},
    {kHookLegacyParticles, "28"},
    {kHookParticlesEnd, "30"},
    {kHookRendererUpdate, "31"},
    {kHookSkinnedMeshes, "32"},
    {kHookShellMessages, "33"},
    {kHookPlayingTextures, "34"},
    {kHookRenderCameras, "35.1"},
    {kHookGUIRepaint, "35.1"},
    {kHookSceneEndFrame, "36"},
    {kHookScreenManagerUpdate, "37"},
    {kHookInputEndFrame, "38"},
    {kHookResetInputAxes, ""},
    {kHookGameCenterCallbacks, "42"},
};
// A hook added to the table without a row here stops the build, so it can't slip past the test
// below.
static_assert(sizeof(kHookCases) / sizeof(kHookCases[0]) == kPlayerLoopHookCount, "every hook has a case");

TEST(PlayerLoop, EachHookRunsInItsStep)
{
    PlayerFixture fixture;
    // The warm-up frames run before the recording hooks go in, so only the 0.05 s frame is
    // recorded and its two fixed steps aren't mixed with the first frame's single one.
    fixture.WarmUp();
    HookSteps().clear();
    InstallRecordingHooks(std::make_integer_sequence<int, kPlayerLoopHookCount>());
    fixture.RunFrame(0.05);

    for (const HookCase& hookCase : kHookCases)
    {
        std::string seen;
        for (const std::string& step : HookSteps()[hookCase.hook])
            seen += (seen.empty() ? "" : " ") + step;
        EXPECT_EQ(hookCase.expectedSteps, seen) << "hook " << hookCase.hook;
    }
}

// A frame of 0.11 s holds five whole fixed steps of 0.02 s, with 0.01 s left over. FixedStep
// therefore appears five times, but PreFixedStep once, ahead of them.
TEST(PlayerLoop, PhysicsPreStepRunsOnlyBeforeTheFirstFixedStep)
{
    PlayerFixture fixture;
    fixture.WarmUp();
    PlayerEvents().clear();
    fixture.RunFrame(0.11);

    const std::vector<std::string> expected = {
        "PreFixedStep@14.1", "FixedStep@14.6", "FixedStep@14.6", "FixedStep@14.6",
        "FixedStep@14.6",    "FixedStep@14.6", "InterpolateStep@15", "ClothUpdate@29", "Present@35.4",
    };
    EXPECT_EQ(expected, PlayerEvents());
    // The count is read from the copy the test device took at the present, because presenting
    // zeroes the running record.
    EXPECT_EQ(5u, fixture.device.statsAtPresent.fixedStepCount);
}

// A frame with no time passed still gets one fixed step, and the current time stays at 0.
TEST(PlayerLoop, FirstFrameTakesOneFixedStep)
{
    PlayerFixture fixture;
    fixture.RunFrame(0.0);
    EXPECT_EQ(1u, fixture.device.statsAtPresent.fixedStepCount);
    EXPECT_EQ(0.0, GetTimeManager().GetCurTime());
}

// With time standing still, step 13 runs the zero time step in place of the fixed steps of step
// 14. Two frames are run to show that this repeats each frame and not only when the scale changes.
TEST(PlayerLoop, TimeScaleZeroRunsTheZeroTimeStepAndNoFixedStep)
{
    PlayerFixture fixture;
    fixture.WarmUp();
    GetTimeManager().SetTimeScale(0.0f);
    PlayerEvents().clear();
    fixture.RunFrame(0.1);
    fixture.RunFrame(0.1);

    const std::vector<std::string> expected = {
        "ZeroTimeStep@13", "InterpolateStep@15", "ClothUpdate@29", "Present@35.4",
        "ZeroTimeStep@13", "InterpolateStep@15", "ClothUpdate@29", "Present@35.4",
    };
    EXPECT_EQ(expected, PlayerEvents());
    EXPECT_EQ(0u, fixture.device.statsAtPresent.fixedStepCount);
}

// ---- Behaviours through the loop ------------------------------------------------------------------
TEST(PlayerLoop, BehaviourListsAndDelayedStartRunInTheirSteps)
{
    PlayerFixture fixture;
    fixture.WarmUp();
    StepBehaviour& first = fixture.MakeBehaviour("A", true);
    StepBehaviour& second = fixture.MakeBehaviour("B", false);
    // B is enabled from inside A's Update, in step 20, which is after the start-up pass and before
    // the delayed starts of step 21. The callback is taken off after one frame so that the second
    // frame runs without it.
    first.onUpdate = [&second] { second.SetEnabled(true); };
    PlayerEvents().clear();
    fixture.RunFrame(0.02);
    first.onUpdate = nullptr;

    // A's Start is due in the start-up pass (12) before anything else runs.
    // B, enabled from Update, gets its Start in step 21 of the same frame and
    // its first Update the next frame.
    const std::vector<std::string> frame = {
        "A:Start@12", "A:FixedUpdate@14.3", "InterpolateStep@15", "A:Update@20", "B:Start@21",
        "A:LateUpdate@25", "B:LateUpdate@25", "ClothUpdate@29", "Present@35.4"};
    std::vector<std::string> seen;
    for (const std::string& event : PlayerEvents())
        if (event.rfind("FixedStep", 0) != 0 && event.rfind("PreFixedStep", 0) != 0)
            seen.push_back(event);
    EXPECT_EQ(frame, seen);

    PlayerEvents().clear();
    fixture.RunFrame(0.02);
    EXPECT_EQ(1, std::count(PlayerEvents().begin(), PlayerEvents().end(), "B:Update@20"));
}

// ---- Re-entry ------------------------------------------------------------------------------------
void PumpTheLoop()
{
    // Installed as a hook, this calls the loop while the outer call is still in step 7.
    PlayerLoop();
}

// The nested call must leave no trace but its log message. The outer frame carries on to its end:
// the counter goes up by one and not two, there is one present, and the loop no longer counts as
// running afterwards.
TEST(PlayerLoop, ReentryOnlyLogsTheError)
{
    PlayerFixture fixture;
    SetPlayerLoopHook(kHookUpdatePreloading, &PumpTheLoop);
    const uint32_t framesBefore = GetPlayerFrameCounter();
    LogCapture log;
    fixture.RunFrame();

    EXPECT_EQ(1, log.Count("PlayerLoop called recursively!"));
    EXPECT_EQ(framesBefore + 1, GetPlayerFrameCounter());
    EXPECT_EQ(1, fixture.device.presents);
    EXPECT_FALSE(IsInsidePlayerLoop());
}

// ---- Lost device ---------------------------------------------------------------------------------
void RecordEndOfFrameCall(Object*, void*)
{
    RecordPlayerEvent("EndOfFrameCall@" + CurrentLoopStep());
}

TEST(PlayerLoop, LostDeviceSkipsClothSkinningTexturesAndDrawingButStillPresents)
{
    PlayerFixture fixture;
    fixture.WarmUp();
    // The device is marked lost only after the warm-up, so the measured frame is the first one to
    // meet it.
    fixture.device.valid = false;
    HookSteps().clear();
    InstallRecordingHooks(std::make_integer_sequence<int, kPlayerLoopHookCount>());
    PlayerMessageListener& owner = fixture.MakeListener("owner");
    // An end-of-frame call with no delay, so it is due in this very frame. It must still run in
    // step 35.2 although no camera is drawn, since scripts waiting for the end of a frame would
    // otherwise hang while the device is lost.
    CallDelayed(&RecordEndOfFrameCall, PPtr<Object>(&owner), 0.0f, nullptr, 0.0f, nullptr, kEndOfFrame);
    PlayerEvents().clear();
    LogCapture log;
    fixture.RunFrame(0.02);

    EXPECT_TRUE(HookSteps()[kHookSkinnedMeshes].empty());
    EXPECT_TRUE(HookSteps()[kHookPlayingTextures].empty());
    EXPECT_TRUE(HookSteps()[kHookRenderCameras].empty());
    EXPECT_TRUE(HookSteps()[kHookGUIRepaint].empty());
    EXPECT_EQ(0, std::count(PlayerEvents().begin(), PlayerEvents().end(), "ClothUpdate@29"));
    EXPECT_EQ(1, std::count(PlayerEvents().begin(), PlayerEvents().end(), "EndOfFrameCall@35.2"));
    EXPECT_EQ(1, std::count(PlayerEvents().begin(), PlayerEvents().end(), "Present@35.4"));
    EXPECT_EQ(1, fixture.device.invalidStateCalls);

    ASSERT_EQ(1, log.Count("Skipped rendering frame because GfxDevice is in invalid state (device lost)"));
    // The assertion above has made sure that the message is there exactly once, so this search
    // can't pass by finding nothing.
    for (const CapturedLog& message : log.Messages())
    {
        if (message.message.find("device lost") != std::string::npos)
        {
            EXPECT_EQ(3, message.logType) << "logged at log level (mode 4), not as an error";
        }
    }
}

// ---- Present modes -------------------------------------------------------------------------------
TEST(PlayerLoop, PresentBeforeUpdateShowsTheFirstFrameAtOnceAndLaterOnesNextFrame)
{
    PlayerFixture fixture;
    // The mode is set before the first frame, because that frame is the one treated differently.
    fixture.device.presentMode = GfxDevice::kPresentBeforeUpdate;
    PlayerEvents().clear();
    fixture.RunFrame(0.0);
    fixture.RunFrame(0.02);
    fixture.RunFrame(0.02);
    // Keeps only the presents. Three frames give two of them: the first frame's at its end, the
    // second's in step 4 of the third. The third frame's own image would need a fourth frame to
    // appear.
    const std::vector<std::string> presents = [] {
        std::vector<std::string> out;
        for (const std::string& event : PlayerEvents())
            if (event.rfind("Present@", 0) == 0)
                out.push_back(event);
        return out;
    }();
    // Frame 1 is shown at once; frame 2 is shown at the start of frame 3.
    EXPECT_EQ((std::vector<std::string>{"Present@35.4", "Present@4"}), presents);
}

// The interval that measures rendering ends after the present has cleared the record, so its time
// lands in the fresh record and counts towards the next frame. The other figures stay at 0.
TEST(PlayerLoop, RenderTimeIsReportedWithTheNextFrame)
{
    PlayerFixture fixture;
    fixture.RunFrame(0.0);
    // The present zeroed the record inside step 35; only the render interval
    // that contains it is added afterwards.
    const FrameStats& stats = GetFrameStats();
    EXPECT_EQ(0u, stats.behaviourTime);
    EXPECT_EQ(0u, stats.fixedStepCount);
    EXPECT_GT(stats.renderTime, 0u);
}

// ---- Text field input and mouse events -------------------------------------------------------------
bool gTextFieldInput = false;
// The answer comes from a global flag so that a hook, which has no arguments, can change it in the
// middle of a frame.
class TextFieldShell : public NullApplicationShell
{
public:
    bool TextFieldHasInput() override { return gTextFieldInput; }
};
// Runs from the navigation hook in step 19, between the start of the frame and the check in step
// 40.
void GainTextFieldInput()
{
    gTextFieldInput = true;
}
void ResetAxes()
{
    RecordPlayerEvent("ResetInputAxes@" + CurrentLoopStep());
}

// Only a change from no input to input within the frame resets the axes. Starting at false and
// gaining input in step 19 gives one reset in step 40; a field that had input from the start gives
// none, and neither does a frame without any.
TEST(PlayerLoop, TextFieldGainingInputDuringTheFrameResetsTheAxes)
{
    struct Case
    {
        bool inputAtStart;
        bool gainedInUpdate;
        int expectedResets;
    };
    const Case cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases)
    {
        // The fixture and shell are made anew for each case, so a hook installed for one case
        // isn't meant to carry over to the next.
        PlayerFixture fixture;
        TextFieldShell shell;
        SetApplicationShell(&shell);
        gTextFieldInput = c.inputAtStart;
        SetPlayerLoopHook(kHookResetInputAxes, &ResetAxes);
        if (c.gainedInUpdate)
            SetPlayerLoopHook(kHookNavigationUpdate, &GainTextFieldInput);
        PlayerEvents().clear();
        fixture.RunFrame();
        EXPECT_EQ(c.expectedResets, std::count(PlayerEvents().begin(), PlayerEvents().end(), "ResetInputAxes@40"))
            << "input at start " << c.inputAtStart << ", gained " << c.gainedInUpdate;
    }
}

// Puts both arguments and the step into one string, so a single comparison checks the call, its
// values and its place in the frame.
class MouseEventShell : public NullApplicationShell
{
public:
    bool GUIUsedLastMouseEvent() override { return true; }
    void SendMouseEvents(int guiUsed, int second) override
    {
        RecordPlayerEvent("SendMouseEvents(" + std::to_string(guiUsed) + "," + std::to_string(second) + ")@" +
                          CurrentLoopStep());
    }
};

// The setting is switched between two frames of the same player, which shows that it is looked at
// each frame and not just at start-up.
TEST(PlayerLoop, MouseEventsGoToScriptsOnlyWhenTheBuildUsesThem)
{
    PlayerFixture fixture;
    MouseEventShell shell;
    SetApplicationShell(&shell);
    BuildSettings& build = GetBuildSettings();

    build.usesOnMouseEvents = false;
    PlayerEvents().clear();
    fixture.RunFrame();
    EXPECT_EQ(0, std::count(PlayerEvents().begin(), PlayerEvents().end(), "SendMouseEvents(1,1)@18"));

    build.usesOnMouseEvents = true;
    PlayerEvents().clear();
    fixture.RunFrame();
    // The build settings are reached through a global accessor, so the flag is put back before the
    // check.
    build.usesOnMouseEvents = false;
    EXPECT_EQ(1, std::count(PlayerEvents().begin(), PlayerEvents().end(), "SendMouseEvents(1,1)@18"));
}

// ---- Cursor inside the window -------------------------------------------------------------------
float gMouseX = 0.0f;
float gMouseY = 0.0f;
bool gCursorInside = false;
// Stands in for a 320 by 480 window with the mouse wherever the globals put it, and keeps the last
// answer the loop code gave.
class CursorShell : public NullApplicationShell
{
public:
    bool GetMousePosition(float& x, float& y) override
    {
        x = gMouseX;
        y = gMouseY;
        return true;
    }
    bool GetScreenSize(int& width, int& height) override
    {
        width = 320;
        height = 480;
        return true;
    }
    void SetCursorInsideWindow(bool inside) override { gCursorInside = inside; }
};

// Both ends of the range count as inside: 0, 0 and 320, 480 pass, while -0.5, 480.5 and 321 fall
// just outside.
TEST(PlayerLoop, CursorIsInsideWhenTheMouseIsOnTheScreenEdgesIncluded)
{
    CursorShell shell;
    SetApplicationShell(&shell);
    struct Case
    {
        float x, y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true}, {320, 480, true}, {160, 240, true}, {-0.5f, 10, false},
                          {10, 480.5f, false}, {321, 0, false}};
    for (const Case& c : cases)
    {
        gMouseX = c.x;
        gMouseY = c.y;
        // Starts from the opposite of the expected answer, so the case fails if
        // SetCursorInsideWindow isn't called at all.
        gCursorInside = !c.inside;
        UpdateCursorInsideWindow();
        EXPECT_EQ(c.inside, gCursorInside) << c.x << ", " << c.y;
    }
    // The shell lives on this function's stack, so the global pointer to it is cleared before it
    // goes away.
    SetApplicationShell(nullptr);
}
} // namespace
