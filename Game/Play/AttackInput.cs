using System.Collections;
using OvanaEngine;

// Turns a short press of the primary button into one attack sequence: the
// target under the pointer, the upper body turned toward it, the action its
// kind asks for (a strike, or a weapon swing when the target lies in the
// swing's zone; a grab; a pick-up), the upper body kept on the target while
// the action runs, then the aim released. One sequence runs at a time;
// presses are neither timed nor acted upon meanwhile.
public class AttackInput : MonoBehaviour
{
    // A press held this long or longer only aims and steers.
    public const float ShortPress = 0.5f;
    // The longest the upper body follows the target.
    const float FollowSeconds = 1f;
    const float TorsoInFade = 0.2f;
    const float TorsoOutFade = 0.3f;
    const float ArrowWidth = 1f;
    const float ArrowHead = 2f;
    const float TargetGizmoRadius = 4f;
    const int TargetGizmoSegments = 20;

    public Transform body;
    public TargetSelector selector;
    public TorsoAim torso;
    public GiantCombat combat;
    public GiantSwing swing;
    public AttackTarget target;
    public float pressTime;
    public bool locked;

    public bool Locked
    {
        get { return locked; }
        set { locked = value; }
    }

    void Update()
    {
        if (locked)
            return;
        if (DebugTimeKeys.benchmarkMode)
        {
            TryAttack();
            return;
        }
        if (Input.GetKeyDown(KeyCode.Mouse0))
            pressTime = Time.time;
        else if (Input.GetKeyUp(KeyCode.Mouse0) && IsShortPress(pressTime, Time.time))
            TryAttack();
    }

    public static bool IsShortPress(float pressedAt, float releasedAt)
    {
        return releasedAt - pressedAt < ShortPress;
    }

    public void TryAttack()
    {
        if (locked || !AimController.controlEnabled)
            return;
        selector.MoveFallbackToAim();
        target = selector.current;
        StartCoroutine(GameConstants.Coroutines.AttackSequence, target);
    }

    public float SignedAngleTo(AttackTarget t)
    {
        return SignedAngle(body.position, body.forward, body.right, t.GetTransform().position);
    }

    // Degrees between the flattened forward vector and the flattened
    // direction to the point, positive to the right; straight ahead and
    // exactly sideways count as positive (the sign of 0 is +1).
    public static float SignedAngle(Vector3 origin, Vector3 forward, Vector3 right, Vector3 point)
    {
        Vector3 flatForward = GeometryUtil.FlattenY(forward).normalized;
        Vector3 toPoint = GeometryUtil.FlattenY(point - origin).normalized;
        return Vector3.Angle(flatForward, toPoint) * Mathf.Sign(Vector3.Dot(right, toPoint));
    }

    // The action for a target's kind: a strike, or the swing when the target
    // lies in the current zone; a grab; a pick-up; any other kind starts
    // nothing and leaves the combat in charge.
    GiantAction StartAction(AttackTarget t)
    {
        switch (t.kind)
        {
        case AttackTarget.Strike:
            if (swing.CanSwing(t.targetObject))
            {
                swing.Swing(t);
                return swing;
            }
            combat.Attack(t);
            return combat;
        case AttackTarget.Grab:
            combat.Grab(t);
            return combat;
        case AttackTarget.PickUp:
            combat.PickUp(t);
            return combat;
        default:
            return combat;
        }
    }

    // The torso's blend-out ends even when a newer blend replaces it, so the
    // wait below always returns and the input is released.
    internal IEnumerator AttackSequenceRoutine(AttackTarget t)
    {
        locked = true;
        Timer timer = new Timer(FollowSeconds);
        float angle = SignedAngleTo(target);
        torso.BlendIn(TorsoInFade);
        torso.Angle = angle;
        GiantAction inCharge = StartAction(t);
        while (timer && inCharge.IsBusy)
        {
            if (target != null)
                angle = SignedAngleTo(target);
            torso.Angle = angle;
            yield return null;
        }
        while (inCharge.IsBusy)
            yield return null;
        yield return torso.BlendOut(TorsoOutFade);
        locked = false;
    }

    void OnDrawGizmos()
    {
        if (target == null || target.targetObject == null)
            return;
        GizmoLines.setColor(Color.magenta);
        Vector3 at = target.targetObject.transform.position;
        if (locked)
            GizmoDraw.DrawShaftArrowAroundUp(body.position, at - body.position, ArrowWidth, ArrowHead);
        GizmoDraw.DrawCircle(at, TargetGizmoRadius, TargetGizmoSegments);
    }
}
