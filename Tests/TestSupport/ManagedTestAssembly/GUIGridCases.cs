using System;
using OvanaEngine;

// Script-side callers of toggles, toolbars and selection grids inside one
// event of an OnGUI the test drives: each returns what the control gave.
namespace OvanaTests
{
    public static class GUIGridCases
    {
        static readonly Rect Row = new Rect(0f, 0f, 90f, 20f);
        static GUISkin s_Skin;

        static GUIStyle Named(string name)
        {
            GUIStyle style = new GUIStyle();
            style.name = name;
            return style;
        }

        // A skin holding a toolbar style "tb" with its end and middle styles.
        static void UseToolbarSkin()
        {
            if (s_Skin == null)
            {
                s_Skin = new GUISkin();
                s_Skin.customStyles = new GUIStyle[] {
                    Named("tb"), Named("tb" + GUI.kGridFirstSuffix), Named("TB" + GUI.kGridMiddleSuffix),
                    Named("tb" + GUI.kGridLastSuffix)
                };
            }
            GUI.skin = s_Skin;
        }

        static string Describe(GUI.GridButtonDraw[] order)
        {
            string[] parts = new string[order.Length];
            for (int i = 0; i < order.Length; i++)
            {
                GUI.GridButtonDraw b = order[i];
                parts[i] = b.index + ":" + b.style.name + (b.on ? "+on" : "") + (b.hover ? "+hover" : "") +
                           (b.active ? "+active" : "");
            }
            return string.Join(" ", parts);
        }

        // The styles toolbars of one to four buttons draw with, then those of a style without suffixed styles.
        public static string ToolbarStyles()
        {
            UseToolbarSkin();
            string[] rows = new string[5];
            for (int count = 1; count <= 4; count++)
            {
                GUIStyle style = s_Skin.FindStyle("tb");
                GUIStyle first, middle, last;
                GUI.FindGridStyles(ref style, out first, out middle, out last, GUI.kGridFirstSuffix,
                                   GUI.kGridMiddleSuffix, GUI.kGridLastSuffix);
                rows[count - 1] = Describe(GUI.GridDrawOrder(-1, count, -1, 1, style, first, middle, last));
            }
            GUIStyle plain = Named("plain");
            GUIStyle f, m, l;
            GUI.FindGridStyles(ref plain, out f, out m, out l, GUI.kGridFirstSuffix, GUI.kGridMiddleSuffix,
                               GUI.kGridLastSuffix);
            rows[4] = Describe(GUI.GridDrawOrder(-1, 3, -1, 1, plain, f, m, l));
            return string.Join("|", rows);
        }

        // Three buttons with the given selection and hovered button: the order they are drawn in.
        public static string DrawOrder(int selected, int over)
        {
            GUIStyle s = Named("s");
            return Describe(GUI.GridDrawOrder(selected, 3, over, 1, s, s, s, s));
        }

        public static string DrawOrders()
        {
            return DrawOrder(-1, 0) + "|" + DrawOrder(3, -1) + "|" + DrawOrder(0, 2) + "|" + DrawOrder(1, 1);
        }

        // A toolbar of three 30-px buttons on the row, selected 0: its result, GUI.changed, whether it holds the mouse, and the event's type after it.
        public static string Toolbar()
        {
            GUI.changed = false;
            GUIStyle s = new GUIStyle();
            int result = GUI.Toolbar(Row, 0, new string[] { "a", "b", "c" }, s);
            return result + "," + GUI.changed + "," + (GUIUtility.hotControl != 0) + "," + Event.current.type;
        }

        public static string ZeroColumns()
        {
            try
            {
                GUI.SelectionGrid(Row, 0, new string[] { "a", "b" }, 0, new GUIStyle());
                return "returned";
            }
            catch (DivideByZeroException)
            {
                return "DivideByZeroException";
            }
        }

        public static string EmptyGrid()
        {
            return GUI.SelectionGrid(Row, 7, new string[0], 0, new GUIStyle()).ToString();
        }

        // Two rows of two in a 100x50 grid whose style has margins of 10: the button rectangles.
        public static string GridRects()
        {
            GUIStyle s = new GUIStyle();
            s.margin.left = 10;
            s.margin.right = 10;
            s.margin.top = 10;
            s.margin.bottom = 10;
            int spacing = GUI.GridHorizontalSpacing(2, s, s, s, s);
            Rect[] rects = GUI.GridButtonRects(new Rect(0f, 0f, 100f, 50f), 3, 2, (100f - spacing) / 2f, 20f, s, s, s, s, false);
            string text = spacing.ToString();
            foreach (Rect r in rects)
                text += "|" + r.x + "," + r.y + "," + r.width + "," + r.height;
            return text;
        }

        // The button nearest to points outside three buttons, and -1 without nearest-search.
        public static string Nearest()
        {
            Rect[] rects = { new Rect(0f, 0f, 10f, 10f), new Rect(20f, 0f, 10f, 10f), new Rect(40f, 0f, 10f, 10f) };
            return GUI.GridButtonAt(rects, new Vector2(15f, 5f), true) + "," + GUI.GridButtonAt(rects, new Vector2(17f, 50f), true) +
                   "," + GUI.GridButtonAt(rects, new Vector2(99f, -3f), true) + "," + GUI.GridButtonAt(rects, new Vector2(15f, 5f), false) +
                   "," + GUI.GridButtonAt(rects, new Vector2(25f, 5f), false);
        }

        public static string Toggle()
        {
            bool result = GUI.Toggle(new Rect(0f, 0f, 10f, 10f), false, "", new GUIStyle());
            return result + "," + Event.current.type;
        }
    }
}
