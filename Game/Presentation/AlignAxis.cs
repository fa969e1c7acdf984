// The unit axis that follows the ground normal.
public enum AlignAxis
{
    Up = 0,
    Forward = 1,
    Right = 2,
}
