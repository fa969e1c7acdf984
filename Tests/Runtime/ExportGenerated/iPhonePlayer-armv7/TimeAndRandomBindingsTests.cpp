// The time and random families from script code: the fixed-step clock seen
// from a fixed step, the time scale's limits, and draws that match the
// generator step for step.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Rand.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
// Calls script methods and compares what they return with what the native time manager and the
// shared script generator hold. One fixture puts a time manager on a clock the test moves by hand.
// The other starts the generator from fixed words and puts its old state back afterwards. A test
// without a fixture covers the case of no time manager, so it needs the slot that the time fixture
// empties when it finishes. Nearly all float checks are exact, because both sides should yield the
// very same value.
OVANA_USE_MANAGED_RUNTIME();

// The clock is installed as a plain function pointer, which can carry no state, so its time lives
// at namespace scope.
double gClock = 0.0;
double TestClock()
{
    return gClock;
}

// A time manager in slot 7 on a clock the test moves.
class TimeBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        // Goes back to zero before the manager is created, so no test starts from the time an
        // earlier one left.
        gClock = 0.0;
        InstallFunctionClock(&TestClock);
        m_Time = static_cast<TimeManager*>(
            CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kTimeManager, m_Time);
    }
    void TearDown() override
    {
        // The slot is emptied before the object dies, so nobody can fetch a dangling manager from
        // it.
        SetManagerPtrInContext(kTimeManager, nullptr);
        DestroyEngineObject(m_Time);
        InstallFunctionClock(nullptr);
    }

    TimeManager* m_Time = nullptr;
};

class RandomBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        m_Saved = GetScriptingRand().GetState();
        // Fixed words make each run draw the same numbers.
        GetScriptingRand().SetState({0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321});
    }
    void TearDown() override { GetScriptingRand().SetState(m_Saved); }

    // The generator as the next script draw will find it.
    Rand Copy() const { return GetScriptingRand(); }

    RandState m_Saved = {};
};
}

TEST_F(TimeBindings, InsideAFixedStepTimeIsTheFixedStepTimeAndDeltaTheFixedTimestep)
{
    // A frame of 0.016 is shorter than the 0.02 step and one of 0.05 longer than two, so frames
    // and fixed steps do not run in pairs.
    for (double frame : {0.0, 0.016, 0.05, 0.05})
    {
        gClock += frame;
        m_Time->Update();
        // While this returns true the script must see the fixed clock. The checks after the loop
        // need it to have returned false, which gives the script the frame clock again.
        while (m_Time->StepFixedTime())
        {
            EXPECT_EQ(Services("TimeNow").Value<float>(), static_cast<float>(m_Time->GetFixedTime().m_CurFrameTime));
            EXPECT_EQ(Services("DeltaTime").Value<float>(), 0.02f);
        }
        EXPECT_EQ(Services("TimeNow").Value<float>(), static_cast<float>(m_Time->GetFrameTime().m_CurFrameTime));
        EXPECT_EQ(Services("DeltaTime").Value<float>(), m_Time->GetFrameTime().m_DeltaTime);
    }
    // Had both clocks ended on the same time, the checks above could not tell which one the script
    // read.
    EXPECT_NE(m_Time->GetFixedTime().m_CurFrameTime, m_Time->GetFrameTime().m_CurFrameTime);
    EXPECT_EQ(Services("FrameCount").Value<int>(), m_Time->GetFrameCount());
    EXPECT_GT(Services("FrameCount").Value<int>(), 0);
    // No Update follows, so the real time has to come from the clock and not from the last frame.
    gClock += 2.5;
    EXPECT_EQ(Services("Realtime").Value<float>(), static_cast<float>(m_Time->GetRealtime()));
}

TEST_F(TimeBindings, TimeScaleZeroIsKeptAndOneHundredIsRefusedWithItsMessage)
{
    LogCapture log;
    Services("SetTimeScale").Float(0.0f).Invoke();
    EXPECT_EQ(m_Time->GetTimeScale(), 0.0f);
    Services("SetTimeScale").Float(-2.0f).Invoke();
    EXPECT_EQ(m_Time->GetTimeScale(), -2.0f);
    Services("SetTimeScale").Float(99.5f).Invoke();
    EXPECT_EQ(m_Time->GetTimeScale(), 99.5f);
    // Checked before the refusal below, which adds a message of its own.
    EXPECT_EQ(log.Messages().size(), 0u);
    Services("SetTimeScale").Float(100.0f).Invoke();
    // 99.5 was the last scale accepted, so the refused 100 must leave it in place.
    EXPECT_EQ(m_Time->GetTimeScale(), 99.5f);
    EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0.01 and 100."), 1);
}

