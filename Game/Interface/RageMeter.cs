using System.Collections;
using OvanaEngine;

// The HUD's rage meter, following the giant's relay: invisible at first, it
// fades in over 0.3 s when rage is gained, stays 2 s and fades out again (a
// further gain starts this over from the alpha reached); when the meter
// fills it fades in and stays, its glow pulsing, until rage mode ends and it
// fades out. The fill follows the relay's fraction at no more than 0.5 a
// second. It draws whatever the HUD switch says.
//
// Sections: fields; start; events; showing; per frame; drawing.
public class RageMeter : MonoBehaviour
{
    // ---- Fields -------------------------------------------------------------------------------------
    public Texture2D frameTexture;
    public Texture2D barTexture;
    public Texture2D glowTexture;
    // Drawn by a renderer beside the meter (the shared asset itself): it
    // takes the meter's alpha and a texture scrolling down.
    public Material effectMaterial;
    public Material fillMaterial;
    public PrefabSpawner spawner;
    // From the spawned giant.
    public EventRelay relay;
    public float fill;
    public float alpha;
    // The glow's extra opacity factor.
    public float pulse;

    public const float FadeSeconds = 0.3f;
    public const float GainShowSeconds = 2f;
    // Fill per scaled second: a full sweep takes at least 2 s.
    public const float FillSpeed = 0.5f;
    // The effect texture's offset, per scaled second, in y.
    public const float ScrollSpeed = 2f;
    // Game time times this ping-pongs 0..1: up and down once every 0.4 s.
    public const float PulseRate = 5f;

    // ---- Start --------------------------------------------------------------------------------------
    void Start()
    {
        SetAlpha(0f);
        spawner.Spawned += OnSpawned;
    }

    // ---- Events -------------------------------------------------------------------------------------
    public void OnSpawned(GameObject spawned)
    {
        relay = spawned.GetComponent<EventRelay>();
        relay.EventA += OnRageGained;
        relay.EventB += OnRageFull;
        relay.EventC += OnRageEnded;
    }

    public void OnRageGained()
    {
        pulse = 0f;
        ShowFor(GainShowSeconds);
    }

    public void OnRageFull()
    {
        pulse = 0f;
        ShowFor(float.MaxValue);
        StartCoroutine(PulseRoutine());
    }

    public void OnRageEnded()
    {
        StopAllCoroutines();
        pulse = 0f;
        Hide();
    }

    // ---- Showing ------------------------------------------------------------------------------------
    public void ShowFor(float seconds)
    {
        StopAllCoroutines();
        StartCoroutine(ShowForRoutine(seconds));
    }

    public void Hide()
    {
        FadeTo(0f, FadeSeconds);
    }

    public Coroutine FadeTo(float target, float seconds)
    {
        return StartCoroutine(FadeRoutine(target, seconds));
    }

    public void SetAlpha(float a)
    {
        alpha = a;
        Color tint = new Color(1f, 1f, 1f, a);
        fillMaterial.color = tint;
        effectMaterial.color = tint;
    }

    IEnumerator ShowForRoutine(float seconds)
    {
        yield return FadeTo(1f, FadeSeconds);
        yield return new WaitForSeconds(seconds);
        yield return FadeTo(0f, FadeSeconds);
    }

    IEnumerator FadeRoutine(float target, float seconds)
    {
        float from = alpha;
        Timer timer = new Timer(seconds);
        while (timer)
        {
            SetAlpha(Mathf.Lerp(from, target, timer.Progress));
            yield return null;
        }
        SetAlpha(target);
    }

    IEnumerator PulseRoutine()
    {
        while (true)
        {
            pulse = Mathf.PingPong(GameClock.GameTime() * PulseRate, 1f);
            yield return null;
        }
    }

    // ---- Per frame ----------------------------------------------------------------------------------
    void Update()
    {
        float step = Time.deltaTime;
        effectMaterial.mainTextureOffset = effectMaterial.mainTextureOffset - new Vector2(0f, ScrollSpeed * step);
        if (relay == null)
            return;
        fill = Mathf.MoveTowards(fill, relay.RageFraction, FillSpeed * step);
        fillMaterial.SetFloat(GameConstants.Properties.Fill, 1f - fill);
    }

    // ---- Drawing ------------------------------------------------------------------------------------
    void OnGUI()
    {
        Rect fillRect = InterfaceManager.get_LayoutRect(GameConstants.Elements.RageFill);
        Rect barRect = InterfaceManager.get_LayoutRect(GameConstants.Elements.RageBar);
        GameGui.drawMaterialTexture(fillRect, TextureUtil.WhiteTexture, fillMaterial);
        Color tint = GUI.color;
        GUI.color = new Color(1f, 1f, 1f, alpha * pulse);
        GameGui.drawTexture(barRect, glowTexture);
        GUI.color = new Color(1f, 1f, 1f, alpha);
        GameGui.drawTexture(barRect, barTexture);
        GameGui.drawTexture(fillRect, frameTexture);
        GUI.color = tint;
    }
}
