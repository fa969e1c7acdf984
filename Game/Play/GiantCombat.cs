using System.Collections;
using OvanaEngine;

// The giant's actions: strikes at a target with a pair of swing clips
// blended by the target's angle, grabs that carry a target in the hand until
// it is finished off, and weapon pick-ups, which change the swing clips and
// the reach of the strikes until the weapon wears out. An action sets the
// shared busy flag, blends its clips and runs a coroutine until its clip
// ends; a busy giant ignores new actions. Named points of the clips call the
// clip-event operations by name: the sweep of the hit box through the centre
// of the attack arc, the early end of an action, the start and end of a
// carry, taking the weapon in hand, and the weapon-hold pose.
//
// Sections: fields; start; actions; the weapon mode; clip events; the
// coroutines; angles, sides and clips; gizmos.
public class GiantCombat : GiantAction
{
    public enum WeaponMode
    {
        Unarmed = 0,
        Armed = 1,
    }

    // ---- Fields ----------------------------------------------------------------------------
    // A weapon lasts this many strikes; the next one drops it.
    public const int WeaponStrikes = 10;
    public const int SideLeft = 1;
    public const int SideRight = 2;
    const float WeaponHoldInFade = 0.5f;
    const float WeaponHoldOutFade = 1f;
    const float PickUpFade = 0.2f;
    const float CarrySeconds = 0.25f;
    const float TakeWeaponSeconds = 0.15f;
    const float TargetGizmoRadius = 10f;
    const int TargetGizmoSegments = 20;
    const float BodyGizmoWide = 0.35f;
    const float BodyGizmoNarrow = 0.115f;

    // The giant's body, for angles and sides.
    public Transform body;
    public Animation giantAnimation;
    public GiantCombatArc arc;
    public string weaponHoldClip = GameConstants.Clips.WeaponHold;
    public AttackClipSet unarmedClips = new AttackClipSet();
    public AttackClipSet armedClips = new AttackClipSet();
    public GrabClipSet grabClips = new GrabClipSet();
    // The weapon in the giant's hand, shown while armed; its transform is the weapon slot.
    public Renderer weaponRenderer;
    // The strikes and grabs also face it toward their target.
    public GiantSweeper sweeper;
    // First sound on taking a weapon, second on losing it.
    internal SoundPair weaponSounds;
    // Where a carried target is held.
    public Transform hand;
    public WeaponMode weaponMode = WeaponMode.Unarmed;
    // Strikes made with the current weapon.
    public int weaponUses;

    // ---- Start -----------------------------------------------------------------------------
    void Start()
    {
        weaponRenderer.enabled = false;
        giantAnimation.Blend(weaponHoldClip, 0f, 0f);
        weaponSounds = GameObject.Find(GameConstants.Objects.WeaponSounds).GetComponent<SoundPair>();
    }

    // ---- Actions ---------------------------------------------------------------------------
    // The attack sequencer strikes at targets of kind 1, grabs those of kind 0
    // and picks up those of kind 2; the pick-up trigger picks up weapons.
    public void Attack(AttackTarget attacked)
    {
        if (IsBusy)
            return;
        WearWeapon();
        target = attacked;
        StartCoroutine(GameConstants.Coroutines.Attack);
    }

    public void PickUp(AttackTarget weapon)
    {
        if (IsBusy)
            return;
        target = weapon;
        StartCoroutine(GameConstants.Coroutines.PickUp);
    }

    public void Grab(AttackTarget grabbed)
    {
        if (IsBusy)
            return;
        target = grabbed;
        StartCoroutine(GameConstants.Coroutines.Grab);
    }

    // Every armed strike counts; the one past the weapon's strikes drops it
    // and already swings with the unarmed clips.
    void WearWeapon()
    {
        if (weaponMode != WeaponMode.Armed)
            return;
        ++weaponUses;
        if (weaponUses > WeaponStrikes)
        {
            weaponUses = 0;
            SetWeaponMode(WeaponMode.Unarmed);
        }
    }

    // ---- The weapon mode -------------------------------------------------------------------
    // Other modes come only from a pick-up: no weapon shown, no sound.
    public void SetWeaponMode(WeaponMode mode)
    {
        weaponMode = mode;
        weaponRenderer.enabled = mode == WeaponMode.Armed;
        if (mode == WeaponMode.Armed)
        {
            weaponUses = 0;
            weaponSounds.PlayFirst();
        }
        else if (mode == WeaponMode.Unarmed)
            weaponSounds.PlaySecond();
    }

