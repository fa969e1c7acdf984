/*
 * These tests cover the small value types: vectors, rectangles, boxes and colours. They favour
 * inputs where simple arithmetic goes wrong, such as zero or huge lengths, NaN, negative zero,
 * rectangles that do not overlap and channels out of range. Tables of cases hold an input beside
 * its expected result. Exact comparison is used where the numbers are representable or a value
 * must be passed through unchanged, and a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

TEST(Vector3, NormalizeRobust)
{
    struct Case
    {
        Vector3f in;
        Vector3f out;
        float inverseLength;
    };
    // Inputs too short to have a direction, here 0 and 1e-6, fall back to the y axis and report an
    // inverse length of 0, which lets a caller recognise the fallback.
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(1e-6f, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(0, 0, -5), Vector3f(0, 0, -1), 0.2f},
        {Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0), 0.2f},
        {Vector3f(-4, 3, 1e-6f), Vector3f(-0.8f, 0.6f, 0), 0.2f},
        // Squares of these would overflow a float.
        {Vector3f(3e30f, 4e30f, 0), Vector3f(0.6f, 0.8f, 0), 0.2e-30f},
    };
    for (const Case& c : cases)
    {
        float inverseLength = -1.0f;
        Vector3f out = NormalizeRobust(c.in, inverseLength);
        EXPECT_NEAR(out.x, c.out.x, 1e-6f);
        EXPECT_NEAR(out.y, c.out.y, 1e-6f);
        EXPECT_NEAR(out.z, c.out.z, 1e-6f);
        // The tolerance scales with the expected value. A fixed 1e-6 would accept anything tiny
        // for the 0.2e-30 case, and for an expected 0 only an exact 0 passes.
        EXPECT_NEAR(inverseLength, c.inverseLength, c.inverseLength * 1e-6f);
    }
}

TEST(Vector3, MoveTowards)
{
    Vector3f target(3, 4, 0);
    // A step larger than the gap lands exactly on the target.
    EXPECT_EQ(MoveTowards(Vector3f(0.1f, 0.2f, 0.3f), target, 100.0f), target);
    // The gap has length 5, so a step of 1 covers a fifth of it: (0.6, 0.8, 0).
    Vector3f step = MoveTowards(Vector3f(0, 0, 0), target, 1.0f);
    EXPECT_NEAR(step.x, 0.6f, 1e-6f);
    EXPECT_NEAR(step.y, 0.8f, 1e-6f);
    // With no gap and no step there is no direction to divide out, and the point must come back
    // unchanged rather than as NaN.
    EXPECT_EQ(MoveTowards(Vector3f(1, 1, 1), Vector3f(1, 1, 1), 0.0f), Vector3f(1, 1, 1));
}

TEST(Vector3, OrthoNormalVector)
{
    const Vector3f normals[] = {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                                Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 1, 0.5f))};
    for (const Vector3f& n : normals)
    {
        // Many unit vectors are perpendicular to n, so the test asks only for the two properties
        // and not for a particular vector.
        Vector3f o = OrthoNormalVector(n);
        EXPECT_NEAR(Dot(o, n), 0.0f, 1e-6f);
        EXPECT_NEAR(Magnitude(o), 1.0f, 1e-6f);
    }
}

TEST(Vector3, ZeroSignsCompareEqual)
{
    // 0 and -0 differ in their bits and NaN never equals itself, so equality has to compare floats
    // and not bytes.
    EXPECT_EQ(Vector3f(0, 1, 2), Vector3f(-0.0f, 1, 2));
    EXPECT_NE(Vector3f(NAN, 1, 2), Vector3f(NAN, 1, 2));
}

TEST(Rectf, Intersect)
{
    struct Case
    {
        Rectf a, b, expected;
    };
    // The arguments are x, y, width and height. Without overlap the size collapses to 0 instead of
    // going negative: for x = 20 the right edge is min(10, 25) = 10, so the width 10 - 20 becomes
    // 0 while x stays 20.
    const Case cases[] = {
        {Rectf(0, 0, 10, 10), Rectf(5, 5, 10, 10), Rectf(5, 5, 5, 5)},
        {Rectf(0, 0, 10, 10), Rectf(2, 3, 4, 5), Rectf(2, 3, 4, 5)},
        {Rectf(0, 0, 10, 10), Rectf(20, 0, 5, 5), Rectf(20, 0, 0, 5)},
        {Rectf(0, 0, 10, 10), Rectf(0, -30, 5, 5), Rectf(0, 0, 5, 0)},
        {Rectf(0, 0, 10, 10), Rectf(10, 0, 5, 5), Rectf(10, 0, 0, 5)},
    };
    for (const Case& c : cases)
    {
        Rectf r = c.a;
        RectfIntersect(r, c.b);
        EXPECT_EQ(r, c.expected) << c.b.x << "," << c.b.y;
        EXPECT_GE(r.width, 0.0f);
        EXPECT_GE(r.height, 0.0f);
    }
    Rectf r(1, 2, 3, 4);
    r.Reset();
    EXPECT_EQ(r, Rectf(0, 0, 0, 0));
}

TEST(AABB, MinMaxAndEncapsulate)
{
    // The arguments are the centre and the half size, so centre 1 with extent 1 spans 0 to 2 on x.
    AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    EXPECT_EQ(box.GetMin(), Vector3f(0, 1, 2));
    EXPECT_EQ(box.GetMax(), Vector3f(2, 3, 4));
    box.Encapsulate(Vector3f(4, 2, 3));
    EXPECT_EQ(box.GetMax(), Vector3f(4, 3, 4));
    EXPECT_EQ(box.GetMin(), Vector3f(0, 1, 2));
    // A point exactly on the maximum corner counts as inside.
    EXPECT_TRUE(box.IsInside(Vector3f(4, 3, 4)));
    EXPECT_FALSE(box.IsInside(Vector3f(4.1f, 3, 4)));
    EXPECT_EQ(AABB().m_Extent, Vector3f(0, 0, 0));
}

TEST(Color, ByteOrderAndConversion)
{
    ColorRGBA8 c(1, 2, 3, 4);
    // The first channel goes into the lowest byte, so 1, 2, 3, 4 reads as 0x04030201.
    EXPECT_EQ(c.GetUInt32(), 0x04030201u);
    EXPECT_EQ(ColorRGBA8(0x04030201u), c);

    struct Case
    {
        float channel;
        int byte;
    };
    // Values are clamped to 0..1 and rounded: 0.5 * 255 = 127.5 becomes 128. NaN has to map to 0,
    // as it passes neither side of an ordinary range comparison.
    const Case cases[] = {{-0.5f, 0}, {0.0f, 0}, {0.5f, 128}, {1.0f, 255}, {2.0f, 255}, {NAN, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(ColorRGBA8::FloatToByte(k.channel), k.byte) << k.channel;
    EXPECT_EQ(ColorRGBA8(51, 0, 255, 255).ToColorRGBAf(), ColorRGBAf(0.2f, 0, 1, 1));
}

TEST(Vector2, Operations)
{
    Vector2f a(3, 4);
    EXPECT_EQ(Magnitude(a), 5.0f);
    EXPECT_EQ(a + Vector2f(1, 1), Vector2f(4, 5));
    EXPECT_EQ(Lerp(Vector2f(0, 0), a, 0.5f), Vector2f(1.5f, 2));
}
