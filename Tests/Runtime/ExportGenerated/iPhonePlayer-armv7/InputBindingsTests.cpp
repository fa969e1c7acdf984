// The input family from script code, over an input state the tests fill:
// key codes at and beyond the ends of the arrays, mouse buttons beyond them,
// the mouse position and touches crossing the call boundary intact.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <vector>

#include "BindingCalls.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();
// Expected texts for calls that raise: the exception's full type name, a bar, then its message.
// Text() returns a raised exception in this form, so one string comparison covers both results and
// failures.
const char kInvalidKeyCode[] = "OvanaEngine.OvanaException|Invalid KeyCode enum.";
const char kOutOfBounds[] = "OvanaEngine.OvanaException|Index out of bounds.";

// The input state and touch table are reached through global accessors, so both are reset before
// and after each test; bits or fingers left by one test would otherwise show up in the next.
class InputBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        GetInputState().Clear();
        GetTouchTable().Initialize();
    }
    void TearDown() override
    {
        GetInputState().Clear();
        GetTouchTable().Initialize();
    }

    InputState& input() { return GetInputState(); }

    // One touch event in a view of 1 x 1 points on a screen of 1 x 1
    // pixels: x stays, y becomes 1 - y.
    static void Touch(std::uintptr_t finger, TouchPhase phase, Vector2f at, Vector2f from, int taps, double time,
                      std::vector<std::uintptr_t> all)
    {
        PlatformTouch touch;
        touch.identity = finger;
        touch.phase = phase;
        touch.location = at;
        touch.previousLocation = from;
        touch.tapCount = taps;
        touch.timestamp = time;
        // The list holds the fingers the caller counts as down, separately from the one touch that
        // changed. A lifting finger is therefore left out of the list sent with its own Ended
        // event.
        GetTouchTable().Update(&touch, 1, all.data(), static_cast<int>(all.size()), TouchViewGeometry());
    }
};

// An input manager in slot 1 for one test.
class LoadedInputManager
{
public:
    LoadedInputManager()
        : m_Manager(static_cast<InputManager*>(
              CreateObjectFromClassID(InputManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)))
    {
        // Script calls find the manager through this slot, so creating the object alone would not
        // make its axes visible to them.
        SetManagerPtrInContext(kInputManager, m_Manager);
    }
    ~LoadedInputManager()
    {
        // The slot is emptied before the object is destroyed, so it never points at a dead
        // manager.
        SetManagerPtrInContext(kInputManager, nullptr);
        DestroyEngineObject(m_Manager);
    }
    InputManager& operator*() const { return *m_Manager; }

private:
    InputManager* m_Manager;
};
}

TEST_F(InputBindings, KeyCodesAtAndBeyondTheEndsOfTheArrays)
{
    input().m_KeyHeld.Set(1, true);
    // 569 is the last valid code. It gets no held bit, yet the table below expects Key to be True
    // for it.
    input().m_KeyDownThisFrame.Set(569, true);
    input().m_KeyUpThisFrame.Set(569, true);
    struct Case
    {
        int code;
        const char* held;
        const char* down;
        const char* up;
    };
    const Case cases[] = {
        {0, "False", "False", "False"},
        {1, "True", "False", "False"},
        {2, "False", "False", "False"},
        {569, "True", "True", "True"},
        {570, kInvalidKeyCode, kInvalidKeyCode, kInvalidKeyCode},
        {-1, kInvalidKeyCode, kInvalidKeyCode, kInvalidKeyCode},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Services("Key").Int(c.code).Text(), c.held);
        EXPECT_EQ(Services("KeyDown").Int(c.code).Text(), c.down);
        EXPECT_EQ(Services("KeyUp").Int(c.code).Text(), c.up);
    }
}

// Every code from -1 to 600: the codes of the arrays read their bits, the
// empty code is false, every other code raises.
TEST_F(InputBindings, EveryKeyCodeFromMinusOneTo600)
{
    // Sets 1, 4, 7 and so on up to 568. With two clear codes after each set one, a lookup shifted
    // by one place would give wrong rows.
    for (int code = 1; code < kKeyCodeCount; code += 3)
        input().m_KeyHeld.Set(code, true);
    // A single script call returns one line per code, and the loop below rebuilds each expected
    // line in step with it.
    std::istringstream rows(Services("EveryKeyCode").Int(-1).Int(600).Text());
    std::string row;
    int code = -1;
    while (std::getline(rows, row))
    {
        SCOPED_TRACE(row);
        std::ostringstream expected;
        expected << code << ":";
        // Zero has to be tested first, because the next condition, code < 1, would also take it
        // and expect an exception.
        if (code == 0)
            expected << "False,False,False";
        else if (code < 1 || code >= kKeyCodeCount)
            expected << kInvalidKeyCode << "," << kInvalidKeyCode << "," << kInvalidKeyCode;
        else
            expected << ((code - 1) % 3 == 0 ? "True" : "False") << ",False,False";
        EXPECT_EQ(row, expected.str());
        ++code;
    }
    // The 602 rows from -1 to 600 leave the counter at 601. Without this check an empty or short
    // answer would pass, since the loop would compare few rows or none.
    EXPECT_EQ(code, 601);
}

