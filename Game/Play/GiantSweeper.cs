using System.Collections;
using OvanaEngine;

// The giant's hit box and its sweeps: the box sits under the pivot and is on
// only while a sweep turns the pivot from one direction of a range to the
// other; what it touches meanwhile gets the trigger messages. A range's
// directions are taken as seen from this transform: the pivot faces each
// one turned by this transform's rotation, so the strikes, which face this
// transform toward their target, sweep about the target. One sweep runs at
// a time; a new one cuts the last one off.
public class GiantSweeper : MonoBehaviour
{
    public BoxCollider hitBox;
    Transform cachedTransform;
    public Transform pivot;
    // Seconds.
    public float duration = 0.2f;

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    void Start()
    {
        hitBox.enabled = false;
    }

    public void Sweep(GiantCombatArc.GiantSweepRange range)
    {
        hitBox.enabled = true;
        StopCoroutine(GameConstants.Coroutines.Sweep);
        StartCoroutine(GameConstants.Coroutines.Sweep, range);
    }

    // The box reaches from the pivot out to the range's reach along the
    // pivot's forward axis, its width and height as the scene has them. The
    // last direction faced is the last one short of the end: the box goes off
    // without being turned to the range's end.
    internal IEnumerator SweepRoutine(GiantCombatArc.GiantSweepRange range)
    {
        hitBox.enabled = true;
        Vector3 size = hitBox.size;
        size.z = range.reach;
        hitBox.size = size;
        Vector3 centre = hitBox.center;
        centre.z = size.z / 2f;
        hitBox.center = centre;
        Timer timer = new Timer(duration);
        while (timer)
        {
            Vector3 direction = Vector3.Slerp(range.from, range.to, timer.Progress);
            pivot.forward = CachedTransform.TransformDirection(direction);
            yield return null;
        }
        hitBox.enabled = false;
    }

    // A solid box where the hit box is, while it is on.
    void OnDrawGizmos()
    {
        DrawBox(0.4f);
    }

    void OnDrawGizmosSelected()
    {
        DrawBox(0.9f);
    }

    void DrawBox(float alpha)
    {
        if (!hitBox.enabled)
            return;
        Gizmos.color = new Color(0f, 1f, 0f, alpha);
        Gizmos.matrix = pivot.localToWorldMatrix;
        Gizmos.DrawCube(hitBox.center, hitBox.size);
        // Later gizmos draw in world space again.
        Gizmos.matrix = Matrix4x4.identity;
    }
}
