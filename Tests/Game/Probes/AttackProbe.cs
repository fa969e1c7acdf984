using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using OvanaEngine;

// The attack input, the torso aim and the weapon swing at --frame-time 0.02.
// Until frame 240 the shell's scripted taps on finger 0 drive the input
// (the probe only keeps the target and logs); then the probe calls
// TryAttack itself: a target of kind 5, a strike target in the forward
// zone, the marker reversed, a target's two colliders, a target destroyed
// inside a zone and one destroyed during a sequence, a grab, a pick-up and
// the benchmark run. Every frame's LateUpdate logs each sequence's start
// and end once, with the frames of the presses and releases.
public class AttackProbe : CombatProbe
{
    const int ScriptedUntil = 240;
    // Control is off for the fourth tap, which goes down in frame 200.
    const int ControlOffFrom = 190;
    const int ControlOffUntil = 230;

    AttackInput input;
    TorsoAim torso;
    GiantSwing swing;
    bool wasLocked;
    int lastStart = -1;
    int lastEnd = -1;
    readonly List<int> benchmarkGaps = new List<int>();
    bool watchingBenchmark;

    protected override IEnumerator Cases()
    {
        input = giant.GetComponent<AttackInput>();
        torso = giant.GetComponent<TorsoAim>();
        swing = giant.GetComponent<GiantSwing>();
        yield return StartCoroutine(TorsoStartCase());
        // The tapped target, 45 degrees right, lies inside the forward zone:
        // the zones stay off through the scripted taps, so that their strike
        // is the combat's Attack.
        swing.forwardZone.collider.enabled = false;
        swing.reverseZone.collider.enabled = false;
        yield return null;
        swing.forwardZone.Clear();
        swing.reverseZone.Clear();
        Track(Target("Right Target"));
        while (Time.frameCount < ScriptedUntil)
        {
            AimController.controlEnabled = !(Time.frameCount >= ControlOffFrom && Time.frameCount < ControlOffUntil);
            if (input.Locked && Time.frameCount == lastStart + 15)
            {
                Probe.Log("torso 15 frames into the tapped sequence", "angle " + Mathf2(torso.aimAngle) + " weight " +
                          Mathf2(torso.aimWeight) + " clips " + TorsoClips());
                Probe.Log("torso yaw 15 frames into the tapped sequence", Mathf2(TorsoYaw()));
                Probe.Log("strike of the tapped sequence", combat.IsBusy && combat.target == Target("Right Target"));
            }
            yield return null;
        }
        AimController.controlEnabled = true;
        yield return StartCoroutine(UntilUnlocked());
        yield return StartCoroutine(OddKindCase());
        yield return StartCoroutine(ReplacedBlendOutCase());
        yield return StartCoroutine(ZoneCases());
        yield return StartCoroutine(DestroyedDuringSequenceCase());
        yield return StartCoroutine(GrabAndPickUpCases());
        yield return StartCoroutine(BenchmarkCase());
    }

