namespace OvanaEngine
{
    // The axes a move or a turn is taken along: the world's or the transform's own.
    public enum Space
    {
        World = 0,
        Self = 1,
    }
}