// The script reads the scale the manager keeps, a refused one leaving the old.
TEST_F(TimeBindings, TimeScaleReadsBackAsTheManagerKeepsIt)
{
    // Set natively first, so that the script's read is tested apart from its setter.
    m_Time->SetTimeScale(0.25f);
    EXPECT_EQ(Services("TimeScale").Value<float>(), 0.25f);
    const float scales[] = {0.0f, -2.0f, 3.5f};
    for (float scale : scales)
    {
        Services("SetTimeScale").Float(scale).Invoke();
        EXPECT_EQ(Services("TimeScale").Value<float>(), scale);
    }
    LogCapture log;
    Services("SetTimeScale").Float(250.0f).Invoke();
    EXPECT_EQ(Services("TimeScale").Value<float>(), 3.5f);
}

TEST(TimeBindingsWithoutManager, ReadsAreZeroAndTheScaleGoesNowhere)
{
    GetTestMonoManager();
    // Stops here if a manager is left over, since the zeros below would then prove nothing.
    ASSERT_EQ(GetTimeManagerPtr(), nullptr);
    EXPECT_EQ(Services("TimeNow").Value<float>(), 0.0f);
    EXPECT_EQ(Services("FrameCount").Value<int>(), 0);
    Services("SetTimeScale").Float(2.0f).Invoke();
    EXPECT_EQ(Services("TimeScale").Value<float>(), 0.0f);
}

TEST_F(RandomBindings, ScriptDrawsMatchTheGeneratorStepForStep)
{
    for (int i = 0; i < 20; ++i)
    {
        // The copy is taken before the script draws and then makes the same draws natively. Equal
        // states afterwards show that both took the same number of steps, not just that the values
        // agree.
        Rand expected = Copy();
        EXPECT_EQ(Services("RandomValue").Value<float>(), RandomValue(expected));
        EXPECT_EQ(GetScriptingRand().GetState(), expected.GetState());
        EXPECT_EQ(Services("RandomRange").Float(-4.0f).Float(9.0f).Value<float>(), RandomRange(expected, -4.0f, 9.0f));
        // The width of this range, 4294967295, does not fit a signed int, so it tests the
        // arithmetic at its widest.
        EXPECT_EQ(Services("RandomRangeInt").Int(INT_MIN).Int(INT_MAX).Value<int>(),
                  RandomRangeInt(expected, INT_MIN, INT_MAX));
        EXPECT_EQ(GetScriptingRand().GetState(), expected.GetState());
    }
}

// The three-float result of onUnitSphere crosses the call boundary intact.
TEST_F(RandomBindings, OnUnitSphereTakesTwoDrawsAndReturnsEveryComponent)
{
    for (int i = 0; i < 20; ++i)
    {
        Rand expected = Copy();
        const Vector3f want = RandomOnUnitSphere(expected);
        const Vector3f got = Services("OnUnitSphere").Value<Vector3f>();
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.z, want.z);
        EXPECT_NEAR(std::sqrt(got.x * got.x + got.y * got.y + got.z * got.z), 1.0f, 1e-6f);
        EXPECT_EQ(GetScriptingRand().GetState(), expected.GetState());
    }
}

TEST_F(RandomBindings, EqualBoundsAndSwappedBounds)
{
    // Equal integer bounds return without a draw and leave the state alone, while equal float
    // bounds still use one up.
    const RandState before = GetScriptingRand().GetState();
    EXPECT_EQ(Services("RandomRangeInt").Int(5).Int(5).Value<int>(), 5);
    EXPECT_EQ(GetScriptingRand().GetState(), before);
    EXPECT_EQ(Services("RandomRange").Float(2.0f).Float(2.0f).Value<float>(), 2.0f);
    EXPECT_NE(GetScriptingRand().GetState(), before);
    for (int i = 0; i < 50; ++i)
    {
        // The second integer bound is excluded in either direction: 0 to 1 can give only 0, and 1
        // to 0 only 1.
        EXPECT_EQ(Services("RandomRangeInt").Int(0).Int(1).Value<int>(), 0);
        EXPECT_EQ(Services("RandomRangeInt").Int(1).Int(0).Value<int>(), 1);
    }
}

TEST_F(RandomBindings, ValueReachesZeroAndOne)
{
    GetScriptingRand().SetState({0, 0, 0, 0});
    EXPECT_EQ(Services("RandomValue").Value<float>(), 0.0f);
    // x = y = z = 0: the next draw is w ^ (w >> 19), here 0x7FFFFF.
    GetScriptingRand().SetState({0, 0, 0, 0x7FFFF0});
    // 0x7FFFF0 >> 19 is 0xF, which fills the four low bits and gives 0x7FFFFF. With all 23 low
    // bits set the value is exactly 1, so the upper end is included.
    EXPECT_EQ(Services("RandomValue").Value<float>(), 1.0f);
}
