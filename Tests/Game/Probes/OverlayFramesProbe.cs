using System.Collections.Generic;
using OvanaEngine;

// Arranges the character's state overlay in three stages for the captured
// frames, the states held still in time mode: A at normalised time 2.25,
// B at 0.5 on layer 1, C at 0.75, D at 0.9. Stage 1 (from frame 2): group 0
// of B, C, A in orange, group 1 of D in cyan. Stage 2 (frame 25): Rebuild,
// one group of every state. Stage 3 (frame 40): a second group of B added.
// Each stage logs the colours and the rows its frames show (the rows of a
// pass sorted are drawn from the next pass on).
public class OverlayFramesProbe : MonoBehaviour
{
    public static readonly Color Orange = new Color(1f, 0.5f, 0f, 1f);
    public static readonly Color Cyan = new Color(0f, 0.8f, 1f, 1f);
    AnimationStateOverlay overlay;
    Animation states;
    int frame;

    void Start()
    {
        GameObject character = GameObject.Find("Overlay Character");
        states = character.animation;
        overlay = character.GetComponent<AnimationStateOverlay>();
        float[] times = { 2.25f, 0.5f, 0.75f, 0.9f };
        string[] names = { "OverlayA", "OverlayB", "OverlayC", "OverlayD" };
        for (int i = 0; i < names.Length; ++i)
        {
            states[names[i]].speed = 0f;
            states[names[i]].normalizedTime = times[i];
        }
        states["OverlayB"].layer = 1;
        overlay.barMode = 1;
        overlay.groups.Add(Group("OverlayB", "OverlayC", "OverlayA"));
        overlay.groups.Add(Group("OverlayD"));
        overlay.colours.Add(Orange);
        overlay.colours.Add(Cyan);
        Probe.Log("screen", OvanaEngine.Screen.width + " x " + OvanaEngine.Screen.height);
    }

    static AnimationStateGroup Group(params string[] names)
    {
        AnimationStateGroup group = new AnimationStateGroup();
        group.names.AddRange(names);
        return group;
    }

    void Update()
    {
        ++frame;
        if (frame == 20)
            Stage("stage 1");
        if (frame == 25)
            overlay.Rebuild();
        if (frame == 35)
            Stage("stage 2");
        if (frame == 40)
            overlay.groups.Add(Group("OverlayB"));
        if (frame == 45)
            Stage("stage 3");
    }

    // The rows as name:group, and the colours: their count, whether the first is still orange.
    void Stage(string name)
    {
        List<string> rows = new List<string>();
        for (int g = 0; g < overlay.groups.Count; ++g)
            foreach (string state in overlay.groups[g].names)
                rows.Add(state + ":" + g);
        Probe.Log(name + " rows", string.Join(" ", rows.ToArray()));
        Probe.Log(name + " colours", overlay.colours.Count + " first orange " + overlay.colours[0].Equals(Orange) +
                  (overlay.colours.Count > 1 ? " second " + Rgb(overlay.colours[1]) : ""));
        Probe.Log(name + " frame", Time.frameCount);
    }

    static string Rgb(Color c)
    {
        return Mathf.RoundToInt(c.r * 255f) + " " + Mathf.RoundToInt(c.g * 255f) + " " + Mathf.RoundToInt(c.b * 255f);
    }
}
