using System;
using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // Toggles, toolbars and selection grids. A toggle is the native control;
    // a grid is one control ID for all its buttons, hit-tested here, holding
    // the mouse while pressed and drawing its selected button last, on top.
    //
    // Sections: toggles; toolbars; selection grids; the grid control.
    public partial class GUI
    {
        static readonly int s_ToggleHint = Hint("Toggle");
        static readonly int s_ButtonGridHint = Hint("ButtonGrid");

        // The name suffixes of a toolbar's first, middle and last button styles.
        internal const string kGridFirstSuffix = "left";
        internal const string kGridMiddleSuffix = "mid";
        internal const string kGridLastSuffix = "right";

        // ---- Toggles ------------------------------------------------------------------------
        public static bool Toggle(Rect position, bool value, string text)
        {
            return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, Texture image)
        {
            return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, GUIContent content)
        {
            return Toggle(position, value, content, s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, string text, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(text), style);
        }

        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(image), style);
        }

        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(s_ToggleHint, FocusType.Native, position);
            return DoToggle(position, id, value, content, style.m_Ptr);
        }

        internal static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content, IntPtr style);

        // ---- Toolbars ------------------------------------------------------------------------
        public static int Toolbar(Rect position, int selected, string[] texts)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), s_Skin.button);
        }

        public static int Toolbar(Rect position, int selected, Texture[] images)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), s_Skin.button);
        }

        public static int Toolbar(Rect position, int selected, GUIContent[] content)
        {
            return Toolbar(position, selected, content, s_Skin.button);
        }

        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(texts), style);
        }

        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style)
        {
            return Toolbar(position, selected, GUIContent.Temp(images), style);
        }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle first, middle, last;
            FindGridStyles(ref style, out first, out middle, out last, kGridFirstSuffix, kGridMiddleSuffix,
                           kGridLastSuffix);
            return DoButtonGrid(position, selected, contents, contents.Length, style, first, middle, last);
        }

        // The skin's styles named after the style with each suffix; a missing
        // middle style is the style itself, a missing end style the middle one.
        internal static void FindGridStyles(ref GUIStyle style, out GUIStyle first, out GUIStyle middle,
                                            out GUIStyle last, string firstSuffix, string middleSuffix,
                                            string lastSuffix)
        {
            if (style == null)
                style = s_Skin.button;
            string name = style.name;
            middle = s_Skin.FindStyle(name + middleSuffix);
            if (middle == null)
                middle = style;
            first = s_Skin.FindStyle(name + firstSuffix);
            if (first == null)
                first = middle;
            last = s_Skin.FindStyle(name + lastSuffix);
            if (last == null)
                last = middle;
        }

        // ---- Selection grids ------------------------------------------------------------------
        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount)
        {
            return SelectionGrid(position, selected, content, xCount, null);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style);
        }

        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style)
        {
            return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style);
        }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount,
                                        GUIStyle style)
        {
            if (style == null)
                style = s_Skin.button;
            return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        // ---- The grid control -------------------------------------------------------------------
        internal static int GridHorizontalSpacing(int xCount, GUIStyle style, GUIStyle first, GUIStyle middle,
                                                  GUIStyle last)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Math.Max(first.margin.right, last.margin.left);
            int middleGap = Math.Max(middle.margin.left, middle.margin.right);
            return Math.Max(first.margin.right, middle.margin.left) + Math.Max(middle.margin.right, last.margin.left) +
                   middleGap * (xCount - 3);
        }

        internal static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount,
                                         GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            int id = GUIUtility.GetControlID(s_ButtonGridHint, FocusType.Native, position);
            // A zero xCount raises the runtime's division-by-zero exception here.
            int rows = count / xCount;
            if (count % xCount != 0)
                rows++;
            int rowGap = Math.Max(style.margin.top, style.margin.bottom);
            float elemWidth = (position.width - GridHorizontalSpacing(xCount, style, first, middle, last)) / xCount;
            float elemHeight = (position.height - rowGap * (rows - 1)) / rows;
            if (style.fixedWidth != 0f)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0f)
                elemHeight = style.fixedHeight;

            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        Rect[] rects = GridButtonRects(position, count, xCount, elemWidth, elemHeight, style, first,
                                                       middle, last, false);
                        if (GridButtonAt(rects, e.mousePosition, true) != -1)
                        {
                            GUIUtility.hotControl = id;
                            e.Use();
                        }
                    }
                    return selected;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        e.Use();
                    return selected;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return selected;
                    {
                        GUIUtility.hotControl = 0;
                        e.Use();
                        Rect[] rects = GridButtonRects(position, count, xCount, elemWidth, elemHeight, style, first,
                                                       middle, last, false);
                        GUI.changed = true;
                        return GridButtonAt(rects, e.mousePosition, true);
                    }
                case EventType.Repaint:
                    DrawButtonGrid(position, id, selected, contents, count, xCount, elemWidth, elemHeight, style,
                                   first, middle, last);
                    return selected;
                default:
                    return selected;
            }
        }

        static void DrawButtonGrid(Rect position, int id, int selected, GUIContent[] contents, int count, int xCount,
                                   float elemWidth, float elemHeight, GUIStyle style, GUIStyle first,
                                   GUIStyle middle, GUIStyle last)
        {
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
            position = new Rect(0f, 0f, position.width, position.height);
            try
            {
                Event e = Event.current;
                bool isHot = GUIUtility.hotControl == id;
                Rect[] rects = GridButtonRects(position, count, xCount, elemWidth, elemHeight, style, first, middle,
                                               last, false);
                int over = GridButtonAt(rects, e.mousePosition, isHot);
                if (position.Contains(e.mousePosition))
                    GUIUtility.mouseUsed = true;

                foreach (GridButtonDraw button in GridDrawOrder(selected, count, over, id, style, first, middle, last))
                    button.style.Draw(rects[button.index], contents[button.index], button.hover, button.active,
                                      button.on, false);
            }
            finally
            {
                GUIClip.Pop();
            }
        }

        // How one button of a grid is drawn.
        internal struct GridButtonDraw
        {
            public int index;
            public GUIStyle style;
            public bool hover;
            public bool active;
            public bool on;
        }

        // The buttons in the order they are drawn: the selected one last, on
        // top, and the only one on; an index outside the buttons selects none.
        internal static GridButtonDraw[] GridDrawOrder(int selected, int count, int over, int id, GUIStyle style,
                                                       GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            int hot = GUIUtility.hotControl;
            bool isHot = hot == id;
            bool enabled = GUI.enabled;
            bool hasSelected = selected >= 0 && selected < count;
            GridButtonDraw[] order = new GridButtonDraw[count];
            int next = 0;
            GridButtonDraw selectedButton = new GridButtonDraw();
            for (int i = 0; i < count; i++)
            {
                GridButtonDraw button = new GridButtonDraw();
                button.index = i;
                button.style = middle;
                if (i == 0)
                    button.style = first;
                if (i == count - 1)
                    button.style = last;
                if (count == 1)
                    button.style = style;
                button.hover = i == over && (enabled || isHot) && (isHot || hot == 0);
                if (i == selected)
                {
                    button.active = isHot || (selected == over && hot == 0);
                    button.on = true;
                    selectedButton = button;
                    continue;
                }
                button.active = isHot && enabled;
                order[next++] = button;
            }
            if (hasSelected)
                order[next] = selectedButton;
            return order;
        }

        internal static Rect[] GridButtonRects(Rect position, int count, int xCount, float elemWidth,
                                               float elemHeight, GUIStyle style, GUIStyle first, GUIStyle middle,
                                               GUIStyle last, bool addBorders)
        {
            Rect[] rects = new Rect[count];
            float x = position.x;
            float y = position.y;
            int column = 0;
            GUIStyle marginStyle = count > 1 ? first : style;
            int rowGap = Math.Max(style.margin.top, style.margin.bottom);
            for (int i = 0; i < count; i++)
            {
                Rect r = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    r = marginStyle.margin.Add(r);
                float left = Mathf.Round(r.x);
                r.width = Mathf.Round(r.xMax) - left;
                r.x = left;
                rects[i] = r;

                GUIStyle next = i == count - 2 ? last : middle;
                x += elemWidth + Math.Max(marginStyle.margin.right, next.margin.left);
                column++;
                if (column >= xCount)
                {
                    column = 0;
                    y += elemHeight + rowGap;
                    x = position.x;
                }
            }
            return rects;
        }

        internal static int GridButtonAt(Rect[] rects, Vector2 point, bool nearest)
        {
            for (int i = 0; i < rects.Length; i++)
            {
                if (rects[i].Contains(point))
                    return i;
            }
            if (!nearest)
                return -1;
            float best = 10000000f;
            int found = -1;
            for (int i = 0; i < rects.Length; i++)
            {
                Rect r = rects[i];
                Vector2 clamped = new Vector2(Mathf.Clamp(point.x, r.xMin, r.xMax), Mathf.Clamp(point.y, r.yMin, r.yMax));
                float distance = (point - clamped).sqrMagnitude;
                if (distance < best)
                {
                    best = distance;
                    found = i;
                }
            }
            return found;
        }
    }
}
