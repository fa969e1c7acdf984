using System.Collections;
using OvanaEngine;

// Two rage auras at 0.02 s a frame: one in the scene, started before the
// giant is spawned (it hears of the spawn), and the spawned giant's own,
// started after (it finds the spawner's last spawned giant). The probe sets
// the relay's rage flag itself: a fade in and out, then a rage that ends
// during the fade in. What a frame shows is read in LateUpdate.
public class RageAuraProbe : MonoBehaviour
{
    PrefabSpawner spawner;
    RageAura waiting;
    RageAura carried;
    EventRelay relay;
    RenderWatch firstWatch;
    RenderWatch secondWatch;
    // The waiting aura's fade in of the short rage: the frame it ended and the frame the fade out began.
    bool watchingShortRage;
    int fadeInEnded = -1;
    int fadeOutBegan = -1;
    float highestAlpha;

    void Awake()
    {
        spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        waiting = GameObject.Find("Waiting Aura").GetComponent<RageAura>();
    }

    static float Alpha(Renderer r)
    {
        return r.material.GetColor(GameConstants.Properties.AuraColor).a;
    }

    static string Alphas(RageAura aura)
    {
        return Rounding.Of(Alpha(aura.auraRenderer)) + " " + Rounding.Of(Alpha(aura.firstRenderer)) + " " +
               Rounding.Of(Alpha(aura.secondRenderer));
    }

    IEnumerator Start()
    {
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("waiting aura before the spawn: relay, alphas (aura, first, second)",
                  (waiting.relay == null ? "none" : "set") + ", " + Alphas(waiting));
        Probe.Log("waiting aura's normal look alphas taken at start", waiting.firstAlpha + " " + waiting.secondAlpha);
        spawner.Spawn();
        GameObject giant = spawner.Instance;
        relay = giant.GetComponent<EventRelay>();
        carried = giant.GetComponentInChildren<RageAura>();
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("the waiting aura heard of the spawn", waiting.relay == relay);
        Probe.Log("the spawned giant's aura found it through the spawner", carried.relay == relay);
        firstWatch = waiting.firstRenderer.gameObject.AddComponent<RenderWatch>();
        secondWatch = waiting.secondRenderer.gameObject.AddComponent<RenderWatch>();
        RenderWatch hairWatch = carried.firstRenderer.gameObject.AddComponent<RenderWatch>();
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("before rage: the normal looks drawn", firstWatch.DrawnLastFrame && secondWatch.DrawnLastFrame && hairWatch.DrawnLastFrame);
        Probe.Log("before rage: the normal renderers enabled",
                  waiting.firstRenderer.enabled + " " + waiting.secondRenderer.enabled);

        // ---- Fade in and out ----
        relay.RageActive = true;
        int from = Time.frameCount;
        yield return null;
        while (waiting.fading)
        {
            highestAlpha = Mathf.Max(highestAlpha, Alpha(waiting.auraRenderer));
            yield return null;
        }
        Probe.Log("fade in: seconds", Rounding.Of((Time.frameCount - from) * 0.02f));
        Probe.Log("after the fade in: alphas (aura, first, second), the highest aura alpha",
                  Alphas(waiting) + ", " + Rounding.Of(Mathf.Max(highestAlpha, Alpha(waiting.auraRenderer))));
        Probe.Log("after the fade in: the carried aura's alphas", Alphas(carried));
        Probe.Log("the fade in's end in frame", Time.frameCount);
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("after the fade in: a normal look drawn, the aura clip plays",
                  (firstWatch.DrawnLastFrame || secondWatch.DrawnLastFrame) + ", " +
                  waiting.auraAnimation.IsPlaying(GameConstants.Clips.RageAura));
        Probe.Log("after the fade in: the giant's hair drawn, its aura clip plays",
                  hairWatch.DrawnLastFrame + ", " + carried.auraAnimation.IsPlaying(GameConstants.Clips.RageAura));
        Probe.Log("after the fade in: the normal renderers enabled",
                  waiting.firstRenderer.enabled + " " + waiting.secondRenderer.enabled);
        relay.RageActive = false;
        from = Time.frameCount;
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("fading out: the normal looks drawn, the aura clip's weight",
                  (firstWatch.DrawnLastFrame && secondWatch.DrawnLastFrame && hairWatch.DrawnLastFrame) + ", " +
                  Rounding.Of(waiting.auraAnimation[GameConstants.Clips.RageAura].weight));
        while (waiting.fading)
            yield return null;
        Probe.Log("fade out: seconds", Rounding.Of((Time.frameCount - from) * 0.02f));
        Probe.Log("after the fade out: alphas (aura, first, second), active", Alphas(waiting) + ", " + waiting.active);

        // ---- A rage that ends during the fade in ----
        yield return StartCoroutine(ProbeWaits.Frames(5));
        relay.RageActive = true;
        watchingShortRage = true;
        yield return StartCoroutine(ProbeWaits.Frames(10));
        relay.RageActive = false;
        while (fadeOutBegan < 0)
            yield return null;
        Probe.Log("a rage ended 0.2 s into the fade in: the fade out begins frames after the fade in's end",
                  fadeOutBegan - fadeInEnded);
        while (waiting.fading)
            yield return null;
        Probe.Log("after the short rage: alphas (aura, first, second), active", Alphas(waiting) + ", " + waiting.active);
        Probe.Log("cases done in frame", Time.frameCount);
    }

    void LateUpdate()
    {
        if (!watchingShortRage || fadeOutBegan >= 0)
            return;
        if (fadeInEnded < 0 && waiting.active && !waiting.fading)
        {
            fadeInEnded = Time.frameCount;
            Probe.Log("the short rage's fade in ended at aura alpha", Rounding.Of(Alpha(waiting.auraRenderer)));
        }
        else if (fadeInEnded >= 0 && !waiting.active && waiting.fading)
        {
            fadeOutBegan = Time.frameCount;
        }
    }
}
