using System;

// The names of the four swing clips of one weapon mode: the side and front
// swings at a target on the right, then those at a target on the left or
// straight ahead.
[Serializable]
public class AttackClipSet
{
    public string rightSide;
    public string rightFront;
    public string leftSide;
    public string leftFront;
}
