namespace OvanaEngine
{
    // Plays animation clips on a game object.
    public class Animation : Behaviour
    {
    }
}
