namespace OvanaEngine
{
    // Plays a sound at the game object's place.
    public class AudioSource : Behaviour
    {
    }
}
