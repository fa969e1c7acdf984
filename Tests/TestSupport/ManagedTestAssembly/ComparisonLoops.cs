using OvanaEngine;

// Loops the benchmarks time: the engine's null test of live wrappers against
// a plain reference test of the same wrappers. Both read the same array
// slots, so the difference is the comparison itself.
namespace OvanaTests
{
    public static class ComparisonLoops
    {
        public static int EngineNullTests(GameObject[] wrappers, int count)
        {
            int live = 0;
            int mask = wrappers.Length - 1;
            for (int i = 0; i < count; ++i)
            {
                if (!(wrappers[i & mask] == null))
                    ++live;
            }
            return live;
        }

        public static int ReferenceNullTests(GameObject[] wrappers, int count)
        {
            int live = 0;
            int mask = wrappers.Length - 1;
            for (int i = 0; i < count; ++i)
            {
                if (!((object)wrappers[i & mask] == null))
                    ++live;
            }
            return live;
        }
    }
}
