using System.Collections;
using OvanaEngine;

// The game-play camera in the player: the main camera's rig shows its
// PathFollowShot over two straight paths along +z ("Follow Line 40", then
// "Follow Line 100"). The shot leaves the camera alone until "Follow
// Spawner" spawns the giant; then, with the mover held still and put where
// each case needs it, the camera's pose is read a frame later; a settings
// blend and the applier that starts one by name; the giant walking, the
// camera composed from its position of the same frame; and a shaking
// actor's two shakes through the camera's shake effect.
//
// Sections: before the spawn; the look-back; the settings blend; walking;
// the shaking actor.
public class PathFollowProbe : MonoBehaviour
{
    Transform placed;
    Camera view;
    PathFollowShot shot;
    GiantMover mover;
    LevelSegment first;
    LevelSegment second;

    IEnumerator Start()
    {
        placed = GameObject.FindWithTag(GameConstants.Tags.Camera).transform;
        view = placed.GetComponent<Camera>();
        shot = placed.GetComponent<PathFollowShot>();
        first = GameObject.Find("Follow Segment A").GetComponent<LevelSegment>();
        second = GameObject.Find("Follow Segment B").GetComponent<LevelSegment>();

        // ---- Before the spawn ----
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("before the spawn: camera at", Near(placed.position));
        Probe.Log("before the spawn: the shot has a giant", shot.mover != null || shot.speedBlender != null);
        PrefabSpawner spawner = GameObject.Find("Follow Spawner").GetComponent<PrefabSpawner>();
        spawner.Spawn();
        GameObject giant = spawner.Instance;
        mover = giant.GetComponent<GiantMover>();
        Probe.Log("spawned: the shot took the giant's mover and speed blender",
                  shot.mover == mover && shot.speedBlender == giant.GetComponent<SpeedBlender>());
        mover.enabled = false;

        // ---- The look-back ----
        yield return StartCoroutine(Hold(second, first, 0.02f));
        Probe.Log("2 into the second path, look-back 8: camera at", Near(placed.position));
        Probe.Log("2 into the second path, look-back 8: forward", Rounding.Of(placed.forward));
        Probe.Log("2 into the second path, look-back 8: field of view", Rounding.Of(view.fieldOfView));
        yield return StartCoroutine(Hold(second, null, 0.02f));
        Probe.Log("2 into the second path without a previous one: camera at", Near(placed.position));
        yield return StartCoroutine(Hold(first, null, 0.1f));
        Probe.Log("4 into the first path, look-back 8: camera at", Near(placed.position));
        shot.settings.lookBackDistance = 50f;
        yield return StartCoroutine(Hold(second, first, 0.02f));
        Probe.Log("look-back 50 past the previous path's start: camera at", Near(placed.position));
        shot.settings.lookBackDistance = 8f;
        yield return StartCoroutine(Hold(second, first, 0.5f));
        Probe.Log("halfway along the second path: camera at", Near(placed.position));

        // ---- The settings blend ----
        yield return StartCoroutine(Hold(second, first, 0.02f));
        float started = Time.time;
        shot.BlendSettings(new PathFollowSettings(20f, 30f, 4f, 90f));
        yield return StartCoroutine(ProbeWaits.Frames(50));
        PathFollowSettings now = shot.settings;
        float progress = (Time.time - started) / PathFollowShot.SettingsBlendSeconds;
        Probe.Log("settings blend at 1 s: linear in the timer's progress",
                  Mathf.Abs(now.height - Mathf.Lerp(12f, 20f, progress)) < 0.2f &&
                      Mathf.Abs(now.lookAheadDistance - Mathf.Lerp(15f, 30f, progress)) < 0.3f &&
                      Mathf.Abs(now.lookBackDistance - Mathf.Lerp(8f, 4f, progress)) < 0.1f && progress > 0.45f &&
                      progress < 0.55f);
        while (Time.time - started < PathFollowShot.SettingsBlendSeconds + 0.05f)
            yield return null;
        Probe.Log("settings after 2.0 s: height, look-ahead, look-back, field of view", Describe(shot.settings));
        Probe.Log("settings after 2.0 s: camera at", Near(placed.position));
        Probe.Log("settings after 2.0 s: camera field of view", Rounding.Of(view.fieldOfView));

        PathSettingsApplier applier = new GameObject("Settings Applier").AddComponent<PathSettingsApplier>();
        yield return null;
        applier.gameObject.SendMessage("Apply");
        started = Time.time;
        while (Time.time - started < PathFollowShot.SettingsBlendSeconds + 0.05f)
            yield return null;
        Probe.Log("the applier's defaults blended back", Describe(shot.settings));

        // ---- Walking ----
        mover.currentSegment = first;
        mover.PreviousSegment = null;
        mover.pathFraction = 0.3f;
        mover.enabled = true;
        // The first frame composes from where the mover last placed the giant.
        yield return null;
        int frames = 0, behind = 0;
        for (int i = 0; i < 100 && mover.currentSegment == first; ++i)
        {
            yield return new WaitForEndOfFrame();
            ++frames;
            if (Mathf.Abs(placed.position.z - (mover.PathPosition.z - 8f)) < 1e-3f && Mathf.Abs(placed.position.y - 12f) < 1e-4f)
                ++behind;
        }
        Probe.Log("walking: frames the camera stood 12 above the point 8 behind the giant of that frame",
                  behind + " of " + frames);
        mover.enabled = false;

        // ---- The shaking actor ----
        GameObject actorHolder = new GameObject("Shaking Actor");
        ShakingActor actor = actorHolder.AddComponent<ShakingActor>();
        actor.actorAnimation = actorHolder.AddComponent<Animation>();
        actor.idleClip = "Idle";
        yield return null;
        ShakeEffect shake = placed.GetComponent<ShakeEffect>();
        actorHolder.SendMessage(GameConstants.Messages.StrongShake);
        Probe.Log("strong shake: displacement in the call", Rounding.Of(shake.Displacement));
        yield return StartCoroutine(ProbeWaits.Frames(20));
        Probe.Log("strong shake: after 0.4 s", Rounding.Of(shake.Displacement));
        actorHolder.SendMessage(GameConstants.Messages.LightShake);
        Probe.Log("light shake: displacement in the call", Rounding.Of(shake.Displacement));
        Vector3 before = placed.position;
        yield return new WaitForEndOfFrame();
        // Along the composed up, the shot's world up, not the tilted camera's own.
        Probe.Log("light shake: the camera's offset", Rounding.Of(placed.position - before));
        Probe.Log("path follow cases done", true);
    }

    // The mover held on the segment at the fraction (its previous segment
    // given), read back after the camera has composed it.
    IEnumerator Hold(LevelSegment segment, LevelSegment previous, float fraction)
    {
        mover.currentSegment = segment;
        mover.PreviousSegment = previous;
        mover.pathFraction = fraction;
        yield return null;
        yield return null;
    }

    // Path points to a hundredth: the fraction-to-parameter conversion
    // integrates in 15 steps, a millimetre off on a straight line.
    static string Near(Vector3 v)
    {
        return Rounding.Of(new Vector3(Mathf.Round(v.x * 100f), Mathf.Round(v.y * 100f), Mathf.Round(v.z * 100f)) / 100f);
    }

    static string Describe(PathFollowSettings settings)
    {
        return Rounding.Of(settings.height) + " " + Rounding.Of(settings.lookAheadDistance) + " " +
               Rounding.Of(settings.lookBackDistance) + " " + Rounding.Of(settings.fieldOfView);
    }
}
