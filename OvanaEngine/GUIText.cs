namespace OvanaEngine
{
    // A text element of the screen-space interface.
    public class GUIText : GUIElement
    {
    }
}
