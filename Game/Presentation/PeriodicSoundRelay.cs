// Plays its object's random sound each time a periodic relay trigger fires it.
public class PeriodicSoundRelay : SoundRelay
{
    public void PlayPeriodicSound()
    {
        Fire();
    }
}