    // ---- Clip events -----------------------------------------------------------------------
    // Reached by name from the named points of the giant's clips.
    public void BlendWeaponHoldIn()
    {
        giantAnimation.Blend(weaponHoldClip, 1f, WeaponHoldInFade);
    }

    public void BlendWeaponHoldOut()
    {
        giantAnimation.Blend(weaponHoldClip, 0f, WeaponHoldOutFade);
    }

    // The centre range, right to left about the way the sweeper faces.
    public void StrikeCentre()
    {
        sweeper.Sweep(arc.RelativeToBase(arc.GetRange(GiantCombatArc.Centre)));
    }

    // The same strike under the armed swings' event name.
    public void StrikeMiddle()
    {
        sweeper.Sweep(arc.RelativeToBase(arc.GetRange(GiantCombatArc.Centre)));
    }

    // The centre range left to right.
    public void StrikeCentreReverse()
    {
        GiantCombatArc.GiantSweepRange range = arc.RelativeToBase(arc.GetRange(GiantCombatArc.Centre));
        sweeper.Sweep(new GiantCombatArc.GiantSweepRange(range.to, range.from, range.reach));
    }

    public void EndAction()
    {
        if (IsBusy)
            IsBusy = false;
    }

    public void BeginCarry()
    {
        StartCoroutine(GameConstants.Coroutines.Carry, target);
    }

    // The carried unit is finished: its hit receiver counts the grab, then
    // the unit goes. A unit without a receiver stops here with the engine's
    // null-reference error and stays.
    public void FinishCarry()
    {
        StopCoroutine(GameConstants.Coroutines.Carry);
        target.targetObject.GetComponent<HitReceiver>().ReceiveGrab();
        Destroy(target.targetObject);
    }

    public void TakeWeapon()
    {
        StartCoroutine(GameConstants.Coroutines.TakeWeapon);
    }

    // ---- The coroutines --------------------------------------------------------------------
    internal IEnumerator AttackRoutine()
    {
        return SwingRoutine(false);
    }

    internal IEnumerator GrabRoutine()
    {
        return SwingRoutine(true);
    }

    // The side clip weighs the target's angle from the body's forward vector
    // over 90 degrees, the front clip the rest; both follow the selector's
    // target, which need not be the one the action was handed, until the
    // front clip has played out or stopped. A grab first turns off every
    // collider of its target, so that the target no longer blocks or triggers.
    IEnumerator SwingRoutine(bool grab)
    {
        IsBusy = true;
        if (grab)
            foreach (Collider part in target.targetObject.GetComponentsInChildren<Collider>())
                part.enabled = false;
        AttackTarget tracked = selector.Current;
        float angle = AngleTo(tracked);
        float weight = AngleWeight(angle);
        int side = SideOf(tracked);
        string sideClip = grab ? GrabClip(side) : SideClip(side);
        string frontClip = grab ? GrabClip(GiantCombatArc.Centre) : FrontClip(side);
        AnimationState front = giantAnimation[frontClip];
        giantAnimation[sideClip].normalizedTime = 0f;
        front.normalizedTime = 0f;
        giantAnimation.Blend(frontClip, 1f - weight, 0f);
        if (weight > 0f)
            giantAnimation.Blend(sideClip, weight, 0f);
        while (front.normalizedTime < 1f && giantAnimation.IsPlaying(frontClip))
        {
            if (tracked != null)
            {
                angle = AngleTo(tracked);
                FaceSweeperToward(tracked);
            }
            weight = AngleWeight(angle);
            giantAnimation.Blend(frontClip, 1f - weight, 0f);
            giantAnimation.Blend(sideClip, weight, 0f);
            yield return null;
        }
        IsBusy = false;
        giantAnimation.Blend(sideClip, 0f);
        giantAnimation.Blend(frontClip, 0f);
    }

    internal IEnumerator PickUpRoutine()
    {
        IsBusy = true;
        string clip = GameConstants.Clips.PickUp;
        AnimationState state = giantAnimation[clip];
        state.normalizedTime = 0f;
        giantAnimation.Blend(clip, 1f, PickUpFade);
        while (state.normalizedTime < 1f && giantAnimation.IsPlaying(clip))
            yield return null;
        giantAnimation.Blend(clip, 0f, PickUpFade);
        yield return new WaitForSeconds(PickUpFade);
        IsBusy = false;
    }

