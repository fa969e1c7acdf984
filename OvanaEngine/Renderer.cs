namespace OvanaEngine
{
    // Draws a game object.
    public class Renderer : Component
    {
    }
}
