using System.Collections;
using OvanaEngine;

// Plays one sound drawn from a list, then waits a random pause of game
// time, for as long as its object lives and is active (a creaking barn,
// distant thunder), and can shake the camera with each sound. The first
// sound plays in the frame the loop starts; a pause of 0 plays again the
// next frame; while game time stands still the loop waits after its
// current sound. An empty list fails the first draw with the index error,
// a missing player or (shaking) a missing camera shake with the
// null-reference error, and the loop ends there.
public class AmbientSoundLoop : MonoBehaviour
{
    // The shake that comes with a sound: strength, square-wave periods, real seconds.
    const float ShakeStrength = 0.6f;
    const int ShakeCount = 6;
    const float ShakeDuration = 0.3f;

    public AudioAsset[] sounds;
    public AudioPlayer player;
    public ShakeEffect shake;
    public float minDelay;
    public float maxDelay;
    public bool shakeOnSound;

    void Awake()
    {
        shake = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<ShakeEffect>();
    }

    void Start()
    {
        StartCoroutine(Loop());
    }

    internal IEnumerator Loop()
    {
        while (true)
        {
            player.Play(sounds[GameRandom.range(0, sounds.Length)]);
            if (shakeOnSound)
                shake.Shake(ShakeStrength, ShakeCount, ShakeDuration);
            yield return new WaitForSeconds(GameRandom.floatRange(minDelay, maxDelay));
        }
    }
}
