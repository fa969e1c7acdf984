using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// An intro node in the playable level at 0.02 s a frame, once the level's
// own intro has been skipped (the test's Space in frame 12): made in frame
// ActivateFrame over the spawned giant and activated two frames later, with
// a start marker where the giant then stands, a sequence of one long shot on
// layer 4 and a recording launcher. The test's Space in frame SkipFrame
// falls while the sequence plays; in frame InactiveKeyFrame, with the node
// completed and its sequence played again by the probe, it must change
// nothing. Rows "probe intro <case>=<value>"; the verdicts are the probe's.
public class IntroNodeProbe : MonoBehaviour
{
    public const int ActivateFrame = 100;
    public const int SkipFrame = 180;
    public const int InactiveKeyFrame = 360;
    const float Frame = 0.02f;

    static void Row(string name, object value)
    {
        Probe.Log("intro " + name, value);
    }

    static float Alpha { get { return ScreenFader.Instance.alpha; } }

    IEnumerator Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        Application.LoadLevel(1);
        yield return null;
        while (Time.frameCount < ActivateFrame)
            yield return null;
        SkippableSequenceNode levelIntro = (SkippableSequenceNode)Object.FindObjectOfType(typeof(SkippableSequenceNode));
        Row("the level's intro skipped first", levelIntro.Completed);

        // ---- The node over the level's giant ----
        PrefabSpawner spawner = GameObject.Find(GameConstants.Objects.GiantSpawner).GetComponent<PrefabSpawner>();
        Transform giant = spawner.Instance.transform;
        SpeedBlender blender = giant.GetComponent<SpeedBlender>();
        CameraRig rig = GameObject.FindGameObjectWithTag(GameConstants.Tags.Camera).GetComponent<CameraRig>();
        CameraLayer layer = rig.GetOrCreateLayer(4);
        FixedPoseShot shot = FixedPoseShot.Make("Intro Probe Shot", giant.position + new Vector3(0f, 30f, -20f));
        CameraSequenceStep step = new CameraSequenceStep();
        step.shot = shot;
        step.hold = 10f;
        CameraSequence sequence = new GameObject("Intro Probe Sequence").AddComponent<CameraSequence>();
        sequence.rig = rig;
        sequence.steps = new List<CameraSequenceStep> { step };
        RecordingLauncher launcher = new GameObject("Intro Probe Launcher").AddComponent<RecordingLauncher>();
        launcher.giant = giant;
        Transform marker = new GameObject("Intro Probe Marker").transform;
        marker.position = giant.position;

        // Made two frames ahead: a node activated before its start-up would be left inactive by it.
        IntroSequenceNode node = new GameObject("Probe Intro").AddComponent<IntroSequenceNode>();
        node.sequence = sequence;
        node.giantSpawner = spawner;
        node.projectileLauncher = launcher;
        node.projectilePrefab = new GameObject("Probe Projectile");
        node.startMarker = marker;
        while (Time.frameCount < ActivateFrame + 2)
            yield return null;
        float activatedAt = Time.time;
        node.Activate();

        // ---- Covered, the giant put back at the marker; the sequence plays ----
        float nearest = float.MaxValue, alphaThen = -1f;
        bool aimingOff = true;
        while (Time.frameCount < SkipFrame - 1)
        {
            yield return null;
            float distance = GeometryUtil.FlattenY(giant.position - marker.position).magnitude;
            if (distance < nearest)
            {
                nearest = distance;
                alphaThen = Alpha;
            }
            if (AimController.controlEnabled)
                aimingOff = false;
        }
        Row("giant at the marker behind black", (nearest < 0.5f) + " " + alphaThen);
        Row("aiming off until the skip", aimingOff);
        Row("sequence playing before the skip", layer.currentShot == shot);

        // ---- The skip, while active ----
        while (Time.frameCount < SkipFrame + 1)
            yield return null;
        Row("skip: sequence stopped, completed, aiming on", (layer.currentShot != shot) + " " + node.Completed + " " +
                                                            AimController.controlEnabled);
        Row("skip: black then fading in", Alpha < 1f && Alpha >= 1f - 2f * Frame);
        float skippedAt = Time.time - Frame;
        float clearAfter = -1f, speedHalfway = -1f, speedEnd = -1f, speedBeforeEnd = -1f;
        while (Time.time - skippedAt < 3.1f)
        {
            float t = Time.time - skippedAt;
            if (clearAfter < 0f && Alpha == 0f)
                clearAfter = t;
            if (speedHalfway < 0f && t >= 1.5f)
                speedHalfway = blender.Speed;
            if (t < 2.95f)
                speedBeforeEnd = blender.Speed;
            if (speedEnd < 0f && t >= 3.05f)
                speedEnd = blender.Speed;
            yield return null;
        }
        Row("skip: clear after (s)", Rounding.Of(clearAfter));
        Row("skip: blended to run over 3 s", Mathf.Abs(speedHalfway - 6.25f) < 0.3f && speedBeforeEnd < 12.5f &&
                                              speedEnd == 12.5f && blender.Moving);

        // ---- The side coroutine, skip or not ----
        Row("side: launches", launcher.calls);
        Row("side: launched after (s)", Rounding.Of(launcher.at - activatedAt));
        Row("side: target above the giant, velocity, prefab", Rounding.Of(launcher.aboveGiant) + " " +
                                                               Rounding.Of(launcher.velocity) + " " +
                                                               (launcher.prefab != null ? launcher.prefab.name : "none"));

        // ---- The same key while inactive ----
        while (Time.frameCount < InactiveKeyFrame - 5)
            yield return null;
        sequence.Play();
        bool untouched = true;
        while (Time.frameCount < InactiveKeyFrame + 5)
        {
            yield return null;
            if (Alpha != 0f || layer.currentShot != shot || !node.Completed || node.Active)
                untouched = false;
        }
        Row("inactive key: fader clear, sequence playing, still completed", untouched);
        sequence.Stop();
        Row("done", true);
    }
}
