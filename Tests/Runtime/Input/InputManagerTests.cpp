// The input manager: key states, the default axes as stored, the axis
// update rules (buttons, dead zone, gravity, snap), and the stored form.
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Input/InputTestEnvironment.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"

namespace
{
// A frame of this length takes a rate of 1000 a second to about 16.7, well past the limit of 1.
const float kFrame = 1.0f / 60.0f;

class InputManagerTest : public ::testing::Test
{
protected:
    InputManagerTest()
        : m_Manager(static_cast<InputManager*>(
              CreateObjectFromClassID(InputManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)))
    {
        // The manager is also made the current one, since the free function GetInputState finds it
        // through the context. The destructor clears the entry before destroying the object, so
        // the context never points at a dead manager.
        SetManagerPtrInContext(kInputManager, m_Manager);
    }
    ~InputManagerTest() override
    {
        SetManagerPtrInContext(kInputManager, nullptr);
        DestroyEngineObject(m_Manager);
    }
    InputManager& input() { return *m_Manager; }

    // One frame as the loop runs it: the keys set before, axes, then the end of frame.
    float Frame(const char* axis)
    {
        input().ProcessInput(kFrame);
        // The axis is read before the end of the frame, as game code would see it. InputEndFrame
        // then drops the pressed and released bits.
        const float value = input().GetAxis(axis);
        input().InputEndFrame();
        return value;
    }

private:
    InputManager* m_Manager;
};

TEST(KeyNames, TableRowsAndCodesWithoutAName)
{
    struct Case
    {
        int code;
        const char* name;
    };
    // The rows sit at the edges of the ranges. Eleven joysticks with 20 buttons each start at 350,
    // so button 19 of joystick 11 is 350 + 10 * 20 + 19 = 569, and 570 is the first code past the
    // end.
    const Case cases[] = {
        {8, "backspace"},   {33, "!"},          {36, "$"},         {37, ""},         {38, "&"},
        {64, "@"},          {65, ""},           {91, "["},         {96, "`"},        {97, "a"},
        {122, "z"},         {127, "delete"},    {160, "world 0"},  {255, "world 95"}, {256, "[0]"},
        {272, "equals"},    {282, "f1"},        {296, "f15"},      {297, ""},        {322, "undo"},
        {323, "mouse 0"},   {329, "mouse 6"},   {330, "joystick button 0"},         {349, "joystick button 19"},
        {350, "joystick 1 button 0"},           {569, "joystick 11 button 19"},     {570, ""},
        {-1, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(KeyCodeToName(c.code), c.name) << c.code;
        // Codes without a name are left out of the way back, because an empty name gives 0, the
        // value for no key.
        if (*c.name != '\0')
        {
            EXPECT_EQ(KeyNameToCode(c.name), c.code) << c.name;
        }
    }
    EXPECT_EQ(KeyNameToCode("no such key"), 0);
    EXPECT_EQ(KeyNameToCode(""), 0);
}

TEST_F(InputManagerTest, KeyStateSetsThisFramesBitsOnlyOnAChange)
{
    input().SetKeyState(kMouse0, true);
    input().SetKeyState(kMouse0, true);
    EXPECT_TRUE(input().GetKey(kMouse0));
    EXPECT_TRUE(input().GetKeyDown(kMouse0));
    // Ends the press: the held state stays, but the bit for this frame's change is cleared.
    input().InputEndFrame();
    EXPECT_TRUE(input().GetKey(kMouse0));
    EXPECT_FALSE(input().GetKeyDown(kMouse0)) << "held, not pressed again";
    input().SetKeyState(kMouse0, false);
    EXPECT_TRUE(input().GetKeyUp(kMouse0));
    EXPECT_FALSE(input().GetKey(kMouse0));
    input().InputEndFrame();
    input().SetKeyState(kMouse0, false);
    EXPECT_FALSE(input().GetKeyUp(kMouse0)) << "a key not held is not released";

    // Pressed and released inside one frame: still down for that frame.
    input().SetKeyState(kMouse0, true);
    input().SetKeyState(kMouse0, false);
    // A press shorter than a frame would be missed if this looked at the held state alone.
    EXPECT_TRUE(input().GetKey(kMouse0));
    EXPECT_TRUE(input().GetKeyDown(kMouse0));
    EXPECT_TRUE(input().GetKeyUp(kMouse0));
    // Codes outside the arrays are never written.
    input().SetKeyState(570, true);
    input().SetKeyState(-1, true);
    EXPECT_FALSE(input().GetKey(570));
    EXPECT_FALSE(input().GetKey(-1));
}

TEST_F(InputManagerTest, FireOneRisesWhileTheMouseButtonIsHeldAndFallsAfterRelease)
{
    input().SetKeyState(kMouse0, true);
    EXPECT_EQ(Frame("Fire1"), 1.0f) << "1000 a second reaches 1 in one frame";
    EXPECT_EQ(Frame("Fire1"), 1.0f);
    input().SetKeyState(kMouse0, false);
    // Only the released bit is set: gravity of 1000 a second pulls the value to 0 at once.
    EXPECT_EQ(Frame("Fire1"), 0.0f);
    EXPECT_EQ(Frame("Fire1"), 0.0f);
    EXPECT_EQ(Frame("Fire2"), 0.0f);
    EXPECT_EQ(Frame("Unknown axis"), 0.0f);
}

TEST_F(InputManagerTest, JoystickAxisDeadZoneAndClamp)
{
    struct Case
    {
        float raw;
        float expected;
    };
    // Past the dead zone of 0.19 the rest is stretched to the full range: (0.595 - 0.19) / (1 -
    // 0.19) = 0.5. Inside it the axis reads 0, and beyond 1 it is clamped.
    const Case cases[] = {{0.595f, 0.5f}, {0.1f, 0.0f}, {-0.1f, 0.0f}, {-2.0f, -1.0f}, {2.0f, 1.0f},
                          {-0.595f, -0.5f}};
    for (const Case& c : cases)
    {
        // Joystick 1 merges into array 0, which the default axes read.
        input().SetJoystickPosition(1, 0, c.raw);
        input().ProcessInput(kFrame);
        EXPECT_NEAR(input().GetAxis("Horizontal"), c.expected, 1e-6f) << c.raw;
        // The tolerance is 0 because the array keeps the raw value, without dead zone or clamp:
        // 2.0 stays 2.0.
        EXPECT_NEAR(input().GetJoystickPosition(0, 0), c.raw, 0.0f);
    }
    // The inverted "Vertical" joystick axis: up on the stick reads down.
    input().SetJoystickPosition(2, 0, 0.0f);
    // Takes back the last value of the loop, so joystick 1 is at rest before the next axis is
    // tried.
    input().SetJoystickPosition(1, 0, 0.0f);
    input().SetJoystickPosition(3, 1, 0.595f);
    input().ProcessInput(kFrame);
    EXPECT_NEAR(input().GetAxis("Vertical"), -0.5f, 1e-6f);
    // A joystick or axis number past the arrays reads as 0.
    EXPECT_EQ(input().GetJoystickPosition(12, 0), 0.0f);
    EXPECT_EQ(input().GetJoystickPosition(0, 20), 0.0f);
}

TEST_F(InputManagerTest, KeyAxesCountEitherKeyOnceHoldWithBothAndSnapThroughZero)
{
    const int right = KeyNameToCode("right"), left = KeyNameToCode("left"), d = KeyNameToCode("d");
    input().SetKeyState(right, true);
    input().SetKeyState(d, true);
    input().ProcessInput(0.1f);
    input().InputEndFrame();
    // Both keys belong to the same axis, as its main and alternative button. One step of 0.1
    // seconds at 3 a second gives 0.3, where counting both would give 0.6.
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.3f, 1e-6f) << "3 a second, counted once";
    input().SetKeyState(left, true);
    input().ProcessInput(0.1f);
    input().InputEndFrame();
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.3f, 1e-6f) << "both ways held: stays";
    input().SetKeyState(right, false);
    input().SetKeyState(d, false);
    input().ProcessInput(0.1f);
    input().InputEndFrame();
    // The value falls from 0.3 to 0 in this step and does not yet go below it.
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.0f, 1e-6f) << "snap: the other way starts from 0";
    input().SetKeyState(left, false);
    input().ProcessInput(0.05f);
    EXPECT_EQ(input().GetAxis("Horizontal"), 0.0f);

    // The largest magnitude of the same-named axes wins: key 0.4, stick -0.7.
    input().m_Axes[0].value = 0.4f;
    input().m_Axes[9].value = -0.7f;
    EXPECT_EQ(input().GetAxis("Horizontal"), -0.7f);
}