TEST_F(InputBindings, MouseButtonsReadTheirKeyCodesAndNothingBeyondTheArrays)
{
    input().m_KeyHeld.Set(kFirstMouseButtonKeyCode, true);
    input().m_KeyDownThisFrame.Set(kFirstMouseButtonKeyCode + 1, true);
    input().m_KeyUpThisFrame.Set(kKeyCodeCount - 1, true);
    EXPECT_TRUE(Services("MouseButton").Int(0).Value<MonoBoolean>());
    // Button 1 has its down bit set but not its held bit, so a press in this frame must already
    // read as held.
    EXPECT_TRUE(Services("MouseButton").Int(1).Value<MonoBoolean>());
    EXPECT_TRUE(Services("MouseButtonDown").Int(1).Value<MonoBoolean>());
    // Button 0 is held but was not pressed this frame, which shows that the down call does not
    // read the held bits.
    EXPECT_FALSE(Services("MouseButtonDown").Int(0).Value<MonoBoolean>());
    // The first mouse button is code 323, so button 246 is 323 + 246 = 569, the last code in the
    // arrays.
    EXPECT_TRUE(Services("MouseButtonUp").Int(246).Value<MonoBoolean>());
    // Button -323 would be key code 0, 247 the first code past the arrays.
    for (int button : {-1, -323, 247, 100000})
    {
        SCOPED_TRACE(button);
        // Out-of-range buttons read false, where out-of-range key codes raise. Button -1 maps to
        // code 322, which is inside the arrays but has no bit set here.
        EXPECT_FALSE(Services("MouseButton").Int(button).Value<MonoBoolean>());
        EXPECT_FALSE(Services("MouseButtonDown").Int(button).Value<MonoBoolean>());
        EXPECT_FALSE(Services("MouseButtonUp").Int(button).Value<MonoBoolean>());
    }
}

TEST_F(InputBindings, MousePositionIsXYAndZeroThroughAThreeFloatResult)
{
    // Both values are exact in binary floating point, so plain equality is enough, and the
    // negative y shows that nothing clamps or flips it.
    input().m_MousePosition = Vector2f(12.5f, -480.25f);
    const Vector3f position = Services("MousePosition").Value<Vector3f>();
    EXPECT_EQ(position.x, 12.5f);
    EXPECT_EQ(position.y, -480.25f);
    EXPECT_EQ(position.z, 0.0f);
}

TEST_F(InputBindings, AxesCompositionAndCursor)
{
    // This has to run before the manager below is constructed, while the slot is still empty.
    EXPECT_EQ(Services("Axis").String("Horizontal").Value<float>(), 0.0f) << "no input manager loaded";
    LoadedInputManager manager;
    const float values[][2] = {{0.25f, 0.0f}, {1.0f, 0.0f}, {-0.75f, 0.0f}, {0.5f, 0.0f}};
    // Three axes share the name Horizontal, with values 0.25, -0.75 and 0.5. The expected -0.75 is
    // the one of largest magnitude: not the first, the last, the greatest or the sum, which is 0.
    const char* names[] = {"Horizontal", "Vertical", "Horizontal", "Horizontal"};
    (*manager).m_Axes.clear();
    for (int i = 0; i < 4; ++i)
    {
        InputAxis axis;
        axis.m_Name = names[i];
        axis.value = values[i][0];
        (*manager).m_Axes.push_back(axis);
    }
    EXPECT_EQ(Services("Axis").String("Horizontal").Value<float>(), -0.75f);
    EXPECT_EQ(Services("Axis").String("Vertical").Value<float>(), 1.0f);
    // Names match by exact case, and an unknown or null name reads 0 without raising.
    EXPECT_EQ(Services("Axis").String("horizontal").Value<float>(), 0.0f);
    EXPECT_EQ(Services("Axis").String(nullptr).Value<float>(), 0.0f);
    // The escaped bytes form one non-ASCII UTF-8 character, so the text must survive conversion to
    // a managed string and back.
    input().m_CompositionString = "kana \xE3\x81\x8B";
    EXPECT_EQ(Services("CompositionString").Text(), "kana \xE3\x81\x8B");
    Services("SetCompositionCursor").Float(3.5f).Float(-2.0f).Invoke();
    EXPECT_EQ(input().m_CompositionCursorPos, Vector2f(3.5f, -2.0f));
}

