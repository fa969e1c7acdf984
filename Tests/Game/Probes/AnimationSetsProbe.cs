using System.Collections.Generic;
using OvanaEngine;

// A character's animation sets, its speed controller and a cart's speed
// animator, frame by frame at a fixed frame time; and the state overlay
// added to the character.
public class AnimationSetsProbe : MonoBehaviour
{
    int frame;
    CharacterAnimationSets sets;
    AnimationSpeedController speed;
    SpeedAnimator cart;
    AnimationStateOverlay overlay;
    float secondFadeStart;
    float globalAtSecondFade;
    readonly List<int> crossFadeFrames = new List<int>();

    void Start()
    {
        GameObject character = GameObject.Find("Sets Character");
        sets = character.GetComponent<CharacterAnimationSets>();
        speed = character.GetComponent<AnimationSpeedController>();
        cart = GameObject.Find("Speed Cart").GetComponent<SpeedAnimator>();
    }

    static string Error(System.Func<string> run)
    {
        try { return run(); }
        catch (System.Exception e) { return e.GetType().Name + ": " + e.Message; }
    }

    void Update()
    {
        ++frame;
        if (frame == 2)
        {
            Sets();
            Probe.Log("global multiplier authored 5, next frame", speed.globalMultiplier);
            Probe.Log("SetsC speed at global 3", sets.Animation["SetsC"].speed);
            sets.mode = CharacterAnimationSets.AnimationMode.Armed;
            sets.CrossFade("armed");
        }
        if (frame == 3)
        {
            speed.globalMultiplier = 1.5f;
            speed.items[0].multiplier = 2f;
        }
        if (frame == 5)
            Probe.Log("SetsC speed at base 1, multiplier 2, global 1.5", sets.Animation["SetsC"].speed);
        if (frame == 7)
            Probe.Log("armed weight 0.1 s into its fade", sets.Animation["SetsB"].weight);
        if (frame == 14)
            Probe.Log("armed weight 0.24 s into its fade", sets.Animation["SetsB"].weight);
        if (frame == 6)
            speed.FadeGlobal(2f, 5f);
        if (frame == 16)
        {
            globalAtSecondFade = speed.globalMultiplier;
            Probe.Log("global rising in the first fade", globalAtSecondFade > 1.5f);
            speed.FadeGlobal(0f, 1f);
            secondFadeStart = Time.time;
        }
        if (frame == 30)
            Probe.Log("global falling in the second fade", speed.globalMultiplier < globalAtSecondFade);
        if (frame > 16 && secondFadeStart > 0f && Time.time - secondFadeStart >= 1.05f)
        {
            Probe.Log("global 1 s after FadeGlobal (0, 1)", speed.globalMultiplier.ToString("R"));
            secondFadeStart = -1f;
        }
        Cart();
        if (frame == 40)
            Overlay();
    }

    void Sets()
    {
        List<string> modes = new List<string>();
        foreach (CharacterAnimationSets.AnimationMode mode in new[] {
                     CharacterAnimationSets.AnimationMode.Normal, CharacterAnimationSets.AnimationMode.Armed,
                     CharacterAnimationSets.AnimationMode.Carrying })
        {
            sets.mode = mode;
            modes.Add(sets.ResolveClip("act"));
        }
        Probe.Log("act in modes 0 1 2", string.Join(" ", modes.ToArray()));
        sets.mode = CharacterAnimationSets.AnimationMode.Normal;
        Probe.Log("an action no set carries", sets.ResolveClip("NoSuchAction"));
        Probe.Log("armed in mode 0", sets.ResolveClip("armed"));
        Probe.Log("indexer of act", sets["act"].name);
        sets.strict = true;
        Probe.Log("strict, no set", Error(() => sets.ResolveClip("NoSuchAction")));
        Probe.Log("strict, no clip for the mode", Error(() => sets.ResolveClip("armed")));
        sets.strict = false;

        object first = new object(), second = new object(), late = new object();
        Probe.Log("first key before any change", sets.ModeChangedSince(first));
        Probe.Log("second key before any change", sets.ModeChangedSince(second));
        sets.mode = CharacterAnimationSets.AnimationMode.Carrying;
        Probe.Log("first key after a change", sets.ModeChangedSince(first) + " " + sets.ModeChangedSince(first));
        Probe.Log("second key after a change", sets.ModeChangedSince(second) + " " + sets.ModeChangedSince(second));
        sets.mode = CharacterAnimationSets.AnimationMode.Normal;
        Probe.Log("a new key in mode 0", sets.ModeChangedSince(late));
        int states = 0;
        System.Collections.IEnumerator all = sets.GetEnumerator();
        while (all.MoveNext())
            ++states;
        Probe.Log("states enumerated", states);
    }

