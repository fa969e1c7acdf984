namespace OvanaEngine
{
    // Applies a constant force to a rigid body.
    public class ConstantForce : Behaviour
    {
    }
}
