using OvanaEngine;

// Loops of mesh and texture calls for the benchmarks: each method makes the
// call the given number of times on objects Prepare made.
namespace OvanaTests
{
    public static class RenderingLoops
    {
        static Mesh s_Mesh;
        static Vector3[] s_Vertices;
        static Texture2D s_Texture;

        public static void Prepare(int vertexCount)
        {
            s_Vertices = new Vector3[vertexCount];
            for (int i = 0; i < vertexCount; ++i)
                s_Vertices[i] = new Vector3(i, i * 0.5f, -i);
            s_Mesh = new Mesh();
            s_Mesh.vertices = s_Vertices;
            s_Texture = new Texture2D(64, 64);
        }

        public static void GetVertices(int calls)
        {
            for (int i = 0; i < calls; ++i)
                s_Vertices = s_Mesh.vertices;
        }

        public static void SetVertices(int calls)
        {
            for (int i = 0; i < calls; ++i)
                s_Mesh.vertices = s_Vertices;
        }

        public static void SetPixel(int calls)
        {
            Color color = new Color(0.25f, 0.5f, 0.75f, 1f);
            for (int i = 0; i < calls; ++i)
                s_Texture.SetPixel(i & 63, (i >> 6) & 63, color);
        }
    }
}
