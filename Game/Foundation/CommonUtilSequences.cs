using System;
using System.Collections;
using System.Collections.Generic;

// The eager sequence operations of CommonUtil: each enumerates its source at
// once. Elements are equal by their own equality (a null element matches only
// a null item); the natural order is the elements' default comparer.
public static partial class CommonUtil
{
    public static int Count<T>(IEnumerable<T> sequence)
    {
        int n = 0;
        foreach (T x in sequence)
            n++;
        return n;
    }

    public static bool Any<T>(IEnumerable<T> sequence)
    {
        using (IEnumerator<T> e = sequence.GetEnumerator())
            return e.MoveNext();
    }

    public static bool Any<T>(IEnumerable<T> sequence, Func<T, bool> predicate)
    {
        foreach (T x in sequence)
            if (predicate(x))
                return true;
        return false;
    }

    public static bool All<T>(IEnumerable<T> sequence, Func<T, bool> predicate)
    {
        foreach (T x in sequence)
            if (!predicate(x))
                return false;
        return true;
    }

    // The count is tested only after a passing element, so a sequence with
    // none gives false whatever n is.
    public static bool AtLeast<T>(IEnumerable<T> sequence, int n, Func<T, bool> predicate)
    {
        int count = 0;
        foreach (T x in sequence)
        {
            if (!predicate(x))
                continue;
            count++;
            if (count >= n)
                return true;
        }
        return false;
    }

    public static bool AtLeast<T>(IEnumerable<T> sequence, int n)
    {
        return AtLeast(sequence, n, x => true);
    }

    public static bool Contains<T>(IEnumerable<T> sequence, T item)
    {
        EqualityComparer<T> equal = EqualityComparer<T>.Default;
        foreach (T x in sequence)
            if (equal.Equals(x, item))
                return true;
        return false;
    }

    public static int IndexOf<T>(IEnumerable<T> sequence, T item)
    {
        EqualityComparer<T> equal = EqualityComparer<T>.Default;
        int index = 0;
        foreach (T x in sequence)
        {
            if (equal.Equals(x, item))
                return index;
            index++;
        }
        throw new ArgumentException("The sequence does not hold the item.", "item");
    }

    public static T ElementAt<T>(IEnumerable<T> sequence, int index)
    {
        if (index >= 0)
        {
            int i = 0;
            foreach (T x in sequence)
            {
                if (i == index)
                    return x;
                i++;
            }
        }
        throw new ArgumentOutOfRangeException("index", index, "No element at this position.");
    }

    // An empty sequence has no first element: an error, not a made-up default.
    public static T First<T>(IEnumerable<T> sequence)
    {
        using (IEnumerator<T> e = sequence.GetEnumerator())
        {
            if (!e.MoveNext())
                throw new InvalidOperationException("The sequence is empty.");
            return e.Current;
        }
    }

    public static T FirstOrDefault<T>(IEnumerable<T> sequence)
    {
        using (IEnumerator<T> e = sequence.GetEnumerator())
            return e.MoveNext() ? e.Current : default(T);
    }

    public static T Last<T>(IEnumerable<T> sequence)
    {
        bool found = false;
        T last = default(T);
        foreach (T x in sequence)
        {
            last = x;
            found = true;
        }
        if (!found)
            throw new InvalidOperationException("The sequence is empty.");
        return last;
    }

    public static int Sum(IEnumerable<int> sequence)
    {
        int sum = 0;
        foreach (int x in sequence)
            sum = unchecked(sum + x);
        return sum;
    }

    public static float Sum(IEnumerable<float> sequence)
    {
        float sum = 0f;
        foreach (float x in sequence)
            sum += x;
        return sum;
    }

    public static int Sum<T>(IEnumerable<T> sequence, Func<T, int> selector)
    {
        int sum = 0;
        foreach (T x in sequence)
            sum = unchecked(sum + selector(x));
        return sum;
    }

    public static float Sum<T>(IEnumerable<T> sequence, Func<T, float> selector)
    {
        float sum = 0f;
        foreach (T x in sequence)
            sum += selector(x);
        return sum;
    }

