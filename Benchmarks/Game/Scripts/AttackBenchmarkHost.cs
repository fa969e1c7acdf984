using System;
using System.Collections;
using OvanaEngine;

// The parts of an attack sequence's frame, for the attack benchmark: a body
// with its torso aim (three empty aim clips on an Animation), its attack
// input for the signed angle, a target 30 degrees to the right, and a zone
// holding 20 live entries that it prunes every frame. The sequence's follow
// step (the angle to the target handed to the torso) runs as a coroutine
// of this host while the torso's aim loop applies the weights.
public class AttackBenchmarkHost : MonoBehaviour
{
    const int ZoneEntries = 20;

    TorsoAim torso;
    AttackInput input;
    AttackTarget target;
    TargetZone zone;
    bool following;
    long before;

    public void MakeParts()
    {
        GameObject body = new GameObject("Benchmark Body");
        Animation animation = body.AddComponent<Animation>();
        string[] names = { "Benchmark Aim Right", "Benchmark Aim Left", "Benchmark Aim Centre" };
        foreach (string name in names)
            animation.AddClip(new AnimationClip(), name);
        torso = body.AddComponent<TorsoAim>();
        torso.torsoAnimation = animation;
        torso.aimClips = new TorsoClipSet { right = names[0], left = names[1], centre = names[2] };
        torso.restClips = torso.aimClips;
        input = body.AddComponent<AttackInput>();
        input.body = body.transform;
        GameObject aimed = new GameObject("Benchmark Target");
        aimed.transform.position = Quaternion.Euler(0f, 30f, 0f) * new Vector3(0f, 0f, 10f);
        target = aimed.AddComponent<AttackTarget>();
        target.targetObject = aimed;
        zone = new GameObject("Benchmark Zone").AddComponent<TargetZone>();
        for (int i = 0; i < ZoneEntries; ++i)
            zone.Enter(new GameObject("Benchmark Zone Entry"));
    }

    public void StartSequence()
    {
        torso.BlendIn(0.2f);
        following = true;
        StartCoroutine(Follow());
    }

    IEnumerator Follow()
    {
        while (following)
        {
            torso.Angle = input.SignedAngleTo(target);
            yield return null;
        }
    }

    public void StopSequence()
    {
        following = false;
        torso.StopCoroutine(GameConstants.Coroutines.AimLoop);
        torso.StopCoroutine(GameConstants.Coroutines.WeightBlend);
        torso.aimWeight = 0f;
    }

    // The follow step and the aim loop have run, and the zone still holds its entries.
    public bool Running()
    {
        return following && torso.aimAngle > 29f && torso.aimAngle < 31f && zone.inside.Count == ZoneEntries;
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
