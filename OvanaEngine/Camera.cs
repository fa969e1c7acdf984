namespace OvanaEngine
{
    // A view of the scene drawn to the screen or a texture.
    public class Camera : Behaviour
    {
    }
}
