using System.Collections;
using OvanaEngine;

// The one owner of an AudioSource that every game sound goes through: it
// plays AudioAssets with a volume factor of its own, fades on real time (so
// fades go on while the game is slowed or stopped), and can destroy its
// object once its clip has played out.
//
// Sections: fields; the source and volume; playing; fading and finishing;
// one-shot players at a point; the listener.
public class AudioPlayer : MonoBehaviour
{
    // A fade's target volume factor and its length in real seconds.
    public struct FadeInfo
    {
        public float targetVolume;
        public float duration;

        public FadeInfo(float targetVolume, float duration)
        {
            this.targetVolume = targetVolume;
            this.duration = duration;
        }
    }

    // ---- Fields -------------------------------------------------------------------------------------
    // The asset played last; its volume is the base of the factor.
    public AudioAsset currentAsset;
    // The player's own factor on the asset's volume.
    public float volume = 1f;
    AudioSource source;
    Transform cachedTransform;
    static Transform listenerTransform;

    // The audio kit's delays count samples at this rate, whatever the output's.
    internal const int DelaySampleRate = 44100;

    // ---- The source and volume ------------------------------------------------------------------------
    // The source of this object, added when it has none.
    public AudioSource Source
    {
        get
        {
            if (source == null)
            {
                source = audio;
                if (source == null)
                    source = gameObject.AddComponent<AudioSource>();
            }
            return source;
        }
    }

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    public float Volume
    {
        get { return volume; }
        set
        {
            volume = value;
            if (currentAsset != null)
                Source.volume = currentAsset.volume * value;
        }
    }

    public void ApplyVolumeFactor(float factor)
    {
        Source.volume = factor * volume * currentAsset.volume;
    }

    public bool IsPlaying()
    {
        return Source.isPlaying;
    }

    public void Pause()
    {
        Source.Pause();
    }

    public void Stop()
    {
        Source.Stop();
    }

    // ---- Playing --------------------------------------------------------------------------------------
    public void Play(AudioAsset asset)
    {
        Play(asset, volume, 1f, 0f);
    }

    public void Play(AudioAsset asset, float volumeFactor)
    {
        Play(asset, volumeFactor, 1f, 0f);
    }

    public void Play(AudioAsset asset, float volumeFactor, float pitch)
    {
        Play(asset, volumeFactor, pitch, 0f);
    }

    // A missing asset fails at its first read, as every scene reference does.
    public void Play(AudioAsset asset, float volumeFactor, float pitch, float delay)
    {
        AudioClip clip = asset.clip;
        currentAsset = asset;
        volume = volumeFactor;
        AudioSource target = Source;
        target.clip = clip;
        target.volume = asset.volume * volumeFactor;
        target.pitch = asset.pitch * pitch;
        target.dopplerLevel = asset.dopplerLevel;
        target.spread = asset.spread;
        target.minDistance = asset.minDistance;
        target.maxDistance = asset.maxDistance;
        // A source with a curve of its own keeps it.
        if (target.rolloffMode != AudioRolloffMode.Custom)
            target.rolloffMode = (AudioRolloffMode)asset.rolloffMode;
        target.Play(DelaySamples(clip == null ? 1 : clip.channels, delay));
    }

    // The delay in the kit's samples: (44100 ÷ channels, whole) × channels ×
    // seconds, truncated. A clip reporting fewer than one channel counts as
    // one (the quotient would divide by zero); a negative or non-numeric
    // delay is no delay, and one past the count's range the latest there is,
    // where the unsigned conversion would give an arbitrary count.
    internal static ulong DelaySamples(int channels, float delay)
    {
        if (channels < 1)
            channels = 1;
        double samples = (double)(DelaySampleRate / channels) * channels * delay;
        if (!(samples > 0.0))
            return 0;
        if (samples >= 18446744073709551615.0)
            return ulong.MaxValue;
        return (ulong)samples;
    }

    // ---- Fading and finishing ---------------------------------------------------------------------------
    // Fades the volume factor to the target over real seconds; a running fade stops first.
    public Coroutine Fade(float target, float duration)
    {
        StopCoroutine(GameConstants.Coroutines.Fade);
        return StartCoroutine(GameConstants.Coroutines.Fade, new FadeInfo(target, duration));
    }

    internal IEnumerator FadeRoutine(FadeInfo fade)
    {
        float start = volume;
        Timer timer = new Timer(fade.duration, true);
        while (timer)
        {
            Volume = Mathf.Lerp(start, fade.targetVolume, timer.Progress);
            yield return null;
        }
        Volume = fade.targetVolume;
    }

    // Destroys the object once the source no longer plays the current asset's clip.
    public void DestroyWhenFinished()
    {
        StartCoroutine(GameConstants.Coroutines.DestroyWhenFinished);
    }

    internal IEnumerator DestroyWhenFinishedRoutine()
    {
        AudioSource playing = Source;
        while (playing.isPlaying && playing.clip == currentAsset.clip)
            yield return null;
        Object.Destroy(gameObject);
    }

    // ---- One-shot players at a point ---------------------------------------------------------------------
    public static AudioPlayer PlayAtPoint(AudioAsset asset)
    {
        return PlayAtPoint(asset, Vector3.zero, 1f);
    }

    public static AudioPlayer PlayAtPoint(AudioAsset asset, Vector3 position)
    {
        return PlayAtPoint(asset, position, 1f);
    }

    // A new object at the position that plays the asset once and then goes.
    public static AudioPlayer PlayAtPoint(AudioAsset asset, Vector3 position, float volumeFactor)
    {
        GameObject holder = new GameObject(GameConstants.Objects.OneShotSound);
        holder.transform.position = position;
        AudioPlayer player = holder.AddComponent<AudioPlayer>();
        player.Play(asset, volumeFactor);
        player.DestroyWhenFinished();
        return player;
    }

    // ---- The listener -------------------------------------------------------------------------------------
    // The transform of the object the listener is on (the main camera's tag), found once for the process.
    public static Transform ListenerTransform
    {
        get
        {
            if (listenerTransform == null)
            {
                GameObject listener = GameObject.FindWithTag(GameConstants.Tags.Camera);
                if (listener != null)
                    listenerTransform = listener.transform;
            }
            return listenerTransform;
        }
    }
}
