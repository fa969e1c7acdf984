namespace OvanaEngine
{
    // Puts a game object under the physics engine's control.
    public class Rigidbody : Component
    {
    }
}