TEST_F(InputManagerTest, MouseAxesFollowTheDeltaAndResetClearsEverything)
{
    input().SetMouseDelta(Vector3f(10.0f, -20.0f, 3.0f));
    input().SetKeyState(kMouse0, true);
    input().SetJoystickPosition(1, 0, 0.9f);
    input().ProcessInput(kFrame);
    // The mouse axes are a tenth of the delta and do not depend on the frame time: 10 gives 1, -20
    // gives -2 and 3 gives 0.3.
    EXPECT_NEAR(input().GetAxis("Mouse X"), 1.0f, 1e-6f);
    EXPECT_NEAR(input().GetAxis("Mouse Y"), -2.0f, 1e-6f);
    EXPECT_NEAR(input().GetAxis("Mouse ScrollWheel"), 0.3f, 1e-6f);
    input().ResetInputAxes();
    EXPECT_EQ(input().GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input().GetAxis("Fire1"), 0.0f);
    EXPECT_FALSE(input().GetKey(kMouse0));
    // The raw joystick position is cleared too; otherwise the next ProcessInput would bring the
    // axis back.
    EXPECT_EQ(input().GetJoystickPosition(1, 0), 0.0f);
    EXPECT_EQ(input().GetMouseDelta().x, 0.0f);
}

// ---- The stored form -----------------------------------------------------------------------------
TEST_F(InputManagerTest, DefaultAxesRoundTripByteForByteAndNameTheirButtons)
{
    ASSERT_EQ(input().m_Axes.size(), 15u);
    // The tests reach default axes by index, so the order of the list matters: 2 is Fire1, 9 the
    // horizontal stick and 10 the inverted vertical one.
    const InputAxis& fire1 = input().m_Axes[2];
    EXPECT_EQ(fire1.m_Name, "Fire1");
    EXPECT_EQ(fire1.positiveButton, KeyNameToCode("left ctrl"));
    EXPECT_EQ(fire1.altPositiveButton, kMouse0);
    EXPECT_EQ(fire1.sensitivity, 1000.0f);
    EXPECT_TRUE(input().m_Axes[10].invert);
    EXPECT_EQ(input().m_Axes[10].dead, 0.19f);

    ByteVector bytes = WriteToBytes(input());
    // Emptied first, so that the axes found after reading can only come from the bytes.
    input().m_Axes.clear();
    ReadFromBytes(input(), bytes);
    ASSERT_EQ(input().m_Axes.size(), 15u);
    EXPECT_EQ(input().m_Axes[2].altPositiveButton, kMouse0);
    ByteVector again = WriteToBytes(input());
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_EQ(std::memcmp(again.data(), bytes.data(), bytes.size()), 0);

    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.TransferRoot(input(), "InputManager");
    // The list of axes is the only field in the stored form, so a new stored member would show up
    // here as a second child.
    ASSERT_EQ(tree.m_Children.size(), 1u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_Axes");
}

// One axis written by hand: the field order, the alignment after the
// strings and the bools, and a button name the table does not know.
TEST_F(InputManagerTest, StoredAxisFieldsInOrderAndUnknownButtonNamesReadAsNoKey)
{
    InputAxis axis;
    axis.m_Name = "Go";
    axis.positiveButton = KeyNameToCode("space");
    axis.negativeButton = 37; // no name: stored empty
    axis.gravity = 2.0f;
    axis.snap = true;
    axis.type = 0;
    axis.axis = 1;
    axis.joyNum = 3;
    input().m_Axes = {axis};
    ByteVector bytes = WriteToBytes(input());
    // The number of axes, then the name's length, both as four little-endian bytes, then the two
    // letters padded to a multiple of four.
    const uint8_t expectedStart[] = {1, 0, 0, 0, 2, 0, 0, 0, 'G', 'o', 0, 0};
    ASSERT_GE(bytes.size(), sizeof(expectedStart));
    EXPECT_EQ(std::memcmp(bytes.data(), expectedStart, sizeof(expectedStart)), 0);
    // 3 empty strings + "negativeButton" empty, then "positiveButton" "space" (5 + 3 padding).
    const size_t positiveAt = 12 + 4 + 4 + 4;
    ASSERT_GE(bytes.size(), positiveAt + 12);
    EXPECT_EQ(std::memcmp(bytes.data() + positiveAt, "\x05\0\0\0space\0\0\0", 12), 0);
    // Total: header 4, name 8, 5 strings, 3 floats, 2 bools + padding, 3 ints.
    EXPECT_EQ(bytes.size(), 4u + 8u + 4u + 4u + 4u + 12u + 4u + 4u + 12u + 4u + 12u);

    // A stored name the table does not know becomes no key.
    const size_t spaceAt = positiveAt + 4;
    std::memcpy(bytes.data() + spaceAt, "spade", 5);
    ReadFromBytes(input(), bytes);
    ASSERT_EQ(input().m_Axes.size(), 1u);
    EXPECT_EQ(input().m_Axes[0].positiveButton, 0);
    // Code 37 does not survive the trip: it has no name, was stored as an empty string and comes
    // back as 0.
    EXPECT_EQ(input().m_Axes[0].negativeButton, 0);
    EXPECT_EQ(input().m_Axes[0].joyNum, 3);
    EXPECT_TRUE(input().m_Axes[0].snap);
}

TEST_F(InputManagerTest, ResetBringsBackTheDefaultAxesAndQuitAndTextFieldFlagsStartClear)
{
    input().m_Axes.clear();
    input().Reset();
    EXPECT_EQ(input().m_Axes.size(), 15u);
    EXPECT_FALSE(input().IsQuitRequested());
    EXPECT_FALSE(input().GetTextFieldInput());
    // Compares addresses, so an equal copy of the state would not pass.
    EXPECT_EQ(&GetInputState(), &input().GetState()) << "the bindings read the loaded manager";
}
} // namespace
