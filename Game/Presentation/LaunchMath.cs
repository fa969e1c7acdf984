using OvanaEngine;

// The sums of a ballistic shot: the launch velocity that meets a led target
// under the projectile's own gravity, and one frame's step of the flight.
public static class LaunchMath
{
    // From S at target T moving at V: flight time t = |T - S| / speed, aim
    // at T + V t, and lift by gravity t / 2 so the arc comes down there. A
    // target at the launcher (or a speed of 0) has no flight time: zero.
    public static Vector3 Velocity(Vector3 from, Vector3 target, Vector3 targetVelocity, float speed, float gravity)
    {
        float distance = (target - from).magnitude;
        if (distance == 0f || speed == 0f)
            return Vector3.zero;
        float flightTime = distance / speed;
        Vector3 aim = target + targetVelocity * flightTime;
        Vector3 straight = (aim - from) * speed / distance;
        return straight + Vector3.up * (gravity * flightTime / 2f);
    }

    // The flight time of the same shot (0 for a target at the launcher).
    public static float FlightTime(Vector3 from, Vector3 target, float speed)
    {
        float distance = (target - from).magnitude;
        return speed == 0f ? 0f : distance / speed;
    }

    // One frame: gravity pulls the velocity down, the step follows it.
    public static Vector3 Step(ref Vector3 velocity, float gravity, float frameTime)
    {
        velocity += Vector3.down * (gravity * frameTime);
        return velocity * frameTime;
    }
}
