using OvanaEngine;

// Loops of the transform benchmarks: position reads and writes through the
// engine against the same on a managed struct field.
namespace OvanaTests
{
    public static class TransformLoops
    {
        static Transform moved;
        static Vector3 field;

        static Transform Moved()
        {
            if (moved == null)
                moved = new GameObject("benchmark").transform;
            return moved;
        }

        public static float PositionReadsAndWrites(int count)
        {
            Transform t = Moved();
            Vector3 step = new Vector3(1e-6f, 0f, 0f);
            for (int i = 0; i < count; ++i)
                t.position = t.position + step;
            return t.position.x;
        }

        public static float FieldReadsAndWrites(int count)
        {
            Vector3 step = new Vector3(1e-6f, 0f, 0f);
            for (int i = 0; i < count; ++i)
                field = field + step;
            return field.x;
        }
    }
}
