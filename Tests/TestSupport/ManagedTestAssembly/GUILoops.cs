using OvanaEngine;

// A behaviour's OnGUI of the GUI benchmark: labels and buttons through the
// string overloads, on a style of its own (no skin, no font needed).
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
    }
}
