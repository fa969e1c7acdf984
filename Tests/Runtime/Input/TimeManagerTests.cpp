/*
 * Drives the time manager through whole frames on the hand-moved clock and checks the frame time,
 * the fixed steps granted and the stored settings. Most cases first run two start frames, which
 * ignore the real clock, and then measure a third. Expected values follow from the default step of
 * 0.02 s and maximum of about 0.333 s unless a test loads others. The last test swaps in the
 * platform clock and must put the fake one back.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Utilities/PlatformClock.h"

#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Input/InputTestEnvironment.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// gtest builds a new object for each test, so each one starts with a new manager and the clock at
// 0.
class TimeManagerTest : public ::testing::Test, public TimeManagerFixture
{
protected:
    // The first frame after a reset keeps time 0 and the second advances by
    // one nominal step; from the third on the real clock drives the time.
    void RunStartFrames()
    {
        RunFrame(0.0);
        RunFrame(0.016);
    }
};

// ---- Defaults and the first frame -------------------------------------------------------
TEST_F(TimeManagerTest, NewManagerHasTheDefaultSettingsAndStartsAtTimeZero)
{
    EXPECT_EQ(time().GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(time().GetMaximumTimestep(), 0.33333334f);
    EXPECT_EQ(time().GetTimeScale(), 1.0f);
    EXPECT_STREQ(time().GetName(), "TimeManager");
    EXPECT_EQ(time().GetCurTime(), 0.0);
    EXPECT_EQ(time().GetDeltaTime(), 0.02f);
    EXPECT_EQ(time().GetInvDeltaTime(), 50.0f);
    EXPECT_EQ(GetTimeManagerPtr(), &time());
}

TEST_F(TimeManagerTest, FirstFrameHasTimeZeroDeltaOfOneStepAndExactlyOneFixedStep)
{
    // Half a second passes before the first Update, yet the frame still reports time 0: the first
    // frame does not measure the real clock.
    AdvanceFakeClock(0.5);
    time().Update();
    EXPECT_EQ(time().GetFrameCount(), 1);
    EXPECT_EQ(time().GetCurTime(), 0.0);
    EXPECT_EQ(time().GetDeltaTime(), 0.02f);

    // A granted step makes the fixed clock the active one, so GetCurTime and GetDeltaTime answer
    // for the step. The call that returns false switches back to the frame clock, which is why the
    // loop has to run until it fails.
    ASSERT_TRUE(time().StepFixedTime());
    EXPECT_TRUE(time().IsUsingFixedTimeStep());
    EXPECT_EQ(time().GetCurTime(), 0.0);
    EXPECT_EQ(time().GetDeltaTime(), 0.02f);

    EXPECT_FALSE(time().StepFixedTime());
    EXPECT_FALSE(time().IsUsingFixedTimeStep());
    EXPECT_EQ(time().GetDeltaTime(), 0.02f);
    EXPECT_EQ(time().GetInvDeltaTime(), 50.0f);
}

TEST_F(TimeManagerTest, SecondFrameAdvancesByOneNominalStepWhateverTheRealTime)
{
    RunFrame(0.0);
    // The 3 s are dropped. Frame time goes from 0 to 0.02, which leaves room for exactly one fixed
    // step.
    EXPECT_EQ(RunFrame(3.0), 1);
    EXPECT_DOUBLE_EQ(time().GetCurTime(), 0.02f);
    EXPECT_EQ(time().GetFrameCount(), 2);
}

// ---- Limited, scaled frames --------------------------------------------------------------
TEST_F(TimeManagerTest, LongFrameAdvancesByTheMaximumAndRunsTheFixedStepsThatFit)
{
    struct Case
    {
        double leadIn;
        int expectedSteps;
    };
    // The fixed clock either sits on the frame time or trails it by 0.015 s.
    const Case cases[] = {{0.0, 16}, {0.015, 17}};
    // Without a lead-in both clocks stand at 0.02 and the frame ends at 0.3533; 16 steps reach
    // 0.34 and a 17th would reach 0.36. With the lead-in the frame starts at 0.035 and ends at
    // 0.3683, so 17 steps reach 0.36 and an 18th would overshoot.
    for (const Case& c : cases)
    {
        // Each case needs its own start frames, so it gets a new manager, whose constructor also
        // rewinds the clock.
        TimeManagerFixture fixture;
        fixture.RunFrame(0.0);
        fixture.RunFrame(0.016);
        if (c.leadIn > 0.0)
            fixture.RunFrame(c.leadIn);
        const double before = fixture.time().GetCurTime();
        EXPECT_EQ(fixture.RunFrame(2.0), c.expectedSteps) << "lead-in " << c.leadIn;
        EXPECT_NEAR(fixture.time().GetCurTime() - before, 1.0 / 3.0, 1e-7);
        EXPECT_NEAR(fixture.time().GetDeltaTime(), 1.0f / 3.0f, 1e-6f);
    }
}

TEST_F(TimeManagerTest, UnscaledTimeFollowsTheRealClockSinceTheLastResynchronisation)
{
    RunStartFrames();
    // The offset is 0.016 - 0.02 = -0.004, because the second frame advanced by the nominal step
    // and not by real time. Five frames later the clock reads 0.096 and the time is 0.096 + 0.004
    // = 0.1.
    const double resynchronisedAt = FakeClockNow() - time().GetCurTime();
    for (int i = 0; i < 5; ++i)
        RunFrame(0.016);
    EXPECT_DOUBLE_EQ(time().GetCurTime(), FakeClockNow() - resynchronisedAt);
    EXPECT_NEAR(time().GetDeltaTime(), 0.016f, 1e-6f);
    EXPECT_NEAR(time().GetInvDeltaTime(), 62.5f, 1e-3f);
}

TEST_F(TimeManagerTest, DoubleTimeScaleDoublesARealFrame)
{
    time().SetTimeScale(2.0f);
    RunStartFrames();
    // The nominal step of the second frame is scaled too: 0.02 * 2 = 0.04.
    EXPECT_DOUBLE_EQ(time().GetCurTime(), 0.04f);
    const double before = time().GetCurTime();
    RunFrame(0.016);
    EXPECT_NEAR(time().GetCurTime() - before, 0.032, 1e-7);
    EXPECT_NEAR(time().GetDeltaTime(), 0.032f, 1e-6f);
}

TEST_F(TimeManagerTest, ZeroTimeScaleStopsTheFrameClockAndGrantsNoFixedStep)
{
    RunStartFrames();
    RunFrame(0.016);
    const double stoppedAt = time().GetCurTime();
    time().SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i)
    {
        // The frame clock stands at 0.036 and the fixed clock at 0.02. The next step would end at
        // 0.04, beyond the frame time, so none is granted while the time stands still.
        EXPECT_EQ(RunFrame(0.016), 0);
        EXPECT_EQ(time().GetCurTime(), stoppedAt);
        EXPECT_EQ(time().GetDeltaTime(), 0.0f);
        // The inverse of a zero delta is reported as 1, not as infinity.
        EXPECT_EQ(time().GetInvDeltaTime(), 1.0f);
    }
}

TEST_F(TimeManagerTest, ZeroTimeScaleAtTimeZeroKeepsTheNominalDelta)
{
    time().SetTimeScale(0.0f);
    // The first frame grants its one fixed step whatever the scale.
    EXPECT_EQ(RunFrame(0.0), 1);
    for (double seconds : {0.016, 0.5})
    {
        EXPECT_EQ(RunFrame(seconds), 0);
        EXPECT_EQ(time().GetCurTime(), 0.0);
        // While the time is still 0 the delta keeps its nominal 0.02, unlike the zero delta of a
        // clock stopped later on.
        EXPECT_EQ(time().GetDeltaTime(), 0.02f);
        EXPECT_EQ(time().GetInvDeltaTime(), 50.0f);
    }
}

TEST_F(TimeManagerTest, TooShortFrameStillAdvancesTheClock)
{
    RunStartFrames();
    const double before = time().GetCurTime();
    RunFrame(0.0);
    // A frame with no real time between updates counts as 10 microseconds, so the time still moves
    // forward.
    EXPECT_NEAR(time().GetCurTime() - before, 1e-5, 1e-9);
}

TEST_F(TimeManagerTest, SmoothedDeltaStartsAtTheFirstDeltaAndThenWeighsTheNewOne)
{
    RunStartFrames();
    RunFrame(0.010);
    // With no earlier weight the first delta is taken whole.
    EXPECT_NEAR(time().GetSmoothDeltaTime(), 0.010f, 1e-6f);
    RunFrame(0.030);
    // Weight 0.2 then 0.36: the new delta counts 0.2 / 0.36.
    const double k = 0.2 / 0.36;
    // The share of the new delta is 0.2 / 0.36 = 0.556, so the result is 0.030 * 0.556 + 0.010 *
    // 0.444 = 0.0211.
    EXPECT_NEAR(time().GetSmoothDeltaTime(), 0.030 * k + (1.0 - k) * 0.010, 1e-6);
}

// ---- Pause and level loads -----------------------------------------------------------------
TEST_F(TimeManagerTest, ResumeAdvancesByOneScaledStepAndRestartsSmoothing)
{
    time().SetTimeScale(0.5f);
    RunStartFrames();
    RunFrame(0.016);
    time().SetPause(true);
    const double before = time().GetCurTime();
    // The 5 s spent paused are dropped: this frame moves by the nominal step times the scale, 0.02
    // * 0.5 = 0.01. SetPause(true) alone causes this, with no matching SetPause(false).
    RunFrame(5.0);
    EXPECT_NEAR(time().GetCurTime() - before, 0.01, 1e-7);
    EXPECT_EQ(time().GetActiveTime().m_SmoothingWeight, 0.0f);

    RunFrame(0.016);
    // The weight was cleared, so the smoothed delta equals the new one, 0.016 * 0.5 = 0.008, with
    // no trace of the frames before the pause.
    EXPECT_EQ(time().GetSmoothDeltaTime(), time().GetDeltaTime());
    EXPECT_NEAR(time().GetDeltaTime(), 0.008f, 1e-6f);
}

TEST_F(TimeManagerTest, LevelLoadTimeNeverEntersTheScaledClock)
{
    RunStartFrames();
    RunFrame(0.016);
    const double loadedAt = time().GetCurTime();
    time().ResetTimeAfterLevelLoad();
    EXPECT_EQ(time().GetTimeSinceLevelLoad(), 0.0);

    // The level load repeats the two start frames without rewinding the time: the first frame adds
    // nothing, even after 4 s, and the second adds the nominal 0.02 instead of the real 0.016.
    RunFrame(4.0);
    EXPECT_EQ(time().GetCurTime(), loadedAt);
    RunFrame(0.016);
    EXPECT_NEAR(time().GetCurTime() - loadedAt, 0.02, 1e-7);
    EXPECT_NEAR(time().GetTimeSinceLevelLoad(), 0.02, 1e-7);
}

TEST_F(TimeManagerTest, ResetStartsTheClocksAndCountersAgain)
{
    RunStartFrames();
    RunFrame(0.5);
    AdvanceFakeClock(1.0);
    // Real time is neither limited nor scaled: 0.016 + 0.5 + 1.0 = 1.516, although the 0.5 s frame
    // moved the scaled clock by only a third of a second.
    EXPECT_NEAR(time().GetRealtime(), 1.516, 1e-9);

    time().ResetTime();
    EXPECT_EQ(time().GetFrameCount(), 0);
    EXPECT_EQ(time().GetRenderFrameCount(), 0);
    EXPECT_EQ(time().GetRealtime(), 0.0);
    // After the reset the next frame is a first frame again: 0.3 s pass, one fixed step is granted
    // and the time stays 0.
    EXPECT_EQ(RunFrame(0.3), 1);
    EXPECT_EQ(time().GetCurTime(), 0.0);
    EXPECT_EQ(time().GetFixedTime().m_CurFrameTime, 0.0);
}

// ---- Settings --------------------------------------------------------------------------------
TEST_F(TimeManagerTest, TimeScaleOfOneHundredOrMoreIsRefused)
{
    struct Case
    {
        float scale;
        bool accepted;
    };
    const Case cases[] = {{100.0f, false}, {1000.0f, false}, {kNaN, false}, {99.5f, true},
                          {0.001f, true},  {0.0f, true},     {-1.0f, true}};
    // Only the upper bound is enforced, and it is exclusive: 99.5 passes and 100 does not. Zero
    // and negative scales are stored without a message, while a NaN is refused like a value that
    // is too large.
    for (const Case& c : cases)
    {
        // The scale goes back to 1 before the capture starts, so a refused value must leave 1
        // behind and the log holds messages from the tested call only.
        time().SetTimeScale(1.0f);
        LogCapture log;
        time().SetTimeScale(c.scale);
        if (c.accepted)
        {
            EXPECT_EQ(time().GetTimeScale(), c.scale);
            EXPECT_TRUE(log.Messages().empty()) << c.scale;
        }
        else
        {
            EXPECT_EQ(time().GetTimeScale(), 1.0f);
            EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0.01 and 100."), 1) << c.scale;
        }
    }
}

// The limit itself is not divided: exactly 1e-5 gives 1, as do zero and negative steps.
TEST(CalculateInvDeltaTime, DividesOnlyStepsLongerThanTenMicroseconds)
{
    EXPECT_EQ(CalculateInvDeltaTime(0.02f), 50.0f);
    EXPECT_EQ(CalculateInvDeltaTime(1e-5f), 1.0f);
    EXPECT_EQ(CalculateInvDeltaTime(0.0f), 1.0f);
    EXPECT_EQ(CalculateInvDeltaTime(-0.5f), 1.0f);
}

// ---- Stored settings -------------------------------------------------------------------------
ByteVector StoredSettings(float fixedTimestep, float maximumTimestep, float timeScale)
{
    // The settings are laid out as three consecutive floats in memory order, 12 bytes with no
    // header, so the order of the parameters is the stored order.
    const float fields[] = {fixedTimestep, maximumTimestep, timeScale};
    ByteVector bytes;
    const uint8_t* first = reinterpret_cast<const uint8_t*>(fields);
    bytes.assign(first, first + sizeof(fields));
    return bytes;
}

TEST_F(TimeManagerTest, StoredFormIsTheThreeSettingsInOrder)
{
    time().SetTimeScale(0.5f);
    ByteVector bytes = WriteToBytes(time());
    ByteVector expected = StoredSettings(0.02f, 0.33333334f, 0.5f);
    ASSERT_EQ(bytes.size(), expected.size());
    // A byte comparison also catches swapped fields or extra padding, which reading the values
    // back would hide.
    EXPECT_EQ(memcmp(bytes.data(), expected.data(), bytes.size()), 0);

    // The bytes carry no names, so the type tree is checked separately for the name, type and
    // order of each field.
    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.TransferRoot(time(), "TimeManager");
    const char* names[] = {"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"};
    ASSERT_EQ(tree.m_Children.size(), 3u);
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        EXPECT_EQ(child.m_Name, names[i++]);
        EXPECT_EQ(child.m_Type, "float");
    }
}

TEST_F(TimeManagerTest, LoadedSettingsAreBroughtIntoRange)
{
    struct Case
    {
        float fixedTimestep;
        float maximumTimestep;
        float expectedFixed;
        float expectedMaximum;
    };
    const Case cases[] = {
        {0.0f, 0.33f, 0.0001f, 0.33f},  {20.0f, 0.33f, 10.0f, 10.0f},   {kNaN, 0.33f, 0.0001f, 0.33f},
        {0.05f, 0.01f, 0.05f, 0.05f},   {0.05f, kNaN, 0.05f, 0.05f},    {0.01f, 0.1f, 0.01f, 0.1f},
    };
    // The fixed step is held between 0.0001 and 10, with NaN going to the lower end. The maximum
    // is then raised to at least the fixed step: 20 with 0.33 becomes 10 and 10, and a NaN maximum
    // becomes the fixed step.
    for (const Case& c : cases)
    {
        ByteVector bytes = StoredSettings(c.fixedTimestep, c.maximumTimestep, 0.75f);
        ReadFromBytes(time(), bytes);
        time().CheckConsistency();
        time().FinishLoad(0);
        EXPECT_EQ(time().GetFixedDeltaTime(), c.expectedFixed) << c.fixedTimestep;
        EXPECT_EQ(time().GetMaximumTimestep(), c.expectedMaximum) << c.maximumTimestep;
        EXPECT_EQ(time().GetTimeScale(), 0.75f);
        // The fixed clock holds values derived from the step, so they must follow the corrected
        // setting and not the stored one.
        EXPECT_EQ(time().GetFixedTime().m_SmoothDeltaTime, c.expectedFixed);
        EXPECT_EQ(time().GetFixedTime().m_InvDeltaTime, 1.0f / c.expectedFixed);
    }
}

TEST_F(TimeManagerTest, LoadedTimeScaleObeysTheSettersRule)
{
    struct Case
    {
        float stored;
        float expected;
        bool refused;
    };
    const Case cases[] = {{kNaN, 1.0f, true}, {1e30f, 1.0f, true}, {100.0f, 1.0f, true},
                          {99.0f, 99.0f, false}, {0.0f, 0.0f, false}, {-1.0f, -1.0f, false}};
    // Reading does not go through the setter, so the consistency check has to apply its rule
    // afterwards. A refused value becomes 1 and is logged once; the capture opens after the read,
    // so the message comes from the check.
    for (const Case& c : cases)
    {
        ByteVector bytes = StoredSettings(0.02f, 0.33f, c.stored);
        ReadFromBytes(time(), bytes);
        LogCapture log;
        time().CheckConsistency();
        EXPECT_EQ(time().GetTimeScale(), c.expected) << c.stored;
        EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0.01 and 100."), c.refused ? 1 : 0)
            << c.stored;
    }
}

TEST_F(TimeManagerTest, AFixedStepThatCannotMoveTheFixedClockEndsTheLoop)
{
    // Read without the consistency check: the loop must end on its own.
    const float infinity = std::numeric_limits<float>::infinity();
    // Adding any of these steps never brings the fixed clock past the frame time in an orderly
    // way: it stays put, runs backwards, or becomes NaN or infinite. If StepFixedTime kept
    // granting steps, the loop in RunFrame would not return.
    for (float fixedTimestep : {0.0f, -1.0f, kNaN, infinity})
    {
        ByteVector bytes = StoredSettings(fixedTimestep, 0.33f, 1.0f);
        ReadFromBytes(time(), bytes);
        time().ResetTime();
        // The first frame's single step is granted regardless of the step length; later frames
        // must grant none.
        EXPECT_EQ(RunFrame(0.0), 1) << fixedTimestep;
        EXPECT_EQ(RunFrame(0.016), 0) << fixedTimestep;
        EXPECT_EQ(RunFrame(0.5), 0) << fixedTimestep;
    }
}

TEST_F(TimeManagerTest, LoadedFixedTimestepSetsTheFixedStepLength)
{
    ByteVector bytes = StoredSettings(0.1f, 0.5f, 1.0f);
    ReadFromBytes(time(), bytes);
    time().CheckConsistency();
    time().FinishLoad(0);
    time().ResetTime();
    RunStartFrames();
    // From fixed time 0 to frame time 0.5 (the maximum step) at 0.1 s a step.
    const double frameTime = time().GetCurTime();
    // The 2 s frame is cut to the stored maximum of 0.5 s, not the default third of a second.
    const int steps = RunFrame(2.0);
    EXPECT_NEAR(time().GetCurTime() - frameTime, 0.5, 1e-7);
    EXPECT_EQ(steps, 5);
}
}

namespace
{
// ---- The platform clock ------------------------------------------------------------------------
TEST(PlatformClock, TimeSinceStartupNeverGoesBackAndFollowsTheTickClock)
{
    // Without a function clock GetTimeManagerClock reads the platform clock, which this test is
    // about.
    InstallFunctionClock(nullptr);
    const uint64_t firstTicks = GetAbsoluteTime();
    const double first = GetTimeManagerClock();
    double previous = first;
    for (int i = 0; i < 1000; ++i)
    {
        const double now = GetTimeManagerClock();
        EXPECT_GE(now, previous);
        previous = now;
    }
    // The ticks are read before the first and after the last clock reading, so their span encloses
    // the measured seconds. That is why the comparison is one-sided, with a microsecond of slack
    // for rounding.
    const uint64_t elapsedTicks = GetAbsoluteTime() - firstTicks;
    // One tick is a nanosecond: the seconds elapsed agree with the ticks.
    EXPECT_LE(previous - first, static_cast<double>(elapsedTicks) * 1e-9 + 1e-6);
    EXPECT_GE(first, 0.0);
    // Later tests need the fake clock again. FakeClockNow reads the same variable as the function
    // the environment installed, which is local to its own source file.
    InstallFunctionClock(&FakeClockNow);
}
}
