namespace OvanaEngine
{
    // A light source of the scene.
    public class Light : Behaviour
    {
    }
}
