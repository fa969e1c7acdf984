using System;
using OvanaEngine;

// Script-side callers of scroll views inside one event of an OnGUI the test
// drives: a 100x100 view at the origin with 15-px bars, its content size
// chosen per case. Each returns the scroll position the begin call gave and
// the visible part of the content.
namespace OvanaTests
{
    public static class GUIScrollViewCases
    {
        static readonly Rect View = new Rect(0f, 0f, 100f, 100f);
        static GUIStyle s_Horizontal;
        static GUIStyle s_Vertical;
        static GUISkin s_Skin;
        static Vector2 s_Scroll;

        static void Styles()
        {
            if (s_Skin == null)
            {
                s_Skin = new GUISkin();
                s_Horizontal = FixedStyles.Make(0f, 15f);
                s_Vertical = FixedStyles.Make(15f, 0f);
                s_Horizontal.name = "horizontalscrollbar";
                s_Vertical.name = "verticalscrollbar";
            }
            // The bars' thumbs and buttons are found in the current skin by name.
            GUI.skin = s_Skin;
        }

        static string Shown(float contentWidth, float contentHeight)
        {
            Styles();
            Vector2 sp = GUI.BeginScrollView(View, s_Scroll, new Rect(0f, 0f, contentWidth, contentHeight), s_Horizontal,
                                             s_Vertical);
            Rect visible = GUI.TopScrollView.visibleRect;
            GUI.EndScrollView();
            s_Scroll = sp;
            return sp.x + "," + sp.y + "|" + visible.width + "," + visible.height;
        }

        public static string Reset() { s_Scroll = new Vector2(30f, 40f); return "30,40"; }
        public static string Zero() { s_Scroll = Vector2.zero; return "0,0"; }
        public static string Smaller() { return Shown(50f, 50f); }
        public static string Wider() { return Shown(200f, 50f); }
        public static string WiderAndJustTaller() { return Shown(200f, 90f); }
        public static string Tall() { return Shown(50f, 300f); }

        // The control IDs a layout event's scroll view takes, counted between two plain IDs.
        public static string LayoutIDs()
        {
            Styles();
            int before = GUIUtility.GetControlID(FocusType.Passive);
            GUI.BeginScrollView(View, Vector2.zero, new Rect(0f, 0f, 200f, 200f), s_Horizontal, s_Vertical);
            int after = GUIUtility.GetControlID(FocusType.Passive);
            GUI.EndScrollView();
            return (after - before - 1).ToString();
        }

        // Scrolls a rectangle below the visible area into view; the next begin shows by how much.
        public static string ScrollToBelow()
        {
            Styles();
            GUI.BeginScrollView(View, Vector2.zero, new Rect(0f, 0f, 50f, 300f), s_Horizontal, s_Vertical);
            GUI.ScrollTo(new Rect(0f, 150f, 10f, 20f));
            GUI.EndScrollView();
            return "scrolled";
        }

        public static string EndWithNoneOpen()
        {
            try
            {
                GUI.EndScrollView();
                return "returned";
            }
            catch (InvalidOperationException)
            {
                return "InvalidOperationException";
            }
        }

        // A pass that begins a scroll view and leaves without ending it, then the next pass's start.
        public static string LeftOpen()
        {
            Styles();
            GUI.BeginScrollView(View, Vector2.zero, new Rect(0f, 0f, 50f, 50f), s_Horizontal, s_Vertical);
            GUIClip.Pop();
            bool open = GUI.TopScrollView != null;
            GUIUtility.BeginGUI(0, 0, 0);
            return open + "," + (GUI.TopScrollView != null);
        }
    }
}
