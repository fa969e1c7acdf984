using System;
using System.Collections;
using System.Collections.Generic;

// Random choices (a value other than the last one, uniform and weighted picks,
// picking and removing) and wrap-around remainders. Draws come from the
// engine's generator through GameRandom.
public static class RandomUtil
{
    // ---- Ranges ----------------------------------------------------------------------------
    // A draw from [min, max) other than excluded; excluded itself when the
    // range holds fewer than two values. Bounds are swapped when max < min.
    public static int RangeExcluding(int min, int max, int excluded)
    {
        if (max < min)
        {
            int swap = min;
            min = max;
            max = swap;
        }
        if (max - min < 2)
            return excluded;
        int draw;
        do
            draw = GameRandom.range(min, max);
        while (draw == excluded);
        return draw;
    }

    // ---- Uniform picks ---------------------------------------------------------------------
    public static T RandomElement<T>(T[] array)
    {
        if (array == null || array.Length == 0)
            return default(T);
        return array[GameRandom.range(0, array.Length)];
    }

    public static object RandomElement(Array array)
    {
        if (array == null || array.Length == 0)
            return null;
        return array.GetValue(GameRandom.range(0, array.Length));
    }

    public static object RandomElement(IList list)
    {
        if (list == null || list.Count == 0)
            return null;
        return list[GameRandom.range(0, list.Count)];
    }

    // An element at a random index, removed from the list; null for a null or empty list.
    public static object TakeRandom(IList list)
    {
        if (list == null || list.Count == 0)
            return null;
        int index = GameRandom.range(0, list.Count);
        object element = list[index];
        list.RemoveAt(index);
        return element;
    }

    // The same for a typed list, which must hold an element.
    public static T TakeRandom<T>(List<T> list)
    {
        if (list == null)
            throw new Exception(GameConstants.Logs.TakeFromNullList);
        if (list.Count == 0)
            throw new Exception(GameConstants.Logs.TakeFromEmptyList);
        int index = GameRandom.range(0, list.Count);
        T element = list[index];
        list.RemoveAt(index);
        return element;
    }

    // ---- Weighted picks --------------------------------------------------------------------
    // The first item whose running share of the total weight reaches a draw
    // from [0, 1], the last item when none does. No answer when items is
    // null or empty, or when the counts differ. A total of 0 compares
    // non-numbers, so the last item answers.
    public static T WeightedRandom<T>(List<T> items, List<float> weights)
    {
        if (items == null || items.Count == 0 || weights == null || items.Count != weights.Count)
            return default(T);
        return items[WeightedIndex(items.Count, i => weights[i])];
    }

    public static object WeightedRandom(Array items, float[] weights)
    {
        if (items == null || items.Length == 0 || weights == null || items.Length != weights.Length)
            return null;
        return items.GetValue(WeightedIndex(items.Length, i => weights[i]));
    }

    static int WeightedIndex(int count, Func<int, float> weight)
    {
        float r = GameRandom.value();
        float total = 0f;
        for (int i = 0; i < count; ++i)
            total += weight(i);
        float acc = 0f;
        for (int i = 0; i < count; ++i)
        {
            acc += weight(i) / total;
            if (i == count - 1 || acc >= r)
                return i;
        }
        return count - 1;
    }

    // The key whose running share of the total reaches a draw, in the
    // dictionary's order; past rounding, the last key.
    public static TKey WeightedRandomKey<TKey>(Dictionary<TKey, float> weights)
    {
        if (weights == null || weights.Count == 0)
            return default(TKey);
        float r = GameRandom.value();
        float total = 0f;
        foreach (KeyValuePair<TKey, float> entry in weights)
            total += entry.Value;
        float acc = 0f;
        TKey last = default(TKey);
        foreach (KeyValuePair<TKey, float> entry in weights)
        {
            acc += entry.Value / total;
            if (acc >= r)
                return entry.Key;
            last = entry.Key;
        }
        return last;
    }

    // ---- Wrap-around remainders ------------------------------------------------------------
    // a mod n made non-negative; n is not 0.
    public static int WrapIndex(int a, int n)
    {
        int remainder = a % n;
        return remainder < 0 ? remainder + n : remainder;
    }

    public static float WrapFloat(float a, float n)
    {
        float remainder = a % n;
        return remainder < 0f ? remainder + n : remainder;
    }

    public static int WrapAdd(int a, int b, int n) { return WrapIndex(a + b, n); }

    public static float WrapAddFloat(float a, float b, float n) { return WrapFloat(a + b, n); }
}
