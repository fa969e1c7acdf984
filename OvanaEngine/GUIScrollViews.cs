using System.Collections.Generic;

namespace OvanaEngine
{
    // Groups and scroll views: brackets whose contents draw and read the
    // mouse in their own clipped coordinates; a scroll view shifts them by its
    // scroll position, shows scrollbars when the content is larger than the
    // view, and scrolls with the wheel.
    //
    // Sections: groups; scroll views; scrolling to a rectangle.
    public partial class GUI
    {
        static readonly int s_BeginGroupHint = Hint("BeginGroup");
        static readonly int s_ScrollViewHint = Hint("scrollView");

        // A wheel unit scrolls this many pixels.
        const float kWheelPixels = 20f;

        // The open scroll views, innermost on top; emptied at the start of each GUI pass.
        internal static readonly Stack<ScrollViewState> scrollViewStates = new Stack<ScrollViewState>();

        // ---- Groups ------------------------------------------------------------------------------
        public static void BeginGroup(Rect position)
        {
            BeginGroup(position, GUIContent.none, GUIStyle.none);
        }

        public static void BeginGroup(Rect position, string text)
        {
            BeginGroup(position, GUIContent.Temp(text), GUIStyle.none);
        }

        public static void BeginGroup(Rect position, Texture image)
        {
            BeginGroup(position, GUIContent.Temp(image), GUIStyle.none);
        }

        public static void BeginGroup(Rect position, GUIContent content)
        {
            BeginGroup(position, content, GUIStyle.none);
        }

        public static void BeginGroup(Rect position, GUIStyle style)
        {
            BeginGroup(position, GUIContent.none, style);
        }

        public static void BeginGroup(Rect position, string text, GUIStyle style)
        {
            BeginGroup(position, GUIContent.Temp(text), style);
        }

        public static void BeginGroup(Rect position, Texture image, GUIStyle style)
        {
            BeginGroup(position, GUIContent.Temp(image), style);
        }

        public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BeginGroupHint, FocusType.Passive);
            if (content != GUIContent.none || style != GUIStyle.none)
            {
                if (Event.current.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(Event.current.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
        }

        public static void EndGroup()
        {
            GUIClip.Pop();
        }

        // ---- Scroll views ----------------------------------------------------------------------------
        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, s_Skin.horizontalScrollbar,
                                   s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   s_Skin.horizontalScrollbar, s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar,
                                   verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   horizontalScrollbar, verticalScrollbar, null);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                              GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ScrollViewHint, FocusType.Passive);
            // Another control's object of another type under the ID is replaced.
            ScrollViewState state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.viewRect = viewRect;
            state.visibleRect = new Rect(viewRect.x, viewRect.y, position.width, position.height);
            scrollViewStates.Push(state);

            Rect clip = position;
            EventType type = Event.current.type;
            if (type == EventType.Layout)
            {
                ReserveScrollbarIDs();
                ReserveScrollbarIDs();
            }
            else if (type != EventType.Used)
            {
                scrollPosition = PlaceScrollbars(state, position, scrollPosition, viewRect, alwaysShowHorizontal,
                                                 alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                                                 background, ref clip);
            }
            GUIClip.Push(clip, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x),
                                           Mathf.Round(-scrollPosition.y - viewRect.y)),
                         Vector2.zero, false);
            return scrollPosition;
        }

        // The IDs one scrollbar takes, so that the sequence of hints is the same with or without it.
        static void ReserveScrollbarIDs()
        {
            GUIUtility.GetControlID(s_SliderHint, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHint, FocusType.Passive);
            GUIUtility.GetControlID(s_RepeatButtonHint, FocusType.Passive);
        }

        // Which bars the content needs, the clip they leave, the background and the bars themselves.
        static Vector2 PlaceScrollbars(ScrollViewState state, Rect position, Vector2 scrollPosition, Rect viewRect,
                                       bool alwaysShowHorizontal, bool alwaysShowVertical,
                                       GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                       GUIStyle background, ref Rect clip)
        {
            bool needsH = alwaysShowHorizontal;
            bool needsV = alwaysShowVertical;
            if (needsH || viewRect.width > clip.width)
            {
                state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight +
                                           horizontalScrollbar.margin.top;
                clip.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                needsH = true;
            }
            if (needsV || viewRect.height > clip.height)
            {
                state.visibleRect.width = position.width - verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                clip.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                needsV = true;
                if (!needsH && viewRect.width > clip.width)
                {
                    state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight +
                                               horizontalScrollbar.margin.top;
                    clip.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    needsH = true;
                }
            }

            Event e = Event.current;
            if (e.type == EventType.Repaint && background != null && background != GUIStyle.none)
                background.Draw(position, position.Contains(e.mousePosition), false, needsH && needsV, false);

            if (needsH && horizontalScrollbar != GUIStyle.none)
            {
                scrollPosition.x = HorizontalScrollbar(
                    new Rect(position.x, position.yMax - horizontalScrollbar.fixedHeight, clip.width,
                             horizontalScrollbar.fixedHeight),
                    scrollPosition.x, clip.width, 0f, viewRect.width, horizontalScrollbar);
            }
            else
            {
                ReserveScrollbarIDs();
                scrollPosition.x = horizontalScrollbar != GUIStyle.none
                                       ? 0f
                                       : Mathf.Clamp(scrollPosition.x, 0f, Mathf.Max(viewRect.width - position.width, 0f));
            }

            if (needsV && verticalScrollbar != GUIStyle.none)
            {
                scrollPosition.y = VerticalScrollbar(
                    new Rect(clip.xMax + verticalScrollbar.margin.left, clip.y, verticalScrollbar.fixedWidth,
                             clip.height),
                    scrollPosition.y, clip.height, 0f, viewRect.height, verticalScrollbar);
            }
            else
            {
                ReserveScrollbarIDs();
                scrollPosition.y = verticalScrollbar != GUIStyle.none
                                       ? 0f
                                       : Mathf.Clamp(scrollPosition.y, 0f,
                                                     Mathf.Max(viewRect.height - position.height, 0f));
            }
            return scrollPosition;
        }

        public static void EndScrollView()
        {
            EndScrollView(true);
        }

        public static void EndScrollView(bool handleScrollWheel)
        {
            // An empty stack raises the invalid-operation exception before anything else.
            ScrollViewState state = scrollViewStates.Peek();
            GUIUtility.CheckOnGUI();
            GUIClip.Pop();
            scrollViewStates.Pop();
            Event e = Event.current;
            if (handleScrollWheel && e.type == EventType.DeltaEvent && state.position.Contains(e.mousePosition))
            {
                state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + e.delta.x * kWheelPixels, 0f,
                                                     state.viewRect.width - state.visibleRect.width);
                state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + e.delta.y * kWheelPixels, 0f,
                                                     state.viewRect.height - state.visibleRect.height);
                state.apply = true;
                e.Use();
            }
        }

        // ---- Scrolling to a rectangle ------------------------------------------------------------------
        internal static ScrollViewState TopScrollView
        {
            get { return scrollViewStates.Count != 0 ? scrollViewStates.Peek() : null; }
        }

        public static void ScrollTo(Rect position)
        {
            ScrollViewState top = TopScrollView;
            if (top == null)
                throw new System.NullReferenceException();
            top.ScrollTo(GUIClip.Unclip(position));
        }
    }
}
