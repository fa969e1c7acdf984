using System;
using System.Reflection;
using OvanaEngine;

// Script-side callers of the GUI's text fields inside one event of an OnGUI
// the test drives: each returns what the fields gave.
namespace OvanaTests
{
    public static class TextFieldCases
    {
        static readonly Rect First = new Rect(0f, 0f, 100f, 20f);
        static readonly Rect Second = new Rect(0f, 30f, 100f, 20f);

        const int FirstID = 7001;
        const int SecondID = 7002;

        static string Field(Rect position, int id, string text, int maxLength)
        {
            GUIContent content = GUIContent.Temp(text);
            GUI.DoTextField(position, id, content, false, maxLength, GUIStyle.none, null);
            return content.text;
        }

        static string HasKeyboard(int id)
        {
            TextEditor editor = (TextEditor)GUIUtility.QueryStateObject(typeof(TextEditor), id);
            return editor != null && editor.onScreenKeyboard != null ? "open" : "closed";
        }

        // One field of text "hello" cut to 8: its result, GUI.changed, the
        // event's type after it and whether it follows a keyboard.
        public static string OneField()
        {
            GUI.changed = false;
            string text = Field(First, FirstID, "hello", 8);
            return text + "," + GUI.changed + "," + Event.current.type + "," + HasKeyboard(FirstID) + "," +
                   GUIUtility.keyboardControl;
        }

        // Through the public overload, which takes its own control ID.
        public static string LongText()
        {
            return GUI.TextField(First, "much too long", 4, GUIStyle.none);
        }

        // Two fields: the results and which follow the keyboard.
        public static string TwoFields()
        {
            string a = Field(First, FirstID, "one", -1);
            string b = Field(Second, SecondID, "two", -1);
            return a + "," + b + "," + HasKeyboard(FirstID) + "," + HasKeyboard(SecondID);
        }

        public static string Password()
        {
            GUI.changed = false;
            return GUI.PasswordField(First, "pass", '*', GUIStyle.none) + "," + GUI.PasswordDisplayText("pass", '*');
        }

        // What a field draws of the keyboard's text: a password masked, other text as typed.
        public static string KeyboardDisplay()
        {
            return GUI.KeyboardDisplayText("secret", "pass", '*') + "," + GUI.KeyboardDisplayText("plain", null, '*');
        }

        // Another kind of state object under a field's ID gives way to an editor.
        public static string OtherStateObject()
        {
            const int id = 7003;
            GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            string text = Field(First, id, "abc", -1);
            return text + "," + (GUIUtility.QueryStateObject(typeof(TextEditor), id) != null);
        }

        public static string AfterDestroy()
        {
            TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("typed", TouchScreenKeyboardType.Default, true,
                                                                    false, false);
            MethodInfo destroy = typeof(TouchScreenKeyboard).GetMethod("Destroy",
                                                                       BindingFlags.NonPublic | BindingFlags.Instance);
            string before = keyboard.text;
            destroy.Invoke(keyboard, null);
            string after = "[" + keyboard.text + "]," + keyboard.done;
            destroy.Invoke(keyboard, null);
            return before + "," + after;
        }
    }
}
