namespace OvanaEngine
{
    // A screen-space interface element.
    public class GUIElement : Behaviour
    {
    }
}
