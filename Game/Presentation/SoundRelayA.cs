// Plays its object's random sound on its own message (one of three relays content can address apart).
public class SoundRelayA : SoundRelay
{
    public void PlaySoundA()
    {
        Fire();
    }
}
