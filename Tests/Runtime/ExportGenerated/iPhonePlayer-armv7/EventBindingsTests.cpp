// The GUI event class from script code on the real runtime: a new event, the
// modifier flags, equality and hashing, Use, copies and adopted records, the
// current event shared with the GUI's frame state, the text form, and the
// GUI's strings crossing into script strings.
#include <gtest/gtest.h>

#include <cstdint>

#include "BindingCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUIText.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/TextUtil.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

BindingCall Events(const char* method)
{
    return BindingCall("GUIEvents", method);
}

class EventBindings : public ::testing::Test
{
protected:
    // Scripts read events inside OnGUI, where the clip stack holds its base
    // entry: the mouse is then inside, and mouse events are not filtered out.
    void SetUp() override
    {
        GetTestMonoManager();
        CreateGUIManager();
        GetGUIState().clipState.BeginOnGUI(GetGUIState().GetEvent());
    }
    void TearDown() override
    {
        GetGUIState().clipState.EndOnGUI(GetGUIState().GetEvent());
        DestroyGUIManager();
    }
};

TEST_F(EventBindings, ANewEventIsTheEmptyEvent)
{
    EXPECT_EQ(Events("NewEvent").Text(), "Ignore|Ignore|\"\"|(0.0, 0.0)|None|0|None");
}

TEST_F(EventBindings, NumericTouchesOnlyBit16)
{
    // Shift, alt, caps lock and function key stay through numeric on and off.
    EXPECT_EQ(Events("NumericTouchesOnlyItsBit").Text(), "101,117,101,101,False,True");
}

TEST_F(EventBindings, EqualKeyDownsAreEqualAndHashAlikeAndRepaintsNeverEqual)
{
    // key-downs, other key, other modifiers, mouse-downs, their hash,
    // two repaints, a repaint with itself, null, another class.
    EXPECT_EQ(Events("Equality").Text(), "True,True,False,False,True,True,False,True,False,False");
}

TEST_F(EventBindings, UseMakesTheRawTypeUsed)
{
    EXPECT_EQ(Events("UseMakesItUsed").Text(), "12,Used");
}

TEST_F(EventBindings, CopyingFromNullThrowsAnArgumentException)
{
    EXPECT_EQ(Events("CopyFromNull").Text(), "System.ArgumentException");
}

TEST_F(EventBindings, ACopyHasItsOwnCommandName)
{
    EXPECT_EQ(Events("CopyIsIndependent").Text(), "\"\",Paste,q");
}

// The record is not on the heap: a finalizer that freed it would abort.
TEST_F(EventBindings, AnEventMadeFromAPointerLeavesTheRecordToItsMaker)
{
    static NativeGUIEvent record;
    record.SetCommandName("kept");
    const uint64_t address = reinterpret_cast<uintptr_t>(&record);
    EXPECT_EQ(Events("AdoptAndDrop")
                  .Int(static_cast<int32_t>(address >> 32))
                  .Int(static_cast<int32_t>(address & 0xFFFFFFFFu))
                  .Text(),
              "collected");
    EXPECT_EQ(record.button, 5);
    ASSERT_NE(record.commandName, nullptr);
    EXPECT_STREQ(record.commandName, "kept");
}

// The master event's record is the GUI's current event; another event made
// current replaces it until null brings the master back.
TEST_F(EventBindings, TheCurrentEventIsTheFrameStatesEvent)
{
    GetScriptingHost().MakeMasterGUIEventCurrent();
    NativeGUIEvent keyDown;
    keyDown.type = kGUIKeyDown;
    GetGUIState().CopyEvent(keyDown);
    EXPECT_EQ(Events("CurrentType").Text(), "KeyDown");

    EXPECT_EQ(Events("SetCurrent").Bool(false).Text(), "KeyUp");
    EXPECT_EQ(GetGUIState().GetEvent().type, kGUIKeyUp);
    // The frame state filters what scripts read: disabled, a key-up is ignored.
    GetGUIState().enabled = 0;
    EXPECT_EQ(Events("CurrentType").Text(), "Ignore");
    GetGUIState().enabled = 1;

    EXPECT_EQ(Events("SetCurrent").Bool(true).Text(), "KeyDown");
    EXPECT_EQ(GetGUIState().GetEvent().type, kGUIKeyDown);
}

TEST_F(EventBindings, TheTextFormNamesTypesModifiersAndKeys)
{
    EXPECT_EQ(Events("Text").Text(), "Event:KeyDown   Character:\\0   Modifiers:Shift   KeyCode:Tab\n"
                                     "Event:KeyDown   Character:97   Modifiers:None   KeyCode:Space\n"
                                     "Event: MouseUp   Position: (4.0, 2.0) Modifiers: Alt\n"
                                     "Event: ExecuteCommand  \"Copy\"\n"
                                     "Layout");
}

// ---- The GUI's strings -------------------------------------------------------------------------------
TEST_F(EventBindings, EmptyTextGivesNoScriptStringAndTextEndsAtAZeroUnit)
{
    EXPECT_EQ(UTF16StringToScriptingString(UTF16String()), nullptr);
    EXPECT_EQ(UTF16StringToScriptingString(UTF16String("")), nullptr);
    EXPECT_EQ(ScriptingStringToUTF8(UTF16StringToScriptingString(UTF16String("h\xC3\xA9"))), "h\xC3\xA9");
    UTF16String withZero;
    const uint16_t units[] = {'a', 0, 'b'};
    withZero.Assign(units, 3);
    EXPECT_EQ(ScriptingStringToUTF8(UTF16StringToScriptingString(withZero)), "a");

    MonoString* script = CreateScriptingString("lent");
    UTF16String borrowed;
    AssignScriptingStringNoCopy(borrowed, script);
    EXPECT_EQ(borrowed.length, 4);
    EXPECT_FALSE(borrowed.owns);
    EXPECT_EQ(borrowed.text[0], 'l');
    AssignScriptingStringNoCopy(borrowed, nullptr);
    EXPECT_EQ(borrowed.text, nullptr);
}
}
