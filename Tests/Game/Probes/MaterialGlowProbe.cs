using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The glow of a cube at π/100 s a frame, so that 40 frames make one period
// of 2π/5 s: its strength and tint alpha over three periods, the three
// effects called half-way without changing it, and its end.
public class MaterialGlowProbe : MonoBehaviour
{
    const int Period = 40;
    const int Periods = 3;

    MaterialFlash flash;
    Renderer body;
    int glowFrom = -1;
    readonly List<float> strengths = new List<float>();
    readonly List<float> alphas = new List<float>();

    void Awake()
    {
        flash = GameObject.Find("Flash Body").GetComponent<MaterialFlash>();
        body = flash.flashRenderer;
    }

    IEnumerator Start()
    {
        yield return null;
        yield return null;
        flash.StartGlow();
        glowFrom = Time.frameCount;
        Material glowing = body.sharedMaterial;
        while (Time.frameCount < glowFrom + Period + Period / 4)
            yield return null;
        flash.Flash();
        flash.FlashGain();
        flash.StartGlow();
        Probe.Log("Flash FlashGain StartGlow while glowing keep the glow material", body.sharedMaterial == glowing);
        while (strengths.Count <= Periods * Period)
            yield return null;
        flash.StopGlow();
        Report();
        Probe.Log("cases done in frame", Time.frameCount);
    }

    void LateUpdate()
    {
        if (glowFrom < 0 || strengths.Count > Periods * Period)
            return;
        Material shown = body.sharedMaterial;
        strengths.Add(shown.GetFloat(GameConstants.Properties.FlashStrength));
        alphas.Add(shown.GetColor(GameConstants.Properties.FlashColor).a);
    }

    void Report()
    {
        bool repeats = true;
        for (int n = 0; n + Period < strengths.Count; ++n)
            repeats = repeats && Mathf.Abs(strengths[n] - strengths[n + Period]) < 1e-3f &&
                      Mathf.Abs(alphas[n] - alphas[n + Period]) < 1e-3f;
        Probe.Log("glow values 40 frames (1.2566 s) apart agree over three periods", repeats);
        // The frames of each period resting at exactly 8 and 0.3, as ranges.
        for (int p = 0; p < Periods; ++p)
        {
            List<string> ranges = new List<string>();
            int from = -1;
            for (int k = 1; k <= Period; ++k)
            {
                int n = p * Period + k;
                bool rest = k < Period && strengths[n] == MaterialFlash.RestStrength && alphas[n] == MaterialFlash.GlowRestAlpha;
                if (rest && from < 0)
                    from = k;
                if (!rest && from >= 0)
                {
                    ranges.Add(from + "-" + (k - 1));
                    from = -1;
                }
            }
            Probe.Log("period " + (p + 1) + ": frames resting at 8 and 0.3", string.Join(" ", ranges.ToArray()));
        }
        Probe.Log("a quarter period in: strength, alpha", Rounding.Of(strengths[Period / 4]) + ", " + Rounding.Of(alphas[Period / 4]));
        Probe.Log("the glow's first frame: strength, alpha", Rounding.Of(strengths[0]) + ", " + Rounding.Of(alphas[0]));
    }
}
