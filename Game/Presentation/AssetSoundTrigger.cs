using OvanaEngine;

// One sound on one player, played by a message that content sends by name.
public class AssetSoundTrigger : MonoBehaviour
{
    public AudioPlayer player;
    public AudioAsset asset;

    public void PlaySound()
    {
        player.Play(asset);
    }
}
