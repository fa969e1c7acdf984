using System.Collections;
using OvanaEngine;

// A variant of a prop: a tenth of a second after it starts it plays its
// second sound and at once its third over it, and idles; its first sound
// and its trigger (action clip, second sound and a spawned prefab) are
// reached through its VariantChooser.
public class VariantActor : MonoBehaviour
{
    const float StartDelaySeconds = 0.1f;

    public GameObject spawnPrefab;
    public AudioAsset firstSound;
    public AudioAsset secondSound;
    public AudioAsset thirdSound;
    public AudioPlayer player;
    public Animation actorAnimation;
    public string idleClip;
    public string actionClip;

    // The third sound replaces the second on the same player at once.
    IEnumerator Start()
    {
        yield return new WaitForSeconds(StartDelaySeconds);
        player.Play(secondSound);
        player.Play(thirdSound);
        actorAnimation.Play(idleClip);
    }

    public void PlayFirstVariantSound()
    {
        player.Play(firstSound);
    }

    public void TriggerVariant()
    {
        actorAnimation.Blend(idleClip, 0f, 0f);
        actorAnimation.Play(actionClip);
        player.Play(secondSound);
        Transform own = transform;
        Object.Instantiate(spawnPrefab, own.position, own.rotation);
    }
}
