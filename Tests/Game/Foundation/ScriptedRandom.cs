using System;
using System.Collections.Generic;

namespace GameTests.Foundation
{
    // A generator that answers the doubles a test lines up, then repeats the last one.
    class ScriptedRandom : Random
    {
        readonly Queue<double> draws = new Queue<double>();
        double last;

        public ScriptedRandom(params double[] values)
        {
            foreach (double v in values)
                draws.Enqueue(v);
        }

        protected override double Sample()
        {
            if (draws.Count > 0)
                last = draws.Dequeue();
            return last;
        }

        public override double NextDouble() { return Sample(); }
    }

    // A source that records how far it was read and whether its enumerator was released.
    class ReadCounter<T> : IEnumerable<T>
    {
        readonly T[] items;
        public int reads;
        public int disposed;

        public ReadCounter(params T[] items) { this.items = items; }

        public IEnumerator<T> GetEnumerator()
        {
            try
            {
                foreach (T item in items)
                {
                    reads++;
                    yield return item;
                }
            }
            finally
            {
                disposed++;
            }
        }

        System.Collections.IEnumerator System.Collections.IEnumerable.GetEnumerator() { return GetEnumerator(); }
    }
}
