// Plays its object's random sound when the object's damage receiver takes damage.
public class ReactionRelay : SoundRelay
{
    public void Trigger()
    {
        Fire();
    }
}
