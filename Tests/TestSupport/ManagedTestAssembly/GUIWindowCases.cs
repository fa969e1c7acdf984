using OvanaEngine;

// Script-side callers of GUI windows and focus inside one event of an OnGUI
// the test drives: each returns what a script would see.
namespace OvanaTests
{
    public static class GUIWindowCases
    {
        static GUISkin s_Skin;
        static GUISkin s_Other;
        static string s_Seen;
        static bool s_UseFirst;

        static void UseSkin()
        {
            if (s_Skin == null)
            {
                s_Skin = new GUISkin();
                s_Other = new GUISkin();
            }
            GUI.skin = s_Skin;
        }

        static void RecordRoot(int id)
        {
            GUILayoutGroup root = GUILayoutUtility.current.topLevel;
            s_Seen = id + ":" + root.minWidth + "," + root.maxWidth + "," + root.minHeight + "," + root.maxHeight + "," +
                     root.windowID;
        }

        // The window's layout root on a layout event, with and without a forced rectangle.
        public static string ForcedRoot()
        {
            UseSkin();
            string text = "";
            foreach (int force in new int[] { 1, 0 })
            {
                GUI.CallWindowDelegate(RecordRoot, 7, s_Skin, force, 120f, 80f, new GUIStyle());
                text += s_Seen + "|";
            }
            return text;
        }

        // A window function that changes the skin: the skin it ran with, and the one current afterwards.
        public static string SkinRestored()
        {
            UseSkin();
            GUI.CallWindowDelegate(id => { s_Seen = (GUI.skin == s_Other).ToString(); GUI.skin = null; }, 3, s_Other, 0,
                                   0f, 0f, new GUIStyle());
            return s_Seen + "," + (GUI.skin == s_Skin);
        }

        // Declares window 5 over (0,0,100,100) and focuses it and a keyboard control, then clears focus by the empty name.
        public static string ClearFocus()
        {
            UseSkin();
            GUI.Window(5, new Rect(0f, 0f, 100f, 100f), id => { }, "w");
            GUI.FocusWindow(5);
            GUIUtility.keyboardControl = 42;
            string before = GUIUtility.keyboardControl.ToString();
            GUI.FocusControl("");
            return before + "," + GUIUtility.keyboardControl + "," + GUI.GetNameOfFocusedControl().Length;
        }

        // Called outside any GUI message, as a coroutine would: clears the focus.
        public static string ClearFocusBetweenEvents()
        {
            GUI.FocusControl("");
            return "";
        }

        static void Draggable(int id)
        {
            if (s_UseFirst && Event.current.type == EventType.MouseDown)
                Event.current.Use();
            GUI.DragWindow();
        }

        // Declares window 9 over (0,0,100,100), then runs the window pass with the given (unused) arguments.
        public static string Drag(bool useFirst, int a, int b)
        {
            UseSkin();
            s_UseFirst = useFirst;
            Rect r = GUI.Window(9, new Rect(0f, 0f, 100f, 100f), Draggable, "w");
            GUI.BeginWindows(a, b);
            return r.x + "," + (GUIUtility.hotControl != 0);
        }

        public static string DragFree() { return Drag(false, 0, 0); }
        public static string DragFreeOtherArguments() { return Drag(false, 7, -3); }
        public static string DragAfterUse() { return Drag(true, 0, 0); }
    }
}
