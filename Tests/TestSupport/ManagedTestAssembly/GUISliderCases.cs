using System;
using OvanaEngine;

// Script-side callers of sliders and scrollbars inside one event of an OnGUI
// the test drives: each returns what the control gave. The repeat timer is
// read back as the milliseconds left, and wound forward by setting it in the past.
namespace OvanaTests
{
    public static class GUISliderCases
    {
        static readonly Rect Trough = new Rect(0f, 0f, 110f, 20f);
        static readonly Rect Bar = new Rect(0f, 0f, 220f, 20f);
        static GUISkin s_Skin;

        static GUIStyle Thumb(float width)
        {
            return FixedStyles.Make(width, 0f);
        }

        // A slider from start to end with a thumb of the width, as its handler would see it.
        static SliderHandler Handler(float value, float start, float end, float thumbWidth)
        {
            return new SliderHandler(Trough, value, 0f, start, end, new GUIStyle(), Thumb(thumbWidth), true, 1);
        }

        // Thumb x at values 5 and 8, forwards and reversed; the 4-px thumb's hit area at value 5.
        public static string ThumbPlaces()
        {
            Rect hit = Handler(5f, 0f, 10f, 4f).ThumbHitRect();
            return Handler(5f, 0f, 10f, 10f).ThumbRect().x + "," + Handler(8f, 0f, 10f, 10f).ThumbRect().x + "," +
                   Handler(5f, 10f, 0f, 10f).ThumbRect().x + "," + Handler(8f, 10f, 0f, 10f).ThumbRect().x + "|" +
                   hit.x + "," + hit.width;
        }

        static float s_Value;

        static string Slide(float start, float end, float thumbWidth)
        {
            GUI.changed = false;
            s_Value = GUI.HorizontalSlider(Trough, s_Value, start, end, new GUIStyle(), Thumb(thumbWidth));
            return s_Value + "," + GUI.changed + "," + Event.current.type;
        }

        public static string Reset5() { s_Value = 5f; return "5"; }
        public static string Reset0() { s_Value = 0f; return "0"; }
        public static string Forwards() { return Slide(0f, 10f, 10f); }
        public static string Reversed() { return Slide(10f, 0f, 10f); }
        public static string Narrow() { return Slide(0f, 10f, 4f); }

        // A press on a slider whose ID holds another kind of state object: the object is replaced.
        public static string OtherStateObject()
        {
            const int id = 4242;
            GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            float value = GUI.Slider(Trough, 0f, 0f, 0f, 10f, new GUIStyle(), Thumb(10f), true, id);
            GUIUtility.hotControl = 0;
            return value + "," + GUIUtility.QueryStateObject(typeof(SliderState), id).GetType().Name;
        }

        // ---- Scrollbars: 0..100, size 10, in a 220-px bar with 10-px arrows: 2 px a value.
        static GUIStyle Button()
        {
            return Thumb(10f);
        }

        static readonly GUIStyle s_Trough = new GUIStyle();
        static readonly GUIStyle s_BarThumb = new GUIStyle();
        static readonly GUIStyle s_Left = Button();
        static readonly GUIStyle s_Right = Button();
        static float s_Bar;

        static string Milliseconds()
        {
            double left = (GUI.nextScrollStepTime - DateTime.Now).TotalMilliseconds;
            if (left <= 0)
                return "due";
            return left > 200 ? "250" : left > 0 && left <= 30 ? "30" : left.ToString();
        }

        public static string StartBar()
        {
            s_Bar = 0f;
            GUI.scrollControlID = 0;
            GUI.scrollTroughSide = 0;
            return "0";
        }

        public static string StartBarAt50()
        {
            StartBar();
            s_Bar = 50f;
            return "50";
        }

        public static string Scroll()
        {
            s_Bar = GUI.Scrollbar(Bar, s_Bar, 10f, 0f, 100f, s_Trough, s_BarThumb, s_Left, s_Right, true);
            return s_Bar + "," + Milliseconds();
        }

        // Lets the repeat timer run out.
        public static string Expire()
        {
            GUI.nextScrollStepTime = DateTime.Now.AddMilliseconds(-1);
            return "due";
        }

        // Values outside the range come back clamped, without input.
        public static string Clamped()
        {
            return GUI.Scrollbar(Bar, -5f, 10f, 0f, 100f, s_Trough, s_BarThumb, s_Left, s_Right, true) + "," +
                   GUI.Scrollbar(Bar, 200f, 10f, 0f, 100f, s_Trough, s_BarThumb, s_Left, s_Right, true) + "," +
                   GUI.Scrollbar(Bar, 200f, 10f, 100f, 0f, s_Trough, s_BarThumb, s_Left, s_Right, true);
        }

        // Each built-in trough key with the scrollbar and slider suffixes names its thumb and buttons.
        public static string SuffixKeys()
        {
            if (s_Skin == null)
                s_Skin = new GUISkin();
            GUISkin k = s_Skin;
            // The first lookup builds the style table and names the built-in styles by their keys.
            k.FindStyle("box");
            return (k.FindStyle(k.horizontalScrollbar.name + GUI.kScrollbarThumbSuffix) == k.horizontalScrollbarThumb) + "," +
                   (k.FindStyle(k.horizontalScrollbar.name + GUI.kScrollbarLeftSuffix) == k.horizontalScrollbarLeftButton) + "," +
                   (k.FindStyle(k.horizontalScrollbar.name + GUI.kScrollbarRightSuffix) == k.horizontalScrollbarRightButton) + "," +
                   (k.FindStyle(k.verticalScrollbar.name + GUI.kScrollbarThumbSuffix) == k.verticalScrollbarThumb) + "," +
                   (k.FindStyle(k.verticalScrollbar.name + GUI.kScrollbarUpSuffix) == k.verticalScrollbarUpButton) + "," +
                   (k.FindStyle(k.verticalScrollbar.name + GUI.kScrollbarDownSuffix) == k.verticalScrollbarDownButton) + "," +
                   (k.FindStyle(k.horizontalSlider.name + GUI.kScrollbarThumbSuffix) == k.horizontalSliderThumb) + "," +
                   (k.FindStyle(k.verticalSlider.name + GUI.kScrollbarThumbSuffix) == k.verticalSliderThumb);
        }
    }
}