    // Start fades all six clips to 0 over the engine's default 0.3 s.
    IEnumerator TorsoStartCase()
    {
        TorsoClipSet[] sets = { torso.restClips, torso.aimClips };
        foreach (TorsoClipSet clips in sets)
            foreach (string clip in new[] { clips.right, clips.left, clips.centre })
                giantAnimation.Blend(clip, 1f, 0f);
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("torso clips weighing before Start", TorsoClipCount());
        // Only the torso's own Start (a message would reach every behaviour of the giant).
        typeof(TorsoAim).GetMethod("Start", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(torso, null);
        yield return StartCoroutine(ProbeWaits.Frames(20));
        Probe.Log("torso clips weighing 0.4 s after Start", TorsoClipCount());
    }

    IEnumerator OddKindCase()
    {
        Track(Target("Odd Target"));
        int started = Time.frameCount;
        input.TryAttack();
        Probe.Log("kind 5: locked, combat busy, swing busy", input.Locked + " " + combat.IsBusy + " " + swing.IsBusy);
        yield return StartCoroutine(UntilUnlocked());
        Probe.Log("kind 5: frames until released", Time.frameCount - started);
        Probe.Log("kind 5: aim weight after", torso.aimWeight);
        Probe.Log("kind 5: combat target", combat.target == Target("Odd Target"));
    }

    // A blend-in while a blend-out runs: the blend-out's waiter is released
    // at once, and the aim loop goes on under the newer blend.
    IEnumerator ReplacedBlendOutCase()
    {
        torso.BlendIn(0.2f);
        yield return StartCoroutine(ProbeWaits.Frames(15));
        int released = -1;
        StartCoroutine(WaitForBlendOut(() => released = Time.frameCount));
        yield return StartCoroutine(ProbeWaits.Frames(3));
        float reached = torso.aimWeight;
        int blendInFrame = Time.frameCount;
        torso.BlendIn(0.2f);
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("blend-out replaced: weight fell from 1 before the blend-in", reached > 0.5f && reached < 1f);
        Probe.Log("blend-out replaced: its waiter released within a frame", released >= blendInFrame && released <= blendInFrame + 1);
        yield return StartCoroutine(ProbeWaits.Frames(15));
        torso.Angle = -120f;
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("blend-out replaced: the aim loop goes on", "weight " + Mathf2(torso.aimWeight) + " clips " + TorsoClips());
        yield return torso.BlendOut(0.3f);
        // No loop applies a weight set by hand any more.
        bool atZero = torso.aimWeight == 0f;
        torso.aimWeight = 1f;
        torso.Angle = 0f;
        yield return StartCoroutine(ProbeWaits.Frames(2));
        Probe.Log("blend-out replaced: the last blend-out ends the aim loop", atZero && TorsoClips() == "");
        torso.aimWeight = 0f;
    }

    IEnumerator WaitForBlendOut(System.Action done)
    {
        yield return torso.BlendOut(0.3f);
        done();
    }

    IEnumerator ZoneCases()
    {
        TargetZone forward = swing.forwardZone;
        TargetZone reverse = swing.reverseZone;
        GameObject house = GameObject.Find("Forward Zone Target");
        GameObject left = GameObject.Find("Reverse Zone Target");
        // The zones were turned off for the taps: emptied and turned on
        // again, they fill afresh where the giant now stands.
        forward.collider.enabled = false;
        reverse.collider.enabled = false;
        yield return null;
        forward.Clear();
        reverse.Clear();
        forward.collider.enabled = true;
        reverse.collider.enabled = true;
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("marker forward", swing.marker.IsForward());
        Probe.Log("current zone is the forward one", swing.currentZone == forward);
        Probe.Log("forward zone entries of the two-collider target", Count(forward, house));
        Probe.Log("reverse zone holds its target", reverse.Contains(left));
        Probe.Log("can swing at the forward target, at the reverse one", swing.CanSwing(house) + " " + swing.CanSwing(left));

        // The marker reversed: the reverse zone is the current one.
        Transform endA = swing.marker.endA;
        swing.marker.endA = swing.marker.endB;
        swing.marker.endB = endA;
        yield return null;
        Probe.Log("reversed: current zone is the reverse one", swing.currentZone == reverse);
        Probe.Log("reversed: can swing at the forward target, at the reverse one",
                  swing.CanSwing(house) + " " + swing.CanSwing(left));
        Probe.Log("reversed: swing clip", swing.GetSwingClip());
        swing.marker.endB = swing.marker.endA;
        swing.marker.endA = endA;
        yield return null;

        // A strike target in the forward zone: the swing, never Attack.
        AttackTarget struck = Target("Forward Zone Target");
        AttackTarget before = combat.target;
        Track(struck);
        input.TryAttack();
        Probe.Log("zone strike: swing busy, combat busy", swing.IsBusy + " " + combat.IsBusy);
        Probe.Log("zone strike: combat's target unchanged", combat.target == before);
        Probe.Log("zone strike: swing clip", swing.GetSwingClip());
        Probe.Log("zone strike: forward collider, reverse collider",
                  swing.IsSwingCollider(swing.forwardCollider) + " " + swing.IsSwingCollider(swing.reverseCollider));
        swing.Swing(Target("Reverse Zone Target"));
        Probe.Log("Swing during a swing keeps the target", swing.target == struck);
        int swingStart = Time.frameCount;
        while (swing.IsBusy && Time.frameCount - swingStart < 200)
            yield return null;
        Probe.Log("swing's busy flag cleared, seconds", Mathf2((Time.frameCount - swingStart) * 0.02f));
        Probe.Log("after EndSwing: active collider kept, forward collider counts",
                  (swing.activeCollider == swing.forwardCollider) + " " + swing.IsSwingCollider(swing.forwardCollider));
        Probe.Log("zone strike: combat never busy", !combat.IsBusy && combat.target == before);
        yield return StartCoroutine(UntilUnlocked());
        Probe.Log("after the swing: active collider", swing.activeCollider == null ? "null" : "set");

        // The first of the two colliders to leave removes the target.
        Transform porch = GameObject.Find("Forward Zone Target Porch").transform;
        Vector3 porchAt = porch.position;
        porch.position = porchAt + new Vector3(40f, 0f, 0f);
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("after the porch left: entries of its target", Count(forward, house));
        porch.position = porchAt;
        yield return StartCoroutine(ProbeWaits.Frames(3));
        Probe.Log("after the porch came back: entries of its target", Count(forward, house));

        // Destroyed inside: gone from the list the next frame.
        int entries = reverse.inside.Count;
        Destroy(left);
        yield return null;
        int destroyed = 0;
        foreach (GameObject entry in reverse.inside)
            if (entry == null)
                ++destroyed;
        Probe.Log("reverse zone: entries lost a frame after the destroy, destroyed ones left",
                  (entries - reverse.inside.Count) + " " + destroyed);
    }

    IEnumerator DestroyedDuringSequenceCase()
    {
        AttackTarget far = Target("Far Unit");
        Track(far);
        input.TryAttack();
        yield return StartCoroutine(ProbeWaits.Frames(5));
        float angle = torso.aimAngle;
        Destroy(far.targetObject);
        yield return StartCoroutine(ProbeWaits.Frames(5));
        Probe.Log("destroyed during a sequence: angle kept", torso.aimAngle == angle);
        yield return StartCoroutine(UntilUnlocked());
        Probe.Log("destroyed during a sequence: released", !input.Locked);
    }

    IEnumerator GrabAndPickUpCases()
    {
        AttackTarget grabbed = Target("Grab Target");
        Track(grabbed);
        input.TryAttack();
        Probe.Log("kind 0: combat grabs", combat.IsBusy && combat.target == grabbed && !grabbed.collider.enabled);
        yield return StartCoroutine(UntilUnlocked());
        yield return StartCoroutine(ProbeWaits.Frames(5));
        AttackTarget weapon = Target("Weapon Pickup A");
        Track(weapon);
        input.TryAttack();
        Probe.Log("kind 2: combat picks up", combat.IsBusy && combat.target == weapon);
        yield return StartCoroutine(UntilUnlocked());
        Probe.Log("kind 2: weapon mode after", combat.weaponMode);
    }

    IEnumerator BenchmarkCase()
    {
        Track(Target("Aim Target"));
        lastEnd = -1;
        watchingBenchmark = true;
        DebugTimeKeys.benchmarkMode = true;
        for (int i = 0; i < 600 && benchmarkGaps.Count < 3; ++i)
            yield return null;
        DebugTimeKeys.benchmarkMode = false;
        watchingBenchmark = false;
        Probe.Log("benchmark: frames from an end to the next start", string.Join(",", benchmarkGaps.ConvertAll(g => g.ToString()).ToArray()));
        yield return StartCoroutine(UntilUnlocked());
    }

    IEnumerator UntilUnlocked()
    {
        for (int i = 0; i < 500 && input.Locked; ++i)
            yield return null;
        yield return null;
    }

    void LateUpdate()
    {
        if (input == null)
            return;
        if (Input.GetKeyDown(KeyCode.Mouse0))
            Probe.Log("press down in frame", Time.frameCount);
        if (Input.GetKeyUp(KeyCode.Mouse0))
            Probe.Log("press up in frame", Time.frameCount);
        if (input.Locked && !wasLocked)
        {
            if (watchingBenchmark && lastEnd >= 0)
                benchmarkGaps.Add(Time.frameCount - lastEnd);
            lastStart = Time.frameCount;
            Probe.Log("sequence start", "frame " + Time.frameCount + " target " + input.target.name);
        }
        else if (!input.Locked && wasLocked)
        {
            lastEnd = Time.frameCount;
            Probe.Log("sequence end", "frame " + Time.frameCount);
        }
        wasLocked = input.Locked;
    }

    static string Names(TargetZone zone)
    {
        List<string> names = new List<string>();
        foreach (GameObject entry in zone.inside)
            names.Add(entry == null ? "null" : entry.name);
        return string.Join(",", names.ToArray());
    }

    static int Count(TargetZone zone, GameObject o)
    {
        int count = 0;
        foreach (GameObject entry in zone.inside)
            if (entry == o)
                ++count;
        return count;
    }

    string TorsoClips()
    {
        List<string> rows = new List<string>();
        foreach (string clip in new[] { torso.aimClips.right, torso.aimClips.left, torso.aimClips.centre })
            if (giantAnimation[clip].weight > 0.0005f)
                rows.Add(clip + ":" + Mathf2(giantAnimation[clip].weight));
        rows.Sort(string.CompareOrdinal);
        return string.Join(" ", rows.ToArray());
    }

    int TorsoClipCount()
    {
        int count = 0;
        foreach (TorsoClipSet clips in new[] { torso.restClips, torso.aimClips })
            foreach (string clip in new[] { clips.right, clips.left, clips.centre })
                if (giantAnimation[clip].weight > 0.0005f)
                    ++count;
        return count;
    }

    // The torso's turn about y from the giant's facing, positive to the right.
    float TorsoYaw()
    {
        Transform torsoPart = GameObject.Find("Giant Torso").transform;
        return GeometryUtil.SignedAngleUp(body.forward, torsoPart.forward);
    }
}
