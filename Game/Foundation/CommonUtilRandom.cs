using System;
using System.Collections.Generic;

// The shared generator and the random picks of CommonUtil.
public static partial class CommonUtil
{
    // Made on first use and kept for the life of the application; the tests
    // on plain mono install a scripted generator here.
    internal static System.Random shared;

    public static System.Random Random
    {
        get
        {
            if (shared == null)
                shared = new System.Random();
            return shared;
        }
    }

    public static T RandomElement<T>(IEnumerable<T> sequence)
    {
        int n = Count(sequence);
        if (n <= 0)
            return default(T);
        return RandomElement(sequence, 0, n - 1);
    }

    public static T RandomElement<T>(IEnumerable<T> sequence, int max)
    {
        return RandomElement(sequence, 0, max);
    }

    // Both bounds are reachable: the index is rounded to the nearest, halves
    // to even, so each bound has half the chance of an inner index.
    public static T RandomElement<T>(IEnumerable<T> sequence, int min, int max)
    {
        double r = Random.NextDouble();
        int index = (int)Math.Round(r * (max - min)) + min;
        return ElementAt(sequence, index);
    }

    // Walks the elements with t = r x total weight; an element whose weight
    // reaches t is the pick, so with all weights 0 the first one wins. When
    // rounding leaves t above every weight, the last element is the pick.
    public static T WeightedRandom<T>(IEnumerable<T> sequence, Func<T, float> weight)
    {
        List<T> items = ToList(sequence);
        if (items.Count == 0)
            return default(T);
        float total = 0f;
        foreach (T item in items)
            total += weight(item);
        float t = (float)Random.NextDouble() * total;
        foreach (T item in items)
        {
            float w = weight(item);
            if (w >= t)
                return item;
            t -= w;
        }
        return items[items.Count - 1];
    }

    public static T WeightedRandom<T>(IEnumerable<T> sequence) where T : IWeighted
    {
        return WeightedRandom(sequence, item => item.GetWeight());
    }
}
