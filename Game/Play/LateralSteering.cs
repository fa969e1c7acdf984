using OvanaEngine;

// The giant's sideways steering toward a wanted offset from the path's
// centre line: an acceleration of 25 units/s² in the steering direction,
// the sideways speed held to the forward speed's side limit, a reversal
// starting again from rest, and the step slowed linearly within 2 units of
// the wanted offset. Pure, so that the mover's state is all it changes.
public static class LateralSteering
{
    public const float Acceleration = 25f;
    // Within this distance of the wanted offset the step shrinks in proportion.
    public const float SlowingDistance = 2f;

    // The local x of the target, clamped to ± maxOffset.
    public static float WantedOffset(float localX, float maxOffset)
    {
        return Mathf.Clamp(localX, -maxOffset, maxOffset);
    }

    // One frame: moves offset toward wanted; a difference of 0 steers right
    // (sign +1) with a step of 0.
    public static void Step(ref float offset, ref float velocity, ref float steerSign, float wanted, float sideLimit,
                            float dt)
    {
        float difference = wanted - offset;
        float remaining = Mathf.Abs(difference);
        float sign = Mathf.Sign(difference);
        velocity = Mathf.Clamp(velocity + sign * Acceleration * dt, -sideLimit, sideLimit);
        if (sign != steerSign)
        {
            velocity = 0f;
            steerSign = sign;
        }
        float step = velocity * dt;
        if (remaining <= SlowingDistance)
            step *= remaining / SlowingDistance;
        offset += step;
    }
}
