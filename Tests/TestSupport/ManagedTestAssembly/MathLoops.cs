using OvanaEngine;

// Loops of the math value types over one data set, for the benchmarks that
// time them against the engine's math on the same values.
namespace OvanaTests
{
    public static class MathLoops
    {
        static Vector3[] a;
        static Vector3[] b;
        static Quaternion[] rotations;
        static Matrix4x4[] matrices;
        static Vector3[] vectorResults;
        static float[] floatResults;
        static Matrix4x4[] matrixResults;

        // values holds, per record, two vectors, a rotation and a matrix (26 floats).
        public static void SetData(float[] values, int count)
        {
            a = new Vector3[count];
            b = new Vector3[count];
            rotations = new Quaternion[count];
            matrices = new Matrix4x4[count];
            vectorResults = new Vector3[count];
            floatResults = new float[count];
            matrixResults = new Matrix4x4[count];
            for (int i = 0; i < count; ++i)
            {
                int o = i * 26;
                a[i] = new Vector3(values[o], values[o + 1], values[o + 2]);
                b[i] = new Vector3(values[o + 3], values[o + 4], values[o + 5]);
                rotations[i] = new Quaternion(values[o + 6], values[o + 7], values[o + 8], values[o + 9]);
                for (int k = 0; k < 16; ++k)
                    matrices[i][k] = values[o + 10 + k];
            }
        }

        public static void Add(int count)
        {
            for (int i = 0; i < count; ++i)
                vectorResults[i] = a[i] + b[i];
        }

        public static void Dot(int count)
        {
            for (int i = 0; i < count; ++i)
                floatResults[i] = Vector3.Dot(a[i], b[i]);
        }

        public static void Cross(int count)
        {
            for (int i = 0; i < count; ++i)
                vectorResults[i] = Vector3.Cross(a[i], b[i]);
        }

        public static void Normalize(int count)
        {
            for (int i = 0; i < count; ++i)
                vectorResults[i] = Vector3.Normalize(a[i]);
        }

        public static void Rotate(int count)
        {
            for (int i = 0; i < count; ++i)
                vectorResults[i] = rotations[i] * a[i];
        }

        public static void MatrixProduct(int count)
        {
            for (int i = 0; i < count; ++i)
                matrixResults[i] = matrices[i] * matrices[count - 1 - i];
        }
    }
}
