namespace OvanaEngine
{
    // Joins two rigid bodies on a hinge.
    public class HingeJoint : Component
    {
    }
}
