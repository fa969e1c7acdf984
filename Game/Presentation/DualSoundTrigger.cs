using OvanaEngine;

// Two sounds on one player, played by messages that content sends by name.
public class DualSoundTrigger : MonoBehaviour
{
    public AudioAsset firstAsset;
    public AudioAsset secondAsset;
    public AudioPlayer player;

    public void PlayFirstSound()
    {
        player.Play(firstAsset);
    }

    public void PlaySecondSound()
    {
        player.Play(secondAsset);
    }
}
