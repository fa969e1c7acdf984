using System;
using System.Collections;
using OvanaEngine;

// The parts of a gain flash's frame, for the flash benchmark: a renderer of
// 8 materials of a shader with the flash's two properties, its material
// flash with 8 glow materials, and the same pulse written by hand over 8
// copies of those materials, as the reference.
public class FlashBenchmarkHost : MonoBehaviour
{
    public const int MaterialCount = 8;

    const string FlashShader =
        "Shader \"Benchmark/Flash\" { Properties { _Color (\"Main Color\", Color) = (1,1,1,1) " +
        "_FlashColor (\"Flash tint\", Color) = (1,1,1,0) _FlashStrength (\"Flash falloff\", Float) = 8 } " +
        "SubShader { Pass { Color [_Color] } } }";

    MaterialFlash flash;
    Material[] glow = new Material[MaterialCount];
    Material[] byHand = new Material[MaterialCount];
    bool pulsingByHand;
    long before;

    public bool MakeParts()
    {
        Material own = new Material(FlashShader);
        GameObject body = new GameObject("Benchmark Flash Body");
        MeshRenderer renderer = body.AddComponent<MeshRenderer>();
        Material[] owns = new Material[MaterialCount];
        for (int i = 0; i < MaterialCount; ++i)
        {
            owns[i] = own;
            glow[i] = new Material(own);
        }
        renderer.materials = owns;
        flash = body.AddComponent<MaterialFlash>();
        flash.flashRenderer = renderer;
        flash.glowMaterials.AddRange(glow);
        // Without shaders the material would stand for the default one, with no sheet to write.
        return own.shader != null && own.shader.name == "Benchmark/Flash";
    }

    // The flash's start (its copies made), its frames, its end (the copies destroyed).
    public void StartFlash()
    {
        flash.FlashGain();
    }

    public void StopFlash()
    {
        flash.StopGlow();
    }

    // The reference: copies made, the pulse's strength and tint written over
    // them every frame on the flash's timer, then destroyed.
    public void StartByHand()
    {
        for (int i = 0; i < MaterialCount; ++i)
            byHand[i] = new Material(glow[i]);
        pulsingByHand = true;
        StartCoroutine(PulseByHand());
    }

    IEnumerator PulseByHand()
    {
        Timer pulse = new Timer(MaterialFlash.PulseSeconds);
        while (pulsingByHand)
        {
            float s = Mathf.Sin(pulse.Progress * 3.14159265f);
            for (int i = 0; i < MaterialCount; ++i)
            {
                Material material = byHand[i];
                material.SetFloat(GameConstants.Properties.FlashStrength, Mathf.Lerp(8f, 1f, s));
                Color tint = material.GetColor(GameConstants.Properties.FlashColor);
                tint.a = Mathf.Lerp(0f, 1f, s);
                material.SetColor(GameConstants.Properties.FlashColor, tint);
            }
            yield return null;
        }
    }

    public void StopByHand()
    {
        pulsingByHand = false;
        for (int i = 0; i < MaterialCount; ++i)
            Destroy(byHand[i]);
    }

    // The flash's copies are on the renderer and pulsing.
    public bool Flashing()
    {
        Material shown = flash.flashRenderer.sharedMaterial;
        return shown != null && shown.name.StartsWith(glow[0].name) && shown.GetFloat(GameConstants.Properties.FlashStrength) < 8f;
    }

    public void StartCounting()
    {
        before = GC.GetAllocatedBytesForCurrentThread();
    }

    public long Allocated()
    {
        return GC.GetAllocatedBytesForCurrentThread() - before;
    }
}
