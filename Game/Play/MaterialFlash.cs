using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Visual feedback on the giant's body: its renderer's materials swapped for
// flash materials whose strength and tint alpha pulse — a short flash when
// the giant takes damage, a double flash when its rage meter gains, and a
// glow for as long as its rage lasts. When an effect ends the renderer gets
// its own materials back; while the glow is on, no other effect starts.
//
// Reading a renderer's materials makes per-renderer copies of them. An
// effect keeps the copies it made and destroys them when it restores the
// own materials or is cut off by the next effect, so flashes leave no
// material behind.
//
// Sections: fields; effects; routines; pulses; copies.
public class MaterialFlash : MonoBehaviour
{
    // ---- Fields -------------------------------------------------------------------------------------
    // Shown during the damage flash.
    public List<Material> flashMaterials = new List<Material>();
    // Shown during the gain flash and the glow.
    public List<Material> glowMaterials = new List<Material>();
    // The renderer's own materials, taken at start.
    public List<Material> baseMaterials = new List<Material>();
    public Renderer flashRenderer;
    public bool glowing;
    // The copies the running effect made of its materials; destroyed with it.
    readonly List<Material> madeCopies = new List<Material>();

    // Every pulse lasts this long, on the scaled clock.
    public const float PulseSeconds = 0.3f;
    // The strength at rest and at a pulse's height.
    public const float RestStrength = 8f;
    public const float PeakStrength = 1f;
    // The tint alphas each effect pulses between.
    public const float FlashAlpha = 0.7f;
    public const float GainAlpha = 1f;
    public const float GlowRestAlpha = 0.3f;
    public const float GlowPeakAlpha = 1f;
    // The glow's sine runs this many radians a second: one period in 2π ÷ 5 s.
    public const float GlowRate = 5f;
    const float Pi = (float)System.Math.PI;

    void Start()
    {
        Material[] own = flashRenderer.materials;
        for (int i = 0; i < own.Length; ++i)
            baseMaterials.Add(own[i]);
    }

    // The per-frame message does nothing: all the work is in the effects' coroutines.
    void Update()
    {
    }

    // ---- Effects ------------------------------------------------------------------------------------
    // A new effect cuts off a running one without restoring first: the new
    // routine sets its own materials at once.
    public void Flash()
    {
        if (glowing)
            return;
        CutOff();
        StartCoroutine(GameConstants.Coroutines.Flash);
    }

    public void FlashGain()
    {
        if (glowing)
            return;
        CutOff();
        StartCoroutine(GameConstants.Coroutines.FlashGain);
    }

    public void StartGlow()
    {
        if (glowing)
            return;
        CutOff();
        StartCoroutine(GameConstants.Coroutines.Glow);
    }

    // A flash still running ends here too: the restore destroys the copies it pulses.
    public void StopGlow()
    {
        StopCoroutine(GameConstants.Coroutines.Glow);
        StopCoroutine(GameConstants.Coroutines.FlashGain);
        StopCoroutine(GameConstants.Coroutines.Flash);
        glowing = false;
        RestoreBaseMaterials();
    }

    void CutOff()
    {
        StopCoroutine(GameConstants.Coroutines.FlashGain);
        StopCoroutine(GameConstants.Coroutines.Flash);
        DestroyMadeCopies();
    }

    // ---- Routines -----------------------------------------------------------------------------------
    // One pulse on the renderer's first material. Without flash materials
    // the renderer has none for the pulse's length: reading its material
    // would give it a default one.
    public IEnumerator FlashRoutine()
    {
        flashRenderer.materials = flashMaterials.ToArray();
        Material target = null;
        if (flashMaterials.Count > 0)
        {
            target = flashRenderer.material;
            KeepIfCopy(target, flashMaterials);
        }
        Timer pulse = new Timer(PulseSeconds);
        while (pulse)
        {
            if (target != null)
                ApplyPulse(target, Pulse(pulse.Progress), 0f, FlashAlpha);
            yield return null;
        }
        RestoreBaseMaterials();
    }

    // Two pulses on every material.
    public IEnumerator FlashGainRoutine()
    {
        Material[] targets = ShowCopiesOf(glowMaterials);
        for (int round = 0; round < 2; ++round)
        {
            Timer pulse = new Timer(PulseSeconds);
            while (pulse)
            {
                float s = Pulse(pulse.Progress);
                for (int i = 0; i < targets.Length; ++i)
                    ApplyPulse(targets[i], s, 0f, GainAlpha);
                yield return null;
            }
        }
        RestoreBaseMaterials();
    }

    // Until StopGlow stops it.
    public IEnumerator GlowRoutine()
    {
        glowing = true;
        Material[] targets = ShowCopiesOf(glowMaterials);
        float t0 = GameClock.GameTime();
        while (true)
        {
            float s = Mathf.Sin((GameClock.GameTime() - t0) * GlowRate);
            for (int i = 0; i < targets.Length; ++i)
                ApplyPulse(targets[i], s, GlowRestAlpha, GlowPeakAlpha);
            yield return null;
        }
    }

    // ---- Pulses -------------------------------------------------------------------------------------
    // 0 at the ends of a pulse, 1 at its middle.
    public static float Pulse(float progress)
    {
        return Mathf.Sin(progress * Pi);
    }

    // The interpolations clamp s to 0..1, so a negative s rests at the start values.
    public static float Strength(float s)
    {
        return Mathf.Lerp(RestStrength, PeakStrength, s);
    }

    // The tint's red, green and blue stay; only its alpha moves.
    public static Color Tint(Color current, float fromAlpha, float toAlpha, float s)
    {
        Color from = current;
        Color to = current;
        from.a = fromAlpha;
        to.a = toAlpha;
        return Color.Lerp(from, to, s);
    }

    static void ApplyPulse(Material material, float s, float fromAlpha, float toAlpha)
    {
        material.SetFloat(GameConstants.Properties.FlashStrength, Strength(s));
        Color current = material.GetColor(GameConstants.Properties.FlashColor);
        material.SetColor(GameConstants.Properties.FlashColor, Tint(current, fromAlpha, toAlpha, s));
    }

    // ---- Copies -------------------------------------------------------------------------------------
    // Shows the materials and answers the renderer's copies of them, read
    // once: they stay in the renderer's slots until the effect ends.
    Material[] ShowCopiesOf(List<Material> shown)
    {
        flashRenderer.materials = shown.ToArray();
        Material[] copies = flashRenderer.materials;
        for (int i = 0; i < copies.Length; ++i)
            KeepIfCopy(copies[i], shown);
        return copies;
    }

    // A material the renderer answers that is none of those it was given is a copy it made.
    void KeepIfCopy(Material material, List<Material> given)
    {
        if (material != null && !given.Contains(material))
            madeCopies.Add(material);
    }

    void RestoreBaseMaterials()
    {
        flashRenderer.materials = baseMaterials.ToArray();
        DestroyMadeCopies();
    }

    void DestroyMadeCopies()
    {
        for (int i = 0; i < madeCopies.Count; ++i)
            Destroy(madeCopies[i]);
        madeCopies.Clear();
    }
}
