using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// Camera sequences in the player at 0.02 s a frame on both clocks, with the
// screen fader's opacity and the rig's layers read every frame: a cut with
// fade in, a hold of 2 with fade out, a hold shorter than its fade, blend
// back off and on, a blend step at half time scale, and Stop with no steps.
// Rows "probe sequence <case> <what>=<value>"; the verdicts are the probe's.
public class SequenceProbe : MonoBehaviour
{
    CameraRig rig;

    static float Alpha { get { return ScreenFader.Instance.alpha; } }

    CameraSequence Make(params CameraSequenceStep[] steps)
    {
        CameraSequence sequence = new GameObject("Sequence").AddComponent<CameraSequence>();
        sequence.rig = rig;
        sequence.steps = new List<CameraSequenceStep>(steps);
        return sequence;
    }

    static CameraSequenceStep Step(CameraShot shot, int layer, float hold)
    {
        CameraSequenceStep step = new CameraSequenceStep();
        step.shot = shot;
        step.layer = layer;
        step.hold = hold;
        return step;
    }

    static void Row(string name, object value)
    {
        Probe.Log("sequence " + name, value);
    }

    IEnumerator Start()
    {
        rig = GameObject.FindGameObjectWithTag(GameConstants.Tags.Camera).GetComponent<CameraRig>();
        FixedPoseShot a = FixedPoseShot.Make("Shot A", new Vector3(1f, 2f, 3f));
        FixedPoseShot b = FixedPoseShot.Make("Shot B", new Vector3(4f, 5f, 6f));
        yield return null;

        // ---- A cut with fade in ----
        CameraSequenceStep cut = Step(a, 4, 1f);
        cut.fadeIn = true;
        ScreenFader.SetClear();
        float start = Time.time;
        CameraSequence sequence = Make(cut);
        sequence.Play();
        bool blackEarly = true, shotThroughout = true;
        float clearAt = -1f;
        while (Time.time - start < 0.98f)
        {
            float t = Time.time - start;
            if (t <= 0.1001f && Alpha != 1f)
                blackEarly = false;
            if (clearAt < 0f && Alpha == 0f)
                clearAt = t;
            if (rig.GetOrCreateLayer(4).currentShot != a)
                shotThroughout = false;
            yield return null;
        }
        Row("cut fade-in black until 0.1", blackEarly);
        Row("cut fade-in clear at", Rounding.Of(clearAt));
        Row("cut fade-in shot on layer 4 throughout", shotThroughout);
        yield return new WaitForSeconds(0.2f);

        // ---- Hold 2 with fade out ----
        CameraSequenceStep hold = Step(b, 4, 2f);
        hold.fadeOut = true;
        ScreenFader.SetClear();
        start = Time.time;
        Make(hold).Play();
        float fadingFrom = -1f, blackFrom = -1f;
        bool blackAfter = true;
        while (Time.time - start < 2.1f)
        {
            float t = Time.time - start;
            if (fadingFrom < 0f && Alpha > 0f)
                fadingFrom = t;
            if (blackFrom < 0f && Alpha == 1f)
                blackFrom = t;
            if (blackFrom >= 0f && Alpha != 1f)
                blackAfter = false;
            yield return null;
        }
        Row("hold 2 fading from", Rounding.Of(fadingFrom));
        Row("hold 2 black from", Rounding.Of(blackFrom));
        Row("hold 2 black after", blackAfter);

        // ---- A hold shorter than its fade ----
        CameraSequenceStep shortHold = Step(a, 4, 0.3f);
        shortHold.fadeOut = true;
        ScreenFader.SetClear();
        Make(shortHold).Play();
        yield return null;
        yield return null;
        Row("hold 0.3 fading by its second frame", Alpha > 0f && Alpha < 1f);
        yield return new WaitForSeconds(0.8f);

        // ---- Blend back off, then on ----
        foreach (bool back in new[] { false, true })
        {
            string name = back ? "blend back on" : "blend back off";
            CameraSequence last = Make(Step(a, 5, 0.5f));
            last.blendBack = back;
            start = Time.time;
            last.Play();
            CameraLayer layer = rig.GetOrCreateLayer(5);
            float emptyAt = -1f, fadeFrom = -1f;
            while (Time.time - start < 1f)
            {
                float t = Time.time - start;
                if (fadeFrom < 0f && layer.weight < 1f)
                    fadeFrom = t;
                if (emptyAt < 0f && layer.currentShot == null)
                    emptyAt = t;
                yield return null;
            }
            Row(name + " weight below 1 from", Rounding.Of(fadeFrom));
            Row(name + " empty from", Rounding.Of(emptyAt));
        }

        // ---- A blend step at time scale 0.5 ----
        CameraSequenceStep blend = Step(b, 6, 0.2f);
        blend.transition = 0;
        Time.timeScale = 0.5f;
        float realStart = Time.realtimeSinceStartup;
        yield return Make(blend).Play();
        Row("blend step at scale 0.5 ended after real", Rounding.Of(Time.realtimeSinceStartup - realStart));
        Time.timeScale = 1f;

        // ---- Stop with no steps ----
        rig.SetShot(b, 4);
        Make().Stop();
        Row("stop with no steps left layer 4", rig.GetOrCreateLayer(4).currentShot == b);
        Row("done", true);
    }
}
