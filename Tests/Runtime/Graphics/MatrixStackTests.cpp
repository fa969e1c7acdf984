/*
 * The tests drive a matrix stack through pushes, pops and a reset, then read back its depth and
 * current matrix. Every pushed matrix is a translation along x, so element 12 tells which saved
 * entry has come back to the top. Refused calls are checked through the captured log as well as
 * through the unchanged depth.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/MatrixStack.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, 0, 0));
    return matrix;
}
bool IsIdentity(const Matrix4x4f& matrix)
{
    Matrix4x4f identity;
    for (int i = 0; i < 16; ++i)
        if (matrix[i] != identity[i])
            return false;
    return true;
}
} // namespace

TEST(MatrixStack, PushSavesTheMatrixUnderANewTopThatPopReturnsTo)
{
    MatrixStack stack;
    stack.Push(Translation(3));
    EXPECT_EQ(stack.GetDepth(), 2);
    // The new top is entry 1, never written: the identity since Reset.
    EXPECT_TRUE(IsIdentity(stack.GetMatrix()));
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix()[12], 3.0f);
    EXPECT_EQ(stack.GetDepth(), 1);
}

TEST(MatrixStack, FifteenPushesFitAndTheSixteenthIsRefused)
{
    LogCapture log;
    MatrixStack stack;
    // A new stack already has depth 1, so 15 pushes reach 16, and the last of them saves 14 just
    // below the top.
    for (int i = 0; i < 15; ++i)
        stack.Push(Translation(float(i)));
    EXPECT_EQ(stack.GetDepth(), 16);
    EXPECT_TRUE(log.Messages().empty());
    stack.Push(Translation(99));
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 1);
    EXPECT_EQ(stack.GetDepth(), 16);
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix()[12], 14.0f) << "the refused push wrote nothing";
}

TEST(MatrixStack, PopOnAFreshStackIsRefusedAndKeepsTheIdentity)
{
    LogCapture log;
    MatrixStack stack;
    stack.Pop();
    EXPECT_EQ(log.Count("Matrix stack empty"), 1);
    EXPECT_EQ(log.Messages()[0].logType, 0) << "an error";
    EXPECT_EQ(stack.GetDepth(), 1);
    EXPECT_TRUE(IsIdentity(stack.GetMatrix()));
}

TEST(MatrixStack, EntriesLeftFromEarlierUseAreResetToo)
{
    MatrixStack stack;
    stack.Push(Translation(1));
    stack.Push(Translation(2));
    // The push after this reset exposes entry 1 again, so a reset of the bottom entry alone would
    // show.
    stack.Reset();
    stack.Push(Translation(5));
    EXPECT_TRUE(IsIdentity(stack.GetMatrix())) << "entry 1 held 2 before the reset";
}
