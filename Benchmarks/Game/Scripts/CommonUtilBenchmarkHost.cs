using System;

// CommonUtil's lazy Where then Select then Sum over 10^5 ints, against the
// same filter, projection and sum in a hand loop; with the bytes each
// allocates (the chain's iterators and delegates against none).
public static class CommonUtilBenchmarkHost
{
    static int[] numbers;
    static long allocated;

    static int[] Numbers(int count)
    {
        if (numbers == null || numbers.Length != count)
        {
            numbers = new int[count];
            for (int i = 0; i < count; ++i)
                numbers[i] = i;
        }
        return numbers;
    }

    public static int ThroughChain(int count)
    {
        int[] source = Numbers(count);
        long before = GC.GetAllocatedBytesForCurrentThread();
        int sum = CommonUtil.Sum(CommonUtil.Select(CommonUtil.Where(source, x => (x & 1) == 0), x => x * 3));
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    public static int ThroughHandLoop(int count)
    {
        int[] source = Numbers(count);
        long before = GC.GetAllocatedBytesForCurrentThread();
        int sum = 0;
        foreach (int x in source)
            if ((x & 1) == 0)
                sum = unchecked(sum + x * 3);
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    public static long LastAllocated() { return allocated; }
}
