using OvanaEngine;

// Two sounds on one player, which game code plays by turns (the giant's
// weapon-mode change, a level component).
public class SoundPair : MonoBehaviour
{
    public AudioPlayer player;
    public AudioAsset firstAsset;
    public AudioAsset secondAsset;

    public void PlayFirst()
    {
        player.Play(firstAsset);
    }

    public void PlaySecond()
    {
        player.Play(secondAsset);
    }
}
