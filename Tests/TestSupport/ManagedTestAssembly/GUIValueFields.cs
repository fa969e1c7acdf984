using OvanaEngine;

// Script classes whose fields are GUI styles and rect offsets, for the
// stored forms of the script GUI's wrapped native values.
namespace OvanaTests
{
    public class StyledFields : MonoBehaviour
    {
        public GUIStyle style;
        public RectOffset offset;
    }

    public class StyleArrays : MonoBehaviour
    {
        public GUIStyle[] styles;
        public RectOffset[] offsets;

        // Two named styles, a null third, and one offset.
        public void Fill()
        {
            GUIStyle first = new GUIStyle();
            first.name = "first";
            first.fontSize = 7;
            GUIStyle second = new GUIStyle();
            second.name = "second";
            styles = new GUIStyle[] { first, second, null };
            RectOffset offset = new RectOffset();
            offset.left = 9;
            offsets = new RectOffset[] { offset };
        }

        public string Describe()
        {
            string text = styles == null ? "null" : styles.Length.ToString();
            if (styles != null)
                foreach (GUIStyle style in styles)
                    text += "," + (style == null ? "null" : style.name + ":" + style.fontSize);
            text += "|" + (offsets == null ? "null" : offsets.Length + (offsets.Length > 0 ? "," + offsets[0].left : ""));
            return text;
        }
    }
}
