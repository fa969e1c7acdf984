using System;

namespace OvanaEngine
{
    // Text fields, text areas and password fields. They are edited through
    // the on-screen keyboard: a press opens it with the field's text, each
    // repaint copies its text back, and its closing sets GUI.changed.
    public partial class GUI
    {
        static int s_HotTextField = -1;

        public static string TextField(Rect position, string text)
        {
            return TextField(position, text, -1, skin.textField);
        }

        public static string TextField(Rect position, string text, int maxLength)
        {
            return TextField(position, text, maxLength, skin.textField);
        }

        public static string TextField(Rect position, string text, GUIStyle style)
        {
            return TextField(position, text, -1, style);
        }

        public static string TextField(Rect position, string text, int maxLength, GUIStyle style)
        {
            return EditText(position, GUIContent.Temp(text), false, maxLength, style);
        }

        public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            return EditText(position, GUIContent.Temp(content.text, content.image), false, maxLength, style);
        }

        public static string TextArea(Rect position, string text)
        {
            return TextArea(position, text, -1, skin.textArea);
        }

        public static string TextArea(Rect position, string text, int maxLength)
        {
            return TextArea(position, text, maxLength, skin.textArea);
        }

        public static string TextArea(Rect position, string text, GUIStyle style)
        {
            return TextArea(position, text, -1, style);
        }

        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style)
        {
            return EditText(position, GUIContent.Temp(text), true, maxLength, style);
        }

        static string EditText(Rect position, GUIContent content, bool multiline, int maxLength, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, content, multiline, maxLength, style, null);
            return content.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            GUIContent content = GUIContent.Temp(PasswordDisplayText(password, maskChar));
            bool wasChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            DoTextField(position, id, content, false, maxLength, style, password, maskChar);
            string result = changed ? content.text : password;
            changed = changed || wasChanged;
            return result;
        }

        // The mask only where it is seen or pressed.
        internal static string PasswordDisplayText(string password, char maskChar)
        {
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return new string(maskChar, password.Length);
            return password;
        }

        // While the keyboard is open a password field draws the keyboard's text:
        // masked, since it is the password itself.
        internal static string KeyboardDisplayText(string typed, string secureText, char maskChar)
        {
            return secureText != null ? new string(maskChar, typed.Length) : typed;
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secureText, char maskChar = '*')
        {
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.CheckOnGUI();

            TextEditor editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            editor.ClampPos();

            Event current = Event.current;
            switch (current.type)
            {
                case EventType.MouseDown:
                    if (!position.Contains(current.mousePosition))
                        break;
                    GUIUtility.hotControl = id;
                    if (s_HotTextField != -1 && s_HotTextField != id)
                    {
                        TextEditor previous =
                            (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), s_HotTextField);
                        previous.onScreenKeyboard = null;
                    }
                    s_HotTextField = id;
                    if (GUIUtility.keyboardControl != id)
                        GUIUtility.keyboardControl = id;
                    editor.onScreenKeyboard = TouchScreenKeyboard.Open(secureText != null ? secureText : content.text,
                                                                       TouchScreenKeyboardType.Default, true,
                                                                       multiline, secureText != null);
                    current.Use();
                    break;
                case EventType.Repaint:
                    if (editor.onScreenKeyboard != null)
                    {
                        content.text = editor.onScreenKeyboard.text;
                        if (maxLength >= 0 && content.text.Length > maxLength)
                            content.text = content.text.Substring(0, maxLength);
                        if (editor.onScreenKeyboard.done)
                        {
                            editor.onScreenKeyboard = null;
                            changed = true;
                        }
                        string typed = content.text;
                        content.text = KeyboardDisplayText(typed, secureText, maskChar);
                        style.Draw(position, content, id, false);
                        content.text = typed;
                        break;
                    }
                    style.Draw(position, content, id, false);
                    break;
            }
        }
    }
}
