#include <gtest/gtest.h>

#include "Runtime/Geometry/GUIElementHitTest.h"

TEST(GUIElementHitTest, EdgesAndEmptyRectangles)
{
    struct Case
    {
        Rectf rect;
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {Rectf(10, 20, 100, 50), 10, 30, true},   // left edge counts
        {Rectf(10, 20, 100, 50), 110, 30, false}, // right edge does not
        {Rectf(10, 20, 100, 50), 50, 20, true},   // bottom edge counts
        {Rectf(10, 20, 100, 50), 50, 70, false},  // top edge does not
        {Rectf(10, 20, 100, 50), 9.99f, 30, false},
        {Rectf(10, 20, 100, 50), 109.99f, 69.99f, true},
        {Rectf(10, 20, 0, 50), 10, 30, false},    // zero width
        {Rectf(10, 20, 100, 0), 50, 20, false},   // zero height
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestScreenRect(c.rect, c.x, c.y), c.hit) << c.x << "," << c.y;
}
