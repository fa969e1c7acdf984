using OvanaEngine;

// Behaviours' OnGUI of the GUI benchmarks: labels and buttons through the
// string overloads, and labels inside and outside a scroll view, on a
// style of their own (no skin, no font needed).
namespace OvanaTests
{
    public static class GUILoops
    {
        static readonly GUIStyle s_Style = new GUIStyle();
        static readonly Rect s_Rect = new Rect(10f, 10f, 100f, 20f);

        public static void LabelsAndButtons(int count)
        {
            for (int i = 0; i < count; i++)
            {
                GUI.Label(s_Rect, "", s_Style);
                GUI.Button(s_Rect, "", s_Style);
            }
        }

        static readonly Rect s_View = new Rect(0f, 0f, 200f, 300f);
        static Vector2 s_Scroll;

        public static void Labels(int count)
        {
            for (int i = 0; i < count; i++)
                GUI.Label(s_Rect, "", s_Style);
        }

        // The same labels in a scroll view whose content is taller than it; the bars have no style, so none is drawn.
        public static void LabelsInScrollView(int count)
        {
            s_Scroll = GUI.BeginScrollView(s_View, s_Scroll, new Rect(0f, 0f, 200f, 20f * count), false, false,
                                           GUIStyle.none, GUIStyle.none, null);
            Labels(count);
            GUI.EndScrollView();
        }
    }
}
