/*
 * Checks the process-wide input source: a fallback that reports no touches answers while nothing
 * is installed, and a local source takes over between the two SetInputSource calls.
 */
#include <gtest/gtest.h>

#include "Runtime/Input/InputSource.h"

namespace
{
class OneTouchSource : public InputSource
{
public:
    int ReadTouchEvents(TouchEvent* events, int capacity) override
    {
        // A call without room returns before m_Read is set, so the event stays available for a
        // later call.
        if (capacity < 1 || m_Read)
            return 0;
        events[0].fingerID = 3;
        events[0].phase = kTouchEnded;
        m_Read = true;
        return 1;
    }

private:
    bool m_Read = false;
};

TEST(InputSource, TheNullSourceAnswersUntilOneIsInstalledAndAfterItIsRemoved)
{
    TouchEvent events[4];
    EXPECT_FALSE(IsInputSourceInstalled());
    EXPECT_EQ(GetInputSource().ReadTouchEvents(events, 4), 0);

    OneTouchSource source;
    SetInputSource(&source);
    EXPECT_TRUE(IsInputSourceInstalled());
    ASSERT_EQ(GetInputSource().ReadTouchEvents(events, 4), 1);
    EXPECT_EQ(events[0].fingerID, 3);
    EXPECT_EQ(events[0].phase, kTouchEnded);
    EXPECT_EQ(GetInputSource().ReadTouchEvents(events, 4), 0) << "each change is read once";

    // The source is a local, so it is uninstalled before it goes out of scope.
    SetInputSource(nullptr);
    EXPECT_FALSE(IsInputSourceInstalled());
    EXPECT_EQ(GetInputSource().ReadTouchEvents(events, 4), 0);
}
} // namespace
