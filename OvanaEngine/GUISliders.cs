using System;

namespace OvanaEngine
{
    // Sliders and scrollbars: a trough with a thumb, handled by
    // SliderHandler; a scrollbar adds a thumb size and an arrow button at
    // each end that steps with timed repeat.
    //
    // Sections: timing state; sliders; scrollbars; arrow buttons.
    public partial class GUI
    {
        static readonly int s_SliderHint = Hint("Slider");

        // The name suffixes that turn a scrollbar trough's style name into
        // those of its thumb and buttons.
        internal const string kScrollbarThumbSuffix = "thumb";
        internal const string kScrollbarLeftSuffix = "leftbutton";
        internal const string kScrollbarRightSuffix = "rightbutton";
        internal const string kScrollbarUpSuffix = "upbutton";
        internal const string kScrollbarDownSuffix = "downbutton";

        // ---- Timing state --------------------------------------------------------------------------
        internal const double kFirstRepeatMilliseconds = 250.0;
        internal const double kRepeatMilliseconds = 30.0;

        // When the next repeated step of a held trough or arrow is due, on the local clock.
        internal static DateTime nextScrollStepTime = DateTime.Now;
        // The side of the thumb a held trough press began on: 0 none, 1 or -1.
        internal static int scrollTroughSide;
        // The scrollbar whose arrow is repeating.
        internal static int scrollControlID;
        internal static float scrollStepSize = 10f;

        // A held trough pages towards the pointer.
        internal static bool usePageScrollbars
        {
            get { return true; }
        }

        // ---- Sliders ----------------------------------------------------------------------------------
        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, s_Skin.horizontalSlider,
                                    s_Skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
                                             GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Native, position);
            return Slider(position, value, 0f, leftValue, rightValue, slider, thumb, true, id);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, s_Skin.verticalSlider,
                                  s_Skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue,
                                           GUIStyle slider, GUIStyle thumb)
        {
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Native, position);
            return Slider(position, value, 0f, topValue, bottomValue, slider, thumb, false, id);
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horiz, int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Handle();
        }

        // ---- Scrollbars -----------------------------------------------------------------------------------
        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                                float rightValue)
        {
            return Scrollbar(position, value, size, leftValue, rightValue, s_Skin.horizontalScrollbar,
                             s_Skin.horizontalScrollbarThumb, s_Skin.horizontalScrollbarLeftButton,
                             s_Skin.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue,
                                                float rightValue, GUIStyle style)
        {
            return Scrollbar(position, value, size, leftValue, rightValue, style,
                             s_Skin.GetStyle(style.name + kScrollbarThumbSuffix),
                             s_Skin.GetStyle(style.name + kScrollbarLeftSuffix),
                             s_Skin.GetStyle(style.name + kScrollbarRightSuffix), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue,
                                              float bottomValue)
        {
            return Scrollbar(position, value, size, topValue, bottomValue, s_Skin.verticalScrollbar,
                             s_Skin.verticalScrollbarThumb, s_Skin.verticalScrollbarUpButton,
                             s_Skin.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue,
                                              float bottomValue, GUIStyle style)
        {
            return Scrollbar(position, value, size, topValue, bottomValue, style,
                             s_Skin.GetStyle(style.name + kScrollbarThumbSuffix),
                             s_Skin.GetStyle(style.name + kScrollbarUpSuffix),
                             s_Skin.GetStyle(style.name + kScrollbarDownSuffix), false);
        }

        internal static float Scrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                        GUIStyle style, GUIStyle thumbStyle, GUIStyle leftButton,
                                        GUIStyle rightButton, bool horiz)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_SliderHint, FocusType.Passive, position);
            Rect trough, left, right;
            if (horiz)
            {
                trough = new Rect(position.x + leftButton.fixedWidth, position.y,
                                  position.width - leftButton.fixedWidth - rightButton.fixedWidth, position.height);
                left = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                right = new Rect(position.xMax - rightButton.fixedWidth, position.y, rightButton.fixedWidth,
                                 position.height);
            }
            else
            {
                trough = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                  position.height - leftButton.fixedHeight - rightButton.fixedHeight);
                left = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                right = new Rect(position.x, position.yMax - rightButton.fixedHeight, position.width,
                                 rightButton.fixedHeight);
            }
            value = Slider(trough, value, size, leftValue, rightValue, style, thumbStyle, horiz, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float dir = leftValue < rightValue ? 1f : -1f;
            if (ScrollbarStepButton(id, left, leftButton))
                value -= scrollStepSize * dir;
            if (ScrollbarStepButton(id, right, rightButton))
                value += scrollStepSize * dir;
            if (wasMouseUp && Event.current.type == EventType.Used)
                scrollControlID = 0;
            if (leftValue < rightValue)
                return Mathf.Clamp(value, leftValue, rightValue - size);
            return Mathf.Clamp(value, rightValue, leftValue - size);
        }

        // ---- Arrow buttons --------------------------------------------------------------------------------
        // True on the first repaint of a press, then after 250 ms, then at most every 30 ms.
        internal static bool ScrollbarStepButton(int scrollerID, Rect rect, GUIStyle style)
        {
            if (!DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
                return false;
            bool firstStep = scrollControlID != scrollerID;
            scrollControlID = scrollerID;
            DateTime now = DateTime.Now;
            if (firstStep)
            {
                nextScrollStepTime = now.AddMilliseconds(kFirstRepeatMilliseconds);
                return true;
            }
            if (now >= nextScrollStepTime)
            {
                nextScrollStepTime = now.AddMilliseconds(kRepeatMilliseconds);
                return true;
            }
            return false;
        }
    }
}
