// Time read from a script's FixedUpdate and Update: at 0.3 speed the fixed
// steps keep the fixed timestep and their own times (multiples of it), behind
// the frame time, which advances by the scaled frame step.
#include <sstream>

#include "Runtime/Input/TimeManager.h"
#include "ScriptComponentFixture.h"

TEST_F(ScriptComponentTest, InsideFixedUpdateTimeIsTheFixedStepTimeAndDeltaTheFixedTimestep)
{
    AddBehaviour("ClockReader");
    RunFrames(12);
    GetTimeManager().SetTimeScale(1.0f);
    const std::string journal = Journal();
    SCOPED_TRACE(journal);
    std::istringstream words(journal);
    std::string kind;
    double time = 0.0;
    float delta = 0.0f;
    double lastFixedTime = -1.0;
    int fixedSteps = 0;
    int frames = 0;
    bool fixedLagged = false;
    while (words >> kind >> time >> delta)
    {
        SCOPED_TRACE(kind + " " + std::to_string(time));
        if (kind == "fixed")
        {
            ++fixedSteps;
            EXPECT_EQ(delta, 0.02f);
            EXPECT_NEAR(time, 0.02 * fixedSteps - 0.02, 1e-6);
            lastFixedTime = time;
        }
        else
        {
            ASSERT_EQ(kind, "frame");
            ++frames;
            if (frames > 2)
            {
                EXPECT_NEAR(delta, 0.006f, 1e-7f);
            }
            fixedLagged = fixedLagged || (lastFixedTime > 0.0 && time > lastFixedTime + 1e-4);
        }
    }
    EXPECT_EQ(frames, 12);
    EXPECT_GT(fixedSteps, 0);
    EXPECT_LT(fixedSteps, frames);
    EXPECT_TRUE(fixedLagged);
}
