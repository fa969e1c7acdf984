using System;
using System.Collections;
using System.Collections.Generic;

// The lazy sequence operations of CommonUtil: each answers a sequence that
// reads its source only while it is enumerated, starts afresh at every
// enumeration and releases its source enumerators when abandoned.
public static partial class CommonUtil
{
    public static IEnumerable<R> Select<T, R>(IEnumerable<T> sequence, Func<T, R> selector)
    {
        foreach (T x in sequence)
            yield return selector(x);
    }

    public static IEnumerable<T> Where<T>(IEnumerable<T> sequence, Func<T, bool> predicate)
    {
        foreach (T x in sequence)
            if (predicate(x))
                yield return x;
    }

    public static IEnumerable<R> SelectWhere<T, R>(IEnumerable<T> sequence, Func<T, bool> predicate, Func<T, R> selector)
    {
        foreach (T x in sequence)
            if (predicate(x))
                yield return selector(x);
    }

    public static IEnumerable<R> SelectMany<T, R>(IEnumerable<T> sequence, Func<T, IEnumerable<R>> selector)
    {
        foreach (T x in sequence)
            foreach (R y in selector(x))
                yield return y;
    }

    public static IEnumerable<T> Distinct<T>(IEnumerable<T> sequence)
    {
        List<T> seen = new List<T>();
        foreach (T x in sequence)
        {
            if (seen.Contains(x))
                continue;
            seen.Add(x);
            yield return x;
        }
    }

    // The stop is found by reading one element more: n + 1 are read.
    public static IEnumerable<T> Take<T>(IEnumerable<T> sequence, int n)
    {
        int taken = 0;
        foreach (T x in sequence)
        {
            if (taken >= n)
                yield break;
            taken++;
            yield return x;
        }
    }

    public static IEnumerable<T> TakeWhile<T>(IEnumerable<T> sequence, Func<T, bool> predicate)
    {
        foreach (T x in sequence)
        {
            if (!predicate(x))
                yield break;
            yield return x;
        }
    }

    public static IEnumerable<T> Concat<T>(IEnumerable<T> first, IEnumerable<T> second)
    {
        foreach (T x in first)
            yield return x;
        foreach (T x in second)
            yield return x;
    }

    public static IEnumerable<T> Cast<T>(IEnumerable sequence)
    {
        foreach (object x in sequence)
            yield return Convert<T>(x);
    }

    // The minimum is found when the operation is called; its equals follow lazily.
    public static IEnumerable<T> AllMin<T>(IEnumerable<T> sequence, Comparison<T> comparison)
    {
        T min = Min(sequence, comparison);
        return EqualTo(sequence, comparison, min);
    }

    public static IEnumerable<T> AllMin<T>(IEnumerable<T> sequence)
    {
        return AllMin(sequence, NaturalOrder<T>());
    }

    public static IEnumerable<T> AllMinBy<T, K>(IEnumerable<T> sequence, Func<T, K> key)
    {
        return AllMin(sequence, KeyOrder(key));
    }

    // The most frequent elements, in the order they first appear. The counts
    // are taken when the operation is called; a null element is the
    // dictionary's error.
    public static IEnumerable<T> Mode<T>(IEnumerable<T> sequence)
    {
        Dictionary<T, int> counts = new Dictionary<T, int>();
        foreach (T x in sequence)
        {
            int count;
            counts[x] = counts.TryGetValue(x, out count) ? count + 1 : 1;
        }
        return Select(AllMinBy(counts, entry => -entry.Value), entry => entry.Key);
    }

    static IEnumerable<T> EqualTo<T>(IEnumerable<T> sequence, Comparison<T> comparison, T min)
    {
        foreach (T x in sequence)
            if (comparison(x, min) == 0)
                yield return x;
    }

    // A value conversion where one applies (an int to a float, say), else a
    // type-safe cast; what fits neither is the invalid-cast error.
    static T Convert<T>(object x)
    {
        if (x is T)
            return (T)x;
        Type type = Nullable.GetUnderlyingType(typeof(T)) ?? typeof(T);
        if (x == null)
        {
            if (default(T) == null)
                return default(T);
            throw new InvalidCastException("A null element is no " + typeof(T).Name + ".");
        }
        if (x is IConvertible && typeof(IConvertible).IsAssignableFrom(type) && !type.IsEnum)
        {
            try
            {
                return (T)System.Convert.ChangeType(x, type);
            }
            catch (FormatException e)
            {
                throw new InvalidCastException(e.Message, e);
            }
            catch (OverflowException e)
            {
                throw new InvalidCastException(e.Message, e);
            }
        }
        throw new InvalidCastException("A " + x.GetType().Name + " is no " + typeof(T).Name + ".");
    }
}
