using System.Collections;
using OvanaEngine;

// Keeps an object's animation in step with how fast a transform moves: the
// speed falls into one of three bands (below slowSpeed, below fastSpeed, at
// or above it) and the band's clip is cross-faded whenever the band changes.
// A caller can hold the band for a number of steps.
public class SpeedAnimator : MonoBehaviour
{
    internal const int SlowBand = 1;
    internal const int MediumBand = 2;
    internal const int FastBand = 3;
    const int NoBand = 0;

    public Animation anim;
    public string mediumClip;
    public string fastClip;
    // Also the clip cross-faded at start.
    public string slowClip;
    public GameUtil tracker;
    Transform cachedTransform;
    // Empty: the object's own transform.
    public Transform target;
    public float slowSpeed = 0.1f;
    public float fastSpeed = 2f;
    public Vector3 velocity;
    public int speedBand = SlowBand;
    // The band whose clip was cross-faded last; NoBand until the first step.
    public int playingBand = NoBand;
    // Negative: held until set again.
    public int holdFrames;

    public int SpeedBand { get { return speedBand; } }

    public int HoldFrames { set { holdFrames = value; } }

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    void Start()
    {
        anim = GetComponent<Animation>();
        target = target != null ? target : CachedTransform;
        tracker = new GameUtil(target, true);
        anim.CrossFade(slowClip);
        StartCoroutine(GameConstants.Coroutines.WatchSpeed);
    }

    // On squares, so no root is taken; a NaN velocity is fast.
    public int ClassifySpeed(Vector3 v)
    {
        float s = v.sqrMagnitude;
        if (s < slowSpeed * slowSpeed)
            return SlowBand;
        if (s < fastSpeed * fastSpeed)
            return MediumBand;
        return FastBand;
    }

    public void SetBand(int band)
    {
        if (band == playingBand)
            return;
        string clip = ClipOfBand(band);
        if (clip != null)
            anim.CrossFade(clip);
        playingBand = band;
    }

    string ClipOfBand(int band)
    {
        switch (band)
        {
            case SlowBand: return slowClip;
            case MediumBand: return mediumClip;
            case FastBand: return fastClip;
            default: return null;
        }
    }

    // Never ends by itself; while the behaviour is disabled it forgets the
    // playing band, so that re-enabling cross-fades the band's clip again.
    public IEnumerator WatchSpeed()
    {
        while (true)
        {
            if (enabled)
            {
                velocity = tracker.GetVelocity();
                if (holdFrames == 0)
                {
                    int band = ClassifySpeed(velocity);
                    SetBand(band);
                    speedBand = band;
                }
                if (holdFrames > 0)
                    holdFrames--;
            }
            else
            {
                playingBand = NoBand;
            }
            yield return null;
        }
    }
}
