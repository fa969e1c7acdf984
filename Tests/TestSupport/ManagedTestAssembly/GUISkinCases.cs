using System;
using System.Reflection;
using OvanaEngine;

// Script-side callers of GUISkin and GUISettings: each returns what a script would see.
namespace OvanaTests
{
    public static class GUISkinCases
    {
        static GUIStyle Named(string name)
        {
            GUIStyle style = new GUIStyle();
            style.name = name;
            return style;
        }

        public static string NewSkin()
        {
            GUISkin skin = new GUISkin();
            string before = (skin.button == null) + "," + skin.customStyles.Length + "," + (skin.customStyles[0] == null);
            GUIStyle found = skin.FindStyle("Button");
            return before + "|" + (found == skin.button) + "," + skin.button.name + "," + skin.horizontalScrollbarLeftButton.name +
                   "," + (skin.FindStyle("HORIZONTALSCROLLBARTHUMB") == skin.horizontalScrollbarThumb) + "," +
                   (skin.FindStyle("nothing") == null) + "," + (skin.FindStyle(null) == null);
        }

        public static string CustomStyles()
        {
            GUISkin skin = new GUISkin();
            GUIStyle custom = Named("Label");
            GUIStyle first = Named("extra");
            GUIStyle second = Named("EXTRA");
            skin.customStyles = new GUIStyle[] { custom, null, first, second };
            return (skin.FindStyle("label") == custom) + "," + (skin.label != custom) + "," + skin.label.name + "," +
                   (skin.FindStyle("Extra") == second) + "," + custom.name;
        }

        public static string MissingStyle()
        {
            GUISkin skin = new GUISkin();
            skin.name = "Plain";
            GUIStyle missing = skin.GetStyle("nope");
            FieldInfo error = typeof(GUISkin).GetField("s_Error", BindingFlags.NonPublic | BindingFlags.Static);
            return (missing == error.GetValue(null)) + "," + missing.normal.textColor + "," + missing.stretchHeight;
        }

        public static string NullCustomStyles()
        {
            GUISkin skin = new GUISkin();
            skin.customStyles = null;
            return (skin.FindStyle("box") == skin.box) + "," + (skin.FindStyle("Label") == skin.label);
        }

        public static string FlashSpeeds()
        {
            GUISettings settings = new GUISettings();
            FieldInfo field = typeof(GUISettings).GetField("m_CursorFlashSpeed", BindingFlags.NonPublic | BindingFlags.Instance);
            string text = settings.cursorFlashSpeed + "," + settings.cursorColor + "," + settings.selectionColor;
            field.SetValue(settings, 0f);
            text += "," + settings.cursorFlashSpeed;
            field.SetValue(settings, float.NaN);
            text += "," + settings.cursorFlashSpeed;
            field.SetValue(settings, 0.75f);
            return text + "," + settings.cursorFlashSpeed + "," + (new GUISkin().settings != null);
        }
    }
}
