namespace OvanaEngine
{
    // A shape the physics engine collides.
    public class Collider : Component
    {
    }
}
