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
}
