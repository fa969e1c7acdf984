using System.Collections;
using OvanaEngine;

// The giant's forward speed along its path, blended between three presets
// (stop, walk, run) over a time. It sits on the giant's object; the mover
// reads the speed each frame and takes its sideways speed limit from it.
// The speed starts unset (-1), so the first blend jumps to its target.
public class SpeedBlender : MonoBehaviour
{
    // The presets by mode: target speed and the moving flag a blend toward it sets.
    struct Preset
    {
        public readonly float speed;
        public readonly bool moving;

        public Preset(float speed, bool moving)
        {
            this.speed = speed;
            this.moving = moving;
        }
    }

    static readonly Preset[] Presets = { new Preset(0f, false), new Preset(8f, true), new Preset(12.5f, true) };

    public const float Unset = -1f;
    // The sideways speed limit's share of the forward speed.
    public const float SideSpeedShare = 0.64f;
    // The start: run, reached at once because the speed is still unset.
    const float StartSeconds = 3f;

    public float speed = Unset;
    // True once a blend toward walk or run has started, false once one toward stop has.
    public bool moving;

    public void BlendToMode0(float seconds) { BlendToMode(0, seconds); }

    public void BlendToMode1(float seconds) { BlendToMode(1, seconds); }

    public void BlendToMode2(float seconds) { BlendToMode(2, seconds); }

    // Any other mode changes nothing and leaves a running blend alone.
    public void BlendToMode(int mode, float seconds)
    {
        if (mode < 0 || mode >= Presets.Length)
            return;
        StartBlend(Presets[mode].speed, seconds);
        moving = Presets[mode].moving;
    }

    // A new blend replaces the running one and starts from the speed reached.
    public void StartBlend(float target, float seconds)
    {
        StopAllCoroutines();
        StartCoroutine(BlendRoutine(speed, target, seconds));
    }

    // Linear in the timer's progress, ending on the target exactly.
    internal IEnumerator BlendRoutine(float from, float target, float seconds)
    {
        if (from == Unset)
        {
            speed = target;
            yield break;
        }
        Timer timer = new Timer(seconds);
        while (timer)
        {
            speed = Mathf.Lerp(from, target, timer.Progress);
            yield return null;
        }
        speed = target;
    }

    public float Speed
    {
        get { return speed; }
        set { speed = value; }
    }

    public float SideSpeedLimit { get { return SideSpeedShare * speed; } }

    public bool Moving
    {
        get { return moving; }
        set { moving = value; }
    }

    void Start()
    {
        BlendToMode2(StartSeconds);
    }
}
