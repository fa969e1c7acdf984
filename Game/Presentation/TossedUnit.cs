using System.Collections;
using OvanaEngine;

// A unit the giant knocked away: it hops along an arc away from the giant,
// lands on the ground a ray finds, lines an axis up with the ground, leaves
// a landing effect, then runs off sideways or lies still until it goes.
// A weak hit (not credited) in its first frame shortens and lowers the hop.
public class TossedUnit : MonoBehaviour
{
    public const float GroundRayLift = 10f;
    public const float GroundRayLength = 40f;
    public const float LandingLift = 0.2f;
    public const float AlignRate = 25f;
    public const float LyingSeconds = 5f;
    public const float RunSpeed = 8f;
    public const float RunSeconds = 5f;

    public string hopClip;
    public string runClip;
    public GameObject landingEffect;
    public GameObject giant;
    public Animation unitAnimation;
    public int groundLayers;
    public AlignAxis inFlightAxis = AlignAxis.Up;
    public AlignAxis landingAxis = AlignAxis.Forward;
    public bool runAfterLanding;
    public Vector3 direction;
    public Vector3 hopDisplacement;
    public Vector3 landingPoint;
    public float duration = 1.25f;
    public float speed = 20f;
    public float minimumHeight = 3f;
    public float maximumHeight = 6f;
    Transform cachedTransform;

    void Start()
    {
        cachedTransform = transform;
        unitAnimation = GetComponent<Animation>();
        giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        Vector3 from = giant != null ? giant.transform.position : cachedTransform.position - TossPlan.ReferenceOffset;
        float yaw = TossPlan.Yaw(GameRandom.floatRange(-TossPlan.YawLimit, TossPlan.YawLimit));
        direction = TossPlan.Direction(cachedTransform.position, from, yaw);
        StartCoroutine(GameConstants.Artillery.Hop);
    }

    public void PlayClip(string clip)
    {
        if (unitAnimation != null && !string.IsNullOrEmpty(clip))
            unitAnimation.CrossFade(clip, 0.2f, PlayMode.StopAll);
    }

    // The giant's strike: a hit that is not credited throws weakly.
    void OnHit(HitInfo hit)
    {
        if (hit.credited)
            return;
        duration *= TossPlan.WeakFactor;
        speed *= TossPlan.WeakFactor;
        minimumHeight *= TossPlan.WeakFactor;
        maximumHeight *= TossPlan.WeakFactor;
    }

    IEnumerator HopRoutine()
    {
        yield return null;
        PlayClip(hopClip);
        float scale = GameRandom.floatRange(0.8f, 1.2f);
        Timer timer = new Timer(duration);
        speed *= scale;
        hopDisplacement = TossPlan.Displacement(direction, duration, speed);
        landingPoint = cachedTransform.position + hopDisplacement;
        Vector3 normal = Vector3.up;
        RaycastHit ground;
        int mask = groundLayers | (1 << GameConstants.Artillery.LandingLayer);
        if (Physics.Raycast(landingPoint + Vector3.up * GroundRayLift, Vector3.down, out ground, GroundRayLength, mask))
        {
            landingPoint = ground.point + Vector3.up * LandingLift;
            normal = ground.normal;
        }
        Vector3 start = cachedTransform.position;
        Vector3 end = landingPoint;
        float height = GameRandom.floatRange(minimumHeight, maximumHeight);
        while (timer)
        {
            cachedTransform.position = TossPlan.PositionAt(start, end, height, timer.Progress);
            Vector3 axis = TossPlan.Axis(cachedTransform, inFlightAxis);
            TossPlan.SetAxis(cachedTransform, inFlightAxis, Vector3.Slerp(axis, normal, Time.deltaTime * AlignRate));
            yield return null;
        }
        cachedTransform.position = end;
        TossPlan.SetAxis(cachedTransform, landingAxis, normal);
        // A landed unit no longer blocks the giant or its strikes.
        Collider body = GetComponent<Collider>();
        if (body != null)
            Object.Destroy(body);
        if (landingEffect != null)
            Object.Instantiate(landingEffect, cachedTransform.position, Quaternion.identity);
        if (runAfterLanding)
            yield return StartCoroutine(RunRoutine());
        else
            yield return new WaitForSeconds(LyingSeconds);
        Object.Destroy(gameObject);
    }

    IEnumerator RunRoutine()
    {
        Vector3 run = cachedTransform.position.x > 0f ? Vector3.right : Vector3.left;
        if (Physics.Raycast(cachedTransform.position + Vector3.up, Vector3.down, 2f, groundLayers))
            PlayClip(runClip);
        else
            run = Vector3.zero;
        yield return new WaitForSeconds(0.2f);
        Timer timer = new Timer(RunSeconds);
        while (timer)
        {
            cachedTransform.position += run * (RunSpeed * Time.deltaTime);
            if (run != Vector3.zero)
                cachedTransform.forward = run;
            yield return null;
        }
    }
}