// The 32-byte record comes back through the hidden result pointer: every
// word lands in its field.
TEST_F(InputBindings, TouchesCrossTheCallBoundaryIntact)
{
    // Frame 1: both fingers begin; frame 2: one moves, the other lifts.
    Touch(7, kTouchBegan, Vector2f(4.5f, 2.5f), Vector2f(4.5f, 2.5f), 1, 1.0, {7});
    Touch(8, kTouchBegan, Vector2f(100.0f, -199.0f), Vector2f(100.0f, -199.0f), 1, 1.0, {7, 8});
    GetTouchTable().AdvanceFrame();
    // The y flip gives position (1.5, 1 + 1.5 = 2.5) and previous position (4.5, 1 - 2.5 = -1.5),
    // hence a delta of (-3, 4). The time step is 1.125 - 1.0 = 0.125.
    Touch(7, kTouchMoved, Vector2f(1.5f, -1.5f), Vector2f(4.5f, 2.5f), 2, 1.125, {7, 8});
    // Same place and timestamp as when it began, so its delta and time step are both 0.
    Touch(8, kTouchEnded, Vector2f(100.0f, -199.0f), Vector2f(100.0f, -199.0f), 1, 1.0, {7});
    GetTouchTable().AdvanceFrame();
    // The leading number is a small finger id, 0 or 1, not the platform identity 7 or 8 passed in.
    EXPECT_EQ(Services("TouchAt").Int(0).Text(), "0 1.5,2.5 -3,4 0.125 2 Moved");
    EXPECT_EQ(Services("TouchAt").Int(1).Text(), "1 100,200 0,0 0 1 Ended");
    // The lifted finger still occupies index 1 in this frame, so 2 is the first index out of
    // bounds.
    EXPECT_EQ(Services("TouchAt").Int(2).Text(), kOutOfBounds);
    EXPECT_EQ(Services("TouchAt").Int(-1).Text(), kOutOfBounds);
    EXPECT_EQ(Services("Touches").Text(), "2|0 1.5,2.5 -3,4 0.125 2 Moved|1 100,200 0,0 0 1 Ended|changed:False");
}

TEST_F(InputBindings, WithoutTouchesTheArrayIsEmptyAndEveryIndexIsOutOfBounds)
{
    EXPECT_EQ(Services("Touches").Text(), "0");
    EXPECT_EQ(Services("TouchAt").Int(0).Text(), kOutOfBounds);
}

// The managed record is the engine's, field for field.
TEST_F(InputBindings, TheManagedTouchHasTheEngineRecordsLayout)
{
    MonoClass* touch = mono_class_from_name(GetTestMonoManager().GetEngineImage(), "OvanaEngine", "Touch");
    ASSERT_NE(touch, nullptr);
    uint32_t alignment = 0;
    // The size is checked as well as the offsets, because extra trailing bytes in either record
    // would leave every offset equal.
    EXPECT_EQ(mono_class_value_size(touch, &alignment), static_cast<int>(sizeof(TouchRecord)));
    struct Field
    {
        const char* name;
        size_t offset;
    };
    const Field fields[] = {
        {"fingerId", offsetof(TouchRecord, fingerID)},      {"m_Position", offsetof(TouchRecord, position)},
        {"deltaPosition", offsetof(TouchRecord, deltaPosition)}, {"deltaTime", offsetof(TouchRecord, deltaTime)},
        {"tapCount", offsetof(TouchRecord, tapCount)},      {"phase", offsetof(TouchRecord, phase)},
    };
    for (const Field& field : fields)
    {
        MonoClassField* managed = mono_class_get_field_from_name(touch, field.name);
        // Stops the test on a missing field, before the offset lookup below would use a null
        // pointer.
        ASSERT_NE(managed, nullptr) << field.name;
        // Offsets of a value type's fields count the boxed object's header.
        EXPECT_EQ(mono_field_get_offset(managed) - sizeof(MonoObject), field.offset) << field.name;
    }
}
