public static class SnapUtil
{
    // The remainder keeps the value's sign: a value of 0 or more goes to the
    // nearest multiple of step (half a step going up), a negative one to the
    // multiple next towards zero.
    public static float Snap(float value, float step)
    {
        float r = value % step;
        if (r < step / 2f)
            return value - r;
        return value + (step - r);
    }
}
