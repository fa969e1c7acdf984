using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The material flash of a cube at 0.01 s a frame: a damage flash 0.15 s
// in, a damage flash over a gain flash, a glow over a flash, the three
// effects ignored while glowing, StopGlow with and without a glow, and the
// live material count across 50 flashes of every kind. What a frame shows
// is read in LateUpdate, after the flash's coroutines.
public class MaterialFlashProbe : MonoBehaviour
{
    MaterialFlash flash;
    Renderer body;
    Material own;
    int baseline;
    // A frame whose state LateUpdate logs under the name.
    readonly Dictionary<int, string> samples = new Dictionary<int, string>();

    void Awake()
    {
        flash = GameObject.Find("Flash Body").GetComponent<MaterialFlash>();
        body = flash.flashRenderer;
    }

    static int LiveMaterials()
    {
        return Object.FindObjectsOfType(typeof(Material)).Length;
    }

    void SampleIn(int frames, string name)
    {
        samples[Time.frameCount + frames] = name;
    }

    string Shown()
    {
        return body.sharedMaterial == own ? "own" : body.sharedMaterial.name;
    }

    IEnumerator Start()
    {
        yield return StartCoroutine(ProbeWaits.Frames(2));
        own = flash.baseMaterials[0];
        baseline = LiveMaterials();
        Probe.Log("own materials taken at start", flash.baseMaterials.Count + " " + (body.sharedMaterial == own));

        // ---- The damage flash ----
        Probe.Log("rest frame", Time.frameCount - 1);
        flash.Flash();
        Probe.Log("damage flash: shown, live materials added", Shown() + ", " + (LiveMaterials() - baseline));
        SampleIn(15, "damage flash 0.15 s in");
        Probe.Log("damage flash's middle frame", Time.frameCount + 15);
        SampleIn(31, "damage flash 0.31 s in");
        yield return StartCoroutine(ProbeWaits.Frames(40));
        Probe.Log("after the damage flash: live materials added", LiveMaterials() - baseline);

        // ---- A damage flash during a gain flash ----
        flash.FlashGain();
        SampleIn(0, "gain flash");
        yield return StartCoroutine(ProbeWaits.Frames(10));
        flash.Flash();
        SampleIn(0, "damage flash over a gain flash");
        yield return null;
        Probe.Log("damage flash over a gain flash: live materials added", LiveMaterials() - baseline);
        yield return StartCoroutine(ProbeWaits.Frames(40));
        SampleIn(0, "after the damage flash over the gain flash");

        // ---- The glow over a flash, and the three effects while glowing ----
        yield return null;
        flash.Flash();
        yield return StartCoroutine(ProbeWaits.Frames(5));
        flash.StartGlow();
        SampleIn(0, "glow over a damage flash");
        yield return StartCoroutine(ProbeWaits.Frames(40));
        SampleIn(0, "glow after the flash's end");
        yield return null;
        Material glowing = body.sharedMaterial;
        int live = LiveMaterials();
        flash.Flash();
        flash.FlashGain();
        flash.StartGlow();
        yield return null;
        Probe.Log("while glowing, Flash FlashGain StartGlow: the same glow material, live materials added",
                  (body.sharedMaterial == glowing) + ", " + (LiveMaterials() - live));
        flash.StopGlow();
        SampleIn(0, "after StopGlow");
        yield return null;
        Probe.Log("after StopGlow: live materials added", LiveMaterials() - baseline);

        // ---- StopGlow without a glow ----
        body.materials = flash.glowMaterials.ToArray();
        flash.glowing = true;
        flash.StopGlow();
        SampleIn(0, "StopGlow without a glow");
        yield return null;

        // ---- What a restore that drops the copy leaves ----
        // The engine's own way: the renderer's material read during a flash
        // is a copy, which setting the own materials back does not destroy.
        body.materials = flash.flashMaterials.ToArray();
        Material dropped = body.material;
        body.materials = flash.baseMaterials.ToArray();
        yield return null;
        Probe.Log("a copy dropped by a restore: live materials added", LiveMaterials() - baseline);
        Destroy(dropped);
        yield return null;

        // ---- 50 flashes of every kind ----
        // A frame into each: the copy of the one effect then shown.
        List<string> during = new List<string>();
        for (int i = 0; i < 50; ++i)
        {
            switch (i % 5)
            {
            case 0:
                flash.Flash();
                break;
            case 1:
                flash.FlashGain();
                break;
            case 2:
                flash.FlashGain();
                yield return StartCoroutine(ProbeWaits.Frames(3));
                flash.Flash();
                break;
            case 3:
                flash.Flash();
                yield return StartCoroutine(ProbeWaits.Frames(3));
                flash.StartGlow();
                break;
            default:
                flash.FlashGain();
                yield return StartCoroutine(ProbeWaits.Frames(2));
                flash.FlashGain();
                break;
            }
            yield return null;
            string added = (LiveMaterials() - baseline).ToString();
            if (!during.Contains(added))
                during.Add(added);
            if (i % 5 == 3)
            {
                yield return StartCoroutine(ProbeWaits.Frames(5));
                flash.StopGlow();
            }
            yield return StartCoroutine(ProbeWaits.Frames(65));
        }
        Probe.Log("50 flashes: live materials added a frame into each", string.Join(" ", during.ToArray()));
        Probe.Log("50 flashes: live materials added after them", LiveMaterials() - baseline);
        Probe.Log("50 flashes: shown, glowing", Shown() + ", " + flash.glowing);
        Probe.Log("cases done in frame", Time.frameCount);
    }

    void LateUpdate()
    {
        string name;
        if (!samples.TryGetValue(Time.frameCount, out name))
            return;
        samples.Remove(Time.frameCount);
        Material shown = body.sharedMaterial;
        Color tint = shown.GetColor(GameConstants.Properties.FlashColor);
        Probe.Log(name, Shown() + " strength " + Rounding.Of(shown.GetFloat(GameConstants.Properties.FlashStrength)) +
                        " alpha " + Rounding.Of(tint.a) + " glowing " + flash.glowing);
    }
}
