using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace OvanaEngine
{
    // The look of the GUI: a font, one style per built-in kind of control,
    // custom styles found by name, and the text-editing settings. Styles are
    // looked up by name through a table built on first use, ignoring case.
    //
    // Sections: fields; accessors; the style table; lookups; the current skin.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUISkin : ScriptableObject
    {
        public delegate void SkinChangedDelegate();

        // ---- Fields ----------------------------------------------------------------------
        [SerializeField] Font m_Font;
        [SerializeField] GUIStyle m_Box;
        [SerializeField] GUIStyle m_Button;
        [SerializeField] GUIStyle m_Toggle;
        [SerializeField] GUIStyle m_Label;
        [SerializeField] GUIStyle m_TextField;
        [SerializeField] GUIStyle m_TextArea;
        [SerializeField] GUIStyle m_Window;
        [SerializeField] GUIStyle m_HorizontalSlider;
        [SerializeField] GUIStyle m_HorizontalSliderThumb;
        [SerializeField] GUIStyle m_VerticalSlider;
        [SerializeField] GUIStyle m_VerticalSliderThumb;
        [SerializeField] GUIStyle m_HorizontalScrollbar;
        [SerializeField] GUIStyle m_HorizontalScrollbarThumb;
        [SerializeField] GUIStyle m_HorizontalScrollbarLeftButton;
        [SerializeField] GUIStyle m_HorizontalScrollbarRightButton;
        [SerializeField] GUIStyle m_VerticalScrollbar;
        [SerializeField] GUIStyle m_VerticalScrollbarThumb;
        [SerializeField] GUIStyle m_VerticalScrollbarUpButton;
        [SerializeField] GUIStyle m_VerticalScrollbarDownButton;
        [SerializeField] GUIStyle m_ScrollView;
        [SerializeField] GUIStyle[] m_CustomStyles;
        [SerializeField] GUISettings m_Settings = new GUISettings();
        [NonSerialized] Dictionary<string, GUIStyle> m_Styles;

        static GUIStyle s_Error;
        internal static GUISkin current;
        internal static SkinChangedDelegate m_SkinChanged;

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        // ---- Accessors -------------------------------------------------------------------
        public Font font { get { return m_Font; } }
        public GUIStyle box { get { return m_Box; } }
        public GUIStyle button { get { return m_Button; } }
        public GUIStyle toggle { get { return m_Toggle; } }
        public GUIStyle label { get { return m_Label; } }
        public GUIStyle textField { get { return m_TextField; } }
        public GUIStyle textArea { get { return m_TextArea; } }
        public GUIStyle window { get { return m_Window; } }
        public GUIStyle horizontalSlider { get { return m_HorizontalSlider; } }
        public GUIStyle horizontalSliderThumb { get { return m_HorizontalSliderThumb; } }
        public GUIStyle verticalSlider { get { return m_VerticalSlider; } }
        public GUIStyle verticalSliderThumb { get { return m_VerticalSliderThumb; } }
        public GUIStyle horizontalScrollbar { get { return m_HorizontalScrollbar; } }
        public GUIStyle horizontalScrollbarThumb { get { return m_HorizontalScrollbarThumb; } }
        public GUIStyle horizontalScrollbarLeftButton { get { return m_HorizontalScrollbarLeftButton; } }
        public GUIStyle horizontalScrollbarRightButton { get { return m_HorizontalScrollbarRightButton; } }
        public GUIStyle verticalScrollbar
        {
            get { return m_VerticalScrollbar; }
            set
            {
                m_VerticalScrollbar = value;
                Apply();
            }
        }
        public GUIStyle verticalScrollbarThumb
        {
            get { return m_VerticalScrollbarThumb; }
            set
            {
                m_VerticalScrollbarThumb = value;
                Apply();
            }
        }
        public GUIStyle verticalScrollbarUpButton
        {
            get { return m_VerticalScrollbarUpButton; }
            set
            {
                m_VerticalScrollbarUpButton = value;
                Apply();
            }
        }
        public GUIStyle verticalScrollbarDownButton
        {
            get { return m_VerticalScrollbarDownButton; }
            set
            {
                m_VerticalScrollbarDownButton = value;
                Apply();
            }
        }
        public GUIStyle scrollView { get { return m_ScrollView; } }

        public GUIStyle[] customStyles
        {
            get { return m_CustomStyles; }
            set
            {
                m_CustomStyles = value;
                Apply();
            }
        }

        public GUISettings settings { get { return m_Settings; } }

        // Shared by all skins: red text that stretches vertically.
        internal static GUIStyle error
        {
            get
            {
                if (s_Error == null)
                    s_Error = new GUIStyle();
                return s_Error;
            }
        }

        // ---- The style table ---------------------------------------------------------------
        internal void Apply()
        {
            if (m_CustomStyles == null)
                Debug.Log("customStyles is null.");
            BuildStyleCache();
        }

        // Built-in styles are keyed (and renamed) by their field names in lower
        // case; custom styles by their own names, later ones winning.
        void BuildStyleCache()
        {
            if (m_Box == null)
                m_Box = new GUIStyle();
            if (m_Button == null)
                m_Button = new GUIStyle();
            if (m_Toggle == null)
                m_Toggle = new GUIStyle();
            if (m_Label == null)
                m_Label = new GUIStyle();
            if (m_Window == null)
                m_Window = new GUIStyle();
            if (m_TextField == null)
                m_TextField = new GUIStyle();
            if (m_TextArea == null)
                m_TextArea = new GUIStyle();
            if (m_HorizontalSlider == null)
                m_HorizontalSlider = new GUIStyle();
            if (m_HorizontalSliderThumb == null)
                m_HorizontalSliderThumb = new GUIStyle();
            if (m_VerticalSlider == null)
                m_VerticalSlider = new GUIStyle();
            if (m_VerticalSliderThumb == null)
                m_VerticalSliderThumb = new GUIStyle();
            if (m_HorizontalScrollbar == null)
                m_HorizontalScrollbar = new GUIStyle();
            if (m_HorizontalScrollbarThumb == null)
                m_HorizontalScrollbarThumb = new GUIStyle();
            if (m_HorizontalScrollbarLeftButton == null)
                m_HorizontalScrollbarLeftButton = new GUIStyle();
            if (m_HorizontalScrollbarRightButton == null)
                m_HorizontalScrollbarRightButton = new GUIStyle();
            if (m_VerticalScrollbar == null)
                m_VerticalScrollbar = new GUIStyle();
            if (m_VerticalScrollbarThumb == null)
                m_VerticalScrollbarThumb = new GUIStyle();
            if (m_VerticalScrollbarUpButton == null)
                m_VerticalScrollbarUpButton = new GUIStyle();
            if (m_VerticalScrollbarDownButton == null)
                m_VerticalScrollbarDownButton = new GUIStyle();
            if (m_ScrollView == null)
                m_ScrollView = new GUIStyle();
            m_Styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            Enter("box", m_Box);
            Enter("button", m_Button);
            Enter("toggle", m_Toggle);
            Enter("label", m_Label);
            Enter("window", m_Window);
            Enter("textfield", m_TextField);
            Enter("textarea", m_TextArea);
            Enter("horizontalslider", m_HorizontalSlider);
            Enter("horizontalsliderthumb", m_HorizontalSliderThumb);
            Enter("verticalslider", m_VerticalSlider);
            Enter("verticalsliderthumb", m_VerticalSliderThumb);
            Enter("horizontalscrollbar", m_HorizontalScrollbar);
            Enter("horizontalscrollbarthumb", m_HorizontalScrollbarThumb);
            Enter("horizontalscrollbarleftbutton", m_HorizontalScrollbarLeftButton);
            Enter("horizontalscrollbarrightbutton", m_HorizontalScrollbarRightButton);
            Enter("verticalscrollbar", m_VerticalScrollbar);
            Enter("verticalscrollbarthumb", m_VerticalScrollbarThumb);
            Enter("verticalscrollbarupbutton", m_VerticalScrollbarUpButton);
            Enter("verticalscrollbardownbutton", m_VerticalScrollbarDownButton);
            Enter("scrollview", m_ScrollView);
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null)
                        m_Styles[style.name] = style;
                }
            }
            error.stretchHeight = true;
            error.normal.textColor = Color.red;
        }

        void Enter(string key, GUIStyle style)
        {
            m_Styles[key] = style;
            style.name = key;
        }

        // ---- Lookups -------------------------------------------------------------------------
        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Event e = Event.current;
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " +
                             (e != null ? e.type.ToString() : EventType.Ignore.ToString()));
            return error;
        }

        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("GUISkin is NULL");
                return null;
            }
            if (m_Styles == null)
                BuildStyleCache();
            GUIStyle style;
            if (styleName != null && m_Styles.TryGetValue(styleName, out style))
                return style;
            return null;
        }

        // ---- The current skin ------------------------------------------------------------------
        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(font);
            if (m_SkinChanged != null)
                m_SkinChanged();
        }
    }
}
