using System;
using System.Collections.Generic;

// The text lookups timed from the benchmark: Localization.Get on an
// installed table against the same texts in a plain dictionary, each loop
// answering the bytes it allocated.
public static class TextBenchmarkHost
{
    static Dictionary<string, string> reference;
    static int sink;

    // Installs the table the document holds; false when it does not read.
    public static bool Install(string document)
    {
        TextTable table = new TextTable();
        table.Parse(document, "benchmark");
        Localization.Install(table);
        reference = new Dictionary<string, string>(table.texts);
        return table.texts.Count > 0;
    }

    public static long GetMany(int count, string key)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        int length = 0;
        for (int i = 0; i < count; ++i)
            length += Localization.Get(key).Length;
        long bytes = GC.GetAllocatedBytesForCurrentThread() - before;
        sink = length;
        return bytes;
    }

    public static long LookUpMany(int count, string key)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        int length = 0;
        string text;
        for (int i = 0; i < count; ++i)
            length += reference.TryGetValue(key, out text) ? text.Length : 0;
        long bytes = GC.GetAllocatedBytesForCurrentThread() - before;
        sink = length;
        return bytes;
    }
}
