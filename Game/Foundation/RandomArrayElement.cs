using System;

// A random element of an array of any element type, drawn from the engine's
// generator as Random.Range (0, length); null for a null or empty array.
// The caller converts the answer to the element type.
public static class RandomArrayElement
{
    public static object Pick(Array array)
    {
        return RandomUtil.RandomElement(array);
    }
}
