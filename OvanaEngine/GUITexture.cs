namespace OvanaEngine
{
    // A texture element of the screen-space interface.
    public class GUITexture : GUIElement
    {
    }
}