    public static float Average(IEnumerable<int> sequence)
    {
        int sum = 0, count = 0;
        foreach (int x in sequence)
        {
            sum = unchecked(sum + x);
            count++;
        }
        return count == 0 ? 0f : (float)sum / count;
    }

    public static float Average(IEnumerable<float> sequence)
    {
        float sum = 0f;
        int count = 0;
        foreach (float x in sequence)
        {
            sum += x;
            count++;
        }
        return count == 0 ? 0f : sum / count;
    }

    public static void ForEach<T>(IEnumerable<T> sequence, Action<T> action)
    {
        foreach (T x in sequence)
            action(x);
    }

    // Counts first, then fills in a second enumeration; a source that yields
    // more the second time fills only the counted length.
    public static T[] ToArray<T>(IEnumerable<T> sequence)
    {
        T[] array = new T[Count(sequence)];
        int i = 0;
        foreach (T x in sequence)
        {
            if (i == array.Length)
                break;
            array[i++] = x;
        }
        return array;
    }

    public static List<T> ToList<T>(IEnumerable<T> sequence)
    {
        List<T> list = new List<T>();
        foreach (T x in sequence)
            list.Add(x);
        return list;
    }

    public static Dictionary<K, V> ToDictionary<T, K, V>(IEnumerable<T> sequence, Func<T, K> key, Func<T, V> value)
    {
        Dictionary<K, V> dictionary = new Dictionary<K, V>();
        foreach (T x in sequence)
            dictionary.Add(key(x), value(x));
        return dictionary;
    }

    public static Dictionary<K, T> ToDictionary<T, K>(IEnumerable<T> sequence, Func<T, K> key)
    {
        return ToDictionary(sequence, key, x => x);
    }

    // Only a strictly smaller element replaces the minimum, so of several
    // equal minima the first is the answer.
    public static T Min<T>(IEnumerable<T> sequence, Comparison<T> comparison)
    {
        bool any = false;
        T min = default(T);
        foreach (T x in sequence)
        {
            if (!any || comparison(x, min) < 0)
                min = x;
            any = true;
        }
        return min;
    }

    public static T Min<T>(IEnumerable<T> sequence)
    {
        return Min(sequence, NaturalOrder<T>());
    }

    public static T MinBy<T, K>(IEnumerable<T> sequence, Func<T, K> key)
    {
        return Min(sequence, KeyOrder(key));
    }

    // The smallest when nothing ties with it: the default when the sequence
    // is empty or the runner-up equals the smallest.
    public static T UniqueMin<T>(IEnumerable<T> sequence, Comparison<T> comparison)
    {
        bool any = false, hasRunnerUp = false;
        T min = default(T), runnerUp = default(T);
        foreach (T x in sequence)
        {
            if (!any)
            {
                min = x;
                any = true;
            }
            else if (comparison(x, min) < 0)
            {
                runnerUp = min;
                hasRunnerUp = true;
                min = x;
            }
            else if (!hasRunnerUp || comparison(runnerUp, x) > 0)
            {
                runnerUp = x;
                hasRunnerUp = true;
            }
        }
        if (!any || (hasRunnerUp && EqualityComparer<T>.Default.Equals(min, runnerUp)))
            return default(T);
        return min;
    }

    public static T UniqueMin<T>(IEnumerable<T> sequence)
    {
        return UniqueMin(sequence, NaturalOrder<T>());
    }

    public static T UniqueMinBy<T, K>(IEnumerable<T> sequence, Func<T, K> key)
    {
        return UniqueMin(sequence, KeyOrder(key));
    }

    static Comparison<T> NaturalOrder<T>()
    {
        Comparer<T> comparer = Comparer<T>.Default;
        return comparer.Compare;
    }

    static Comparison<T> KeyOrder<T, K>(Func<T, K> key)
    {
        Comparer<K> comparer = Comparer<K>.Default;
        return (a, b) => comparer.Compare(key(a), key(b));
    }
}
