using System.Collections;
using OvanaEngine;

// The screen fader's timings in the player, frames of 0.02 s on both
// clocks: black then a fade in within one frame; a fade out of 2 s cut
// after 1 s by a fade in of 1 s, at time scale 1 and again at 0; a fade to
// half in no time; the clear fader disabled and drawing nothing; one fader
// object before and after a level load, over which a fade begun before it
// carries on. Rows "fade <name> <seconds since its start>=<alpha>" go to the
// test, which checks the curves. The probe keeps its object across the load.
// The load is of this scene anew, whose fresh probe steps aside: the
// playable level's flow covers the screen at its start on purpose.
public class FaderProbe : MonoBehaviour
{
    static FaderProbe running;
    int overlayDraws;

    void Awake()
    {
        if (running != null)
            Object.Destroy(gameObject);
    }

    static int Faders()
    {
        return Object.FindObjectsOfType(typeof(ScreenFader)).Length;
    }

    static float Now()
    {
        return Time.realtimeSinceStartup;
    }

    static void Row(string name, float start)
    {
        Probe.Log("fade " + name + " " + Rounding.Of(Now() - start), Rounding.Of(ScreenFader.Instance.alpha));
    }

    IEnumerator Start()
    {
        if (running != null)
            yield break;
        running = this;
        Object.DontDestroyOnLoad(gameObject);
        GameGui.drawTexture = (r, texture) =>
        {
            ++overlayDraws;
            GUI.DrawTexture(r, texture);
        };
        Probe.Log("faders before the first call", Faders());

        // ---- Black, then faded in within the same frame ----
        ScreenFader.SetBlack();
        Probe.Log("after SetBlack alpha and enabled", ScreenFader.Instance.alpha + " " + ScreenFader.Instance.enabled);
        float start = Now();
        ScreenFader.FadeIn();
        Row("in", start);
        while (ScreenFader.Instance.alpha > 0f)
        {
            yield return null;
            Row("in", start);
        }
        Probe.Log("faded in, enabled", ScreenFader.Instance.enabled);

        // ---- A fade out of 2 s cut after 1 s by a fade in of 1 s, at time scale 1 and 0 ----
        foreach (float scale in new[] { 1f, 0f })
        {
            Time.timeScale = scale;
            string name = "cut" + scale;
            start = Now();
            ScreenFader.FadeOut(2f);
            while (Now() - start < 1f - 1e-4f)
            {
                yield return null;
                Row(name, start);
            }
            ScreenFader.FadeIn(1f);
            Row(name + "-in", start);
            float cut = Now();
            while (ScreenFader.Instance.alpha > 0f)
            {
                yield return null;
                Row(name + "-in", start);
            }
            Probe.Log(name + " reached 0 after the cut", Rounding.Of(Now() - cut));
            Time.timeScale = 1f;
        }

        // ---- Half black in no time; then clear ----
        ScreenFader.Fade(0.5f, 0f);
        Probe.Log("after Fade(0.5, 0) alpha and enabled",
                  Rounding.Of(ScreenFader.Instance.alpha) + " " + ScreenFader.Instance.enabled);
        overlayDraws = 0;
        yield return null;
        yield return null;
        Probe.Log("half black draws the overlay", overlayDraws > 0);
        ScreenFader.SetClear();
        Probe.Log("after SetClear alpha and enabled", ScreenFader.Instance.alpha + " " + ScreenFader.Instance.enabled);
        overlayDraws = 0;
        for (int i = 0; i < 5; ++i)
            yield return null;
        Probe.Log("overlay draws in 5 frames after SetClear", overlayDraws);

        // ---- One fader; a fade carried over a level load ----
        Probe.Log("faders after the calls", Faders());
        int before = ScreenFader.Instance.GetInstanceID();
        start = Now();
        ScreenFader.FadeOut(0.5f);
        Application.LoadLevel(0);
        while (ScreenFader.Instance.alpha < 1f)
        {
            yield return null;
            Probe.Log("fade over the load " + Rounding.Of(Now() - start),
                      Rounding.Of(ScreenFader.Instance.alpha) + " level " + Application.loadedLevel);
        }
        Probe.Log("faders after the load", Faders());
        Probe.Log("the fader after the load is the one before", ScreenFader.Instance.GetInstanceID() == before);
        Probe.Log("the fader's object", ScreenFader.Instance.gameObject.name);
        GameGui.Restore();
        Probe.Log("done", true);
    }
}
