// Plays its object's random sound on every other message, by a coin toss.
public class ChanceSoundRelay : SoundRelay
{
    public void PlayChanceSound()
    {
        if (GameRandom.range(0, 2) == 0)
            Fire();
    }
}
