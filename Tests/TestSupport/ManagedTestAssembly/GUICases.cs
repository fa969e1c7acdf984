using OvanaEngine;

// Script-side callers of the GUI's controls inside one event of an OnGUI
// the test drives: each returns what the control gave.
namespace OvanaTests
{
    public static class GUICases
    {
        static readonly Rect Button = new Rect(0f, 0f, 10f, 10f);

        // The repeat button's result, whether it holds the mouse, and the event's type after it.
        public static string RepeatButton()
        {
            bool result = GUI.RepeatButton(Button, "", GUIStyle.none);
            return result + "," + (GUIUtility.hotControl != 0) + "," + Event.current.type;
        }

        // With no built-in skin to fall back on, no skin is current and nothing throws.
        public static string SkinWithoutADefault()
        {
            GUI.skin = null;
            return (GUI.skin == null).ToString();
        }

        public static string Box()
        {
            GUI.Box(Button, "", GUIStyle.none);
            return Event.current.type.ToString();
        }
    }
}