    // Brings the carried object into the hand, then holds it there until
    // FinishCarry stops this. A missing object is logged; the routine then
    // stops with the engine's null-reference failure.
    internal IEnumerator CarryRoutine(AttackTarget carried)
    {
        Timer timer = new Timer(CarrySeconds);
        if (carried.targetObject == null)
        {
            Debug.LogError(GameConstants.Logs.MissingCarryTarget);
            Debug.Break();
        }
        Transform held = carried.targetObject.transform;
        Vector3 startForward = held.forward;
        Vector3 startPosition = held.position;
        while (timer)
        {
            MoveTowardHand(held, startForward, startPosition, timer.Progress);
            yield return null;
        }
        held.forward = hand.forward;
        held.position = hand.position;
        while (true)
        {
            MoveTowardHand(held, startForward, startPosition, 1f);
            yield return null;
        }
    }

    void MoveTowardHand(Transform held, Vector3 startForward, Vector3 startPosition, float progress)
    {
        held.forward = Vector3.Slerp(startForward, hand.forward, progress);
        held.position = Vector3.Lerp(startPosition, hand.position, progress);
    }

    // Brings the pick-up into the weapon slot, then takes up the weapon it
    // grants and removes the pick-up. The busy flag stays the pick-up's.
    internal IEnumerator TakeWeaponRoutine()
    {
        Transform slot = weaponRenderer.transform;
        Transform pickup = target.targetObject.transform;
        Vector3 startPosition = pickup.position;
        Quaternion startRotation = pickup.rotation;
        Timer timer = new Timer(TakeWeaponSeconds);
        while (timer)
        {
            float progress = timer.Progress;
            pickup.position = Vector3.Lerp(startPosition, slot.position, progress);
            pickup.rotation = Quaternion.Lerp(startRotation, slot.rotation, progress);
            yield return null;
        }
        pickup.position = slot.position;
        pickup.rotation = slot.rotation;
        WeaponMode granted = target.GetComponent<WeaponPickup>().mode;
        GameEvents.RaiseWeaponPickedUp(granted);
        SetWeaponMode(granted);
        Destroy(target.targetObject);
    }

    // ---- Angles, sides and clips -----------------------------------------------------------
    // Degrees between the body's forward vector and the direction to the
    // target, both flattened onto the ground.
    public float AngleTo(AttackTarget attacked)
    {
        Vector3 forward = GeometryUtil.FlattenY(body.forward).normalized;
        Vector3 toTarget = GeometryUtil.FlattenY(attacked.GetTransform().position - body.position).normalized;
        return Vector3.Angle(forward, toTarget);
    }

    // The side clip's share: none straight ahead, all of it from 90 degrees.
    public static float AngleWeight(float angle)
    {
        return Mathf.Clamp(angle / 90f, 0f, 1f);
    }

    // 2 for a target right of the body, 1 for one left of it or straight ahead.
    public int SideOf(AttackTarget attacked)
    {
        Vector3 toTarget = (attacked.GetTransform().position - body.position).normalized;
        return Vector3.Dot(toTarget, body.right) > 0f ? SideRight : SideLeft;
    }

    AttackClipSet CurrentClips
    {
        get { return weaponMode == WeaponMode.Armed ? armedClips : unarmedClips; }
    }

    public string SideClip(int side)
    {
        AttackClipSet clips = CurrentClips;
        return side == SideLeft ? clips.leftSide : side == SideRight ? clips.rightSide : "";
    }

    public string FrontClip(int side)
    {
        AttackClipSet clips = CurrentClips;
        return side == SideLeft ? clips.leftFront : side == SideRight ? clips.rightFront : "";
    }

    public string GrabClip(int side)
    {
        switch (side)
        {
        case GiantCombatArc.Centre:
            return grabClips.front;
        case SideLeft:
            return grabClips.left;
        case SideRight:
            return grabClips.right;
        default:
            return "";
        }
    }

    // Faces the sweeper along the ground toward the target.
    void FaceSweeperToward(AttackTarget tracked)
    {
        Transform own = sweeper.CachedTransform;
        own.forward = GeometryUtil.FlattenY(tracked.GetTransform().position - own.position);
    }

    // ---- Gizmos ----------------------------------------------------------------------------
    // The target's circle in magenta, and the body's two wedges ahead.
    void OnDrawGizmos()
    {
        if (target != null)
        {
            if (target.targetObject == null)
                Debug.Log(GameConstants.Logs.MissingTargetObject, target);
            else
            {
                GizmoLines.setColor(Color.magenta);
                GizmoDraw.DrawCircle(target.targetObject.transform.position, TargetGizmoRadius, TargetGizmoSegments);
            }
        }
        GizmoDraw.DrawWedge(body.position, body.forward, BodyGizmoWide);
        GizmoDraw.DrawWedge(body.position, body.forward, BodyGizmoNarrow);
    }
}