    // From frame 5 the probe keeps the cart's sentinel clip at weight 1; a
    // cross-fade of a band's clip (same layer) fades it out, which shows
    // after that frame's animation step. The frames of those cross-fades are
    // logged at frame 60.
    void LateUpdate()
    {
        if (frame < 5)
            return;
        if (frame > 5 && cart.anim["CartSentinel"].weight < 0.999f)
            crossFadeFrames.Add(frame);
        cart.anim.Blend("CartSentinel", 1f, 0f);
        if (frame == 60)
            Probe.Log("cart cross-fades in frames", string.Join(" ", crossFadeFrames.ConvertAll(f => f.ToString()).ToArray()));
    }

    void Cart()
    {
        if (frame == 4)
        {
            Probe.Log("cart at rest band", cart.SpeedBand + " " + cart.playingBand);
            Probe.Log("cart watches its own transform", cart.target == cart.transform);
            Probe.Log("bands of 0.0999, 0.1, 1.9999, 2, NaN",
                      cart.ClassifySpeed(new Vector3(0f, 0f, 0.0999f)) + " " + cart.ClassifySpeed(new Vector3(0f, 0f, 0.1f)) + " " +
                      cart.ClassifySpeed(new Vector3(0f, 0.1f * 19.999f, 0f)) + " " + cart.ClassifySpeed(new Vector3(2f, 0f, 0f)) + " " +
                      cart.ClassifySpeed(new Vector3(float.NaN, 0f, 0f)));
        }
        // 1 unit a second from frame 10, 3 from frame 26 with a hold of 3.
        if (frame >= 10)
            cart.transform.position += new Vector3(frame >= 26 ? 0.06f : 0.02f, 0f, 0f);
        if (frame == 19)
            Probe.Log("cart at 1 u/s band", cart.SpeedBand + " " + cart.playingBand);
        if (frame == 20)
            cart.enabled = false;
        if (frame == 22)
            Probe.Log("cart disabled playing band", cart.playingBand);
        if (frame == 23)
            cart.enabled = true;
        if (frame == 25)
            Probe.Log("cart re-enabled playing band", cart.playingBand);
        if (frame == 26)
            cart.HoldFrames = 3;
        if (frame >= 27 && frame <= 31)
            Probe.Log("cart band in frame " + frame, cart.SpeedBand);
    }

    void Overlay()
    {
        overlay = sets.gameObject.AddComponent<AnimationStateOverlay>();
        overlay.barMode = 1;
        AnimationState a = sets.Animation["SetsA"];
        a.normalizedTime = 2.25f;
        Probe.Log("fill at normalised time 2.25", overlay.BarFill(a));
        sets.Animation["SetsB"].layer = 1;
        AnimationStateGroup group = new AnimationStateGroup();
        group.names.AddRange(new[] { "SetsB", "Gone", "SetsC", "SetsA" });
        overlay.groups.Add(group);
        overlay.SortGroups(overlay.groups);
        Probe.Log("sorted names", string.Join(" ", group.names.ToArray()));
        overlay.groups.Add(new AnimationStateGroup());
        overlay.groups.Add(new AnimationStateGroup());
        overlay.EnsureColours();
        Color kept = overlay.colours[0];
        overlay.Rebuild();
        overlay.EnsureColours();
        Probe.Log("colours after Rebuild", overlay.colours.Count + " " + overlay.colours[0].Equals(kept));
        List<string> order = new List<string>();
        foreach (AnimationState state in sets.Animation)
            order.Add(state.name);
        Probe.Log("rebuilt names in the animation's order",
                  string.Join(" ", overlay.groups[0].names.ToArray()) == string.Join(" ", order.ToArray()) && order.Count == 3);
        overlay.groups.Add(group);
        overlay.EnsureColours();
        Probe.Log("colours after adding a group", overlay.colours.Count + " " + overlay.colours[0].Equals(kept));
    }
}
