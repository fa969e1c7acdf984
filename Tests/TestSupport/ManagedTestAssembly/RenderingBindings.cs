using System;
using OvanaEngine;

// The mesh, texture and renderer bindings from script code, each call one
// line "call -> outcome" (see BindingReliability): readable and unreadable
// meshes, textures made from script, and every call on null, destroyed and
// wrong-class receivers and with arguments of the wrong kind.
namespace OvanaTests
{
    public static partial class RenderingBindings
    {
        static void Run(string call, Func<object> body) { BindingReliability.Run(call, body); }
        static void Run(string call, Action body) { BindingReliability.Run(call, body); }

        static string Text(Vector3 v) { return v.x + " " + v.y + " " + v.z; }
        static string Text(Bounds b) { return Text(b.center) + " / " + Text(b.extents); }
        static string Text(Color c) { return c.r + " " + c.g + " " + c.b + " " + c.a; }

        static Vector3[] Quad()
        {
            return new Vector3[] { new Vector3(0, 0, 0), new Vector3(2, 0, 0), new Vector3(0, 1, 0), new Vector3(2, 1, 0) };
        }

        static readonly int[] QuadTriangles = { 0, 2, 1, 2, 3, 1 };

        // ---- Meshes ------------------------------------------------------------------------------
        public static Mesh MakeQuad()
        {
            Mesh m = new Mesh();
            m.name = "Quad";
            m.vertices = Quad();
            m.triangles = QuadTriangles;
            return m;
        }

        public static string ReadableMesh()
        {
            BindingReliability.Begin();
            Mesh m = new Mesh();
            m.name = "Quad";
            Run("new vertexCount", () => m.vertexCount);
            Run("new vertices", () => m.vertices);
            Run("new subMeshCount", () => m.subMeshCount);
            m.vertices = Quad();
            Run("vertices", () => m.vertices);
            Run("vertices[3]", () => Text(m.vertices[3]));
            Run("normals without normals", () => m.normals);
            Run("colors without colours", () => m.colors);
            Run("colors32 without colours", () => m.colors32);
            Run("uv without uv", () => m.uv);
            m.triangles = QuadTriangles;
            Run("triangles", () => string.Join(",", Array.ConvertAll(m.triangles, i => i.ToString())));
            m.RecalculateNormals();
            Run("normals[0]", () => Text(m.normals[0]));
            m.RecalculateBounds();
            Run("bounds", () => Text(m.bounds));
            Run("GetTopology(0)", () => (int)m.GetTopology(0));
            Run("GetTopology(-1)", () => (int)m.GetTopology(-1));
            Run("GetTopology(1)", () => (int)m.GetTopology(1));
            Run("subMeshCount = -1", () => { m.subMeshCount = -1; return m.subMeshCount; });
            Run("vertices of the wrong length", () => { m.vertices = new Vector3[3]; return m.vertexCount; });
            Run("uv of the vertex count", () => { m.uv = new Vector2[4]; return m.uv; });
            Run("tangents of the vertex count", () => { m.tangents = new Vector4[4]; return m.tangents; });
            Run("colors32 of the vertex count", () => { m.colors32 = new Color32[4]; return m.colors32; });
            Run("bindposes", () => m.bindposes);
            Run("boneWeights", () => m.boneWeights);
            Run("set_triangles on three submeshes", () => { m.subMeshCount = 3; m.triangles = QuadTriangles; return m.subMeshCount; });
            Run("GetTriangles(0)", () => m.GetTriangles(0));
            Run("GetIndices(0)", () => m.GetIndices(0));
            Run("GetTriangleStrip(0) back to triangles", () =>
            {
                Mesh strip = new Mesh();
                strip.vertices = Quad();
                strip.SetTriangleStrip(m.GetTriangleStrip(0), 0);
                return strip.GetTriangles(0).Length;
            });
            Run("SetIndices lines", () => { m.SetIndices(new int[] { 0, 1, 1, 3 }, MeshTopology.Lines, 0); return (int)m.GetTopology(0); });
            Run("CombineMeshes of two", () =>
            {
                Mesh quad = MakeQuad();
                CombineInstance[] combine = new CombineInstance[2];
                combine[0].mesh = quad;
                combine[0].transform = Matrix4x4.identity;
                combine[1].mesh = quad;
                combine[1].transform = Matrix4x4.TRS(new Vector3(0, 0, 5), Quaternion.identity, new Vector3(1, 1, 1));
                Mesh into = new Mesh();
                into.CombineMeshes(combine);
                return into.vertexCount + " " + into.triangles.Length + " " + Text(into.vertices[7]);
            });
            Run("CombineMeshes with a null mesh", () =>
            {
                CombineInstance[] combine = new CombineInstance[1];
                Mesh into = new Mesh();
                into.CombineMeshes(combine, true, false);
                return into.vertexCount;
            });
            Run("Clear", () => { m.Clear(); return m.triangles; });
            Run("isReadable", () => m.isReadable);
            return BindingReliability.End();
        }

        // A mesh the engine made unreadable.
        public static string UnreadableMesh(Mesh m)
        {
            BindingReliability.Begin();
            Run("isReadable", () => m.isReadable);
            Run("canAccess", () => m.canAccess);
            Run("vertices", () => m.vertices);
            Run("normals", () => m.normals);
            Run("uv2", () => m.uv2);
            Run("colors", () => m.colors);
            Run("triangles", () => m.triangles);
            Run("GetTriangles(0)", () => m.GetTriangles(0));
            Run("GetIndices(0)", () => m.GetIndices(0));
            Run("set_vertices", () => { m.vertices = Quad(); return m.vertexCount; });
            Run("RecalculateNormals", () => m.RecalculateNormals());
            Run("MarkDynamic", () => m.MarkDynamic());
            Run("vertexCount", () => m.vertexCount);
            Run("bindposes", () => m.bindposes);
            Run("boneWeights", () => m.boneWeights);
            Run("GetTopology(0)", () => (int)m.GetTopology(0));
            return BindingReliability.End();
        }

        // ---- Textures ----------------------------------------------------------------------------
        public static Texture2D MakeTexture(int width, int height)
        {
            return new Texture2D(width, height);
        }

        public static string Textures()
        {
            BindingReliability.Begin();
            Run("new Texture2D(10001, 4)", () => new Texture2D(10001, 4, TextureFormat.ARGB32, false));
            Run("new Texture2D(4, -1)", () => new Texture2D(4, -1));
            Run("new Texture2D(4, 4, format 99)", () => new Texture2D(4, 4, (TextureFormat)99, false));
            Texture2D t = new Texture2D(4, 2);
            Run("size", () => t.width + "x" + t.height);
            Run("Texture.width", () => ((Texture)t).width);
            Run("SetPixel", () =>
            {
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 4; ++x)
                        t.SetPixel(x, y, new Color(1, 0, 0, 1));
            });
            Run("SetPixel outside", () => t.SetPixel(40, -3, new Color(1, 0, 0, 1)));
            Run("Apply", () => t.Apply());
            Run("GetPixelBilinear", () => Text(t.GetPixelBilinear(0.875f, 0.75f)));
            return BindingReliability.End();
        }

        public static string UnreadableTexture(Texture2D t)
        {
            BindingReliability.Begin();
            Run("SetPixel", () => t.SetPixel(0, 0, new Color(1, 1, 1, 1)));
            Run("GetPixelBilinear", () => t.GetPixelBilinear(0, 0));
            Run("Apply", () => t.Apply());
            Run("width", () => t.width);
            return BindingReliability.End();
        }

        // ---- Receivers ---------------------------------------------------------------------------
        public static string MeshReceiver(Mesh m)
        {
            BindingReliability.Begin();
            Run("Clear", () => m.Clear());
            Run("get_isReadable", () => m.isReadable);
            Run("get_canAccess", () => m.canAccess);
            Run("get_vertices", () => m.vertices);
            Run("set_vertices", () => { m.vertices = Quad(); });
            Run("get_normals", () => m.normals);
            Run("set_normals", () => { m.normals = Quad(); });
            Run("get_tangents", () => m.tangents);
            Run("set_tangents", () => { m.tangents = new Vector4[4]; });
            Run("get_uv", () => m.uv);
            Run("set_uv", () => { m.uv = new Vector2[4]; });
            Run("get_uv2", () => m.uv2);
            Run("set_uv2", () => { m.uv2 = new Vector2[4]; });
            Run("get_colors", () => m.colors);
            Run("set_colors", () => { m.colors = new Color[4]; });
            Run("get_colors32", () => m.colors32);
            Run("set_colors32", () => { m.colors32 = new Color32[4]; });
            Run("RecalculateBounds", () => m.RecalculateBounds());
            Run("RecalculateNormals", () => m.RecalculateNormals());
            Run("Optimize", () => m.Optimize());
            Run("get_triangles", () => m.triangles);
            Run("set_triangles", () => { m.triangles = QuadTriangles; });
            Run("GetTriangles", () => m.GetTriangles(0));
            Run("SetTriangles", () => m.SetTriangles(QuadTriangles, 0));
            Run("GetIndices", () => m.GetIndices(0));
            Run("SetIndices", () => m.SetIndices(QuadTriangles, MeshTopology.Triangles, 0));
            Run("GetTopology", () => m.GetTopology(0));
            Run("get_vertexCount", () => m.vertexCount);
            Run("get_subMeshCount", () => m.subMeshCount);
            Run("set_subMeshCount", () => { m.subMeshCount = 1; });
            Run("SetTriangleStrip", () => m.SetTriangleStrip(QuadTriangles, 0));
            Run("GetTriangleStrip", () => m.GetTriangleStrip(0));
            Run("CombineMeshes", () => m.CombineMeshes(new CombineInstance[0]));
            Run("get_boneWeights", () => m.boneWeights);
            Run("set_boneWeights", () => { m.boneWeights = new BoneWeight[0]; });
            Run("get_bindposes", () => m.bindposes);
            Run("set_bindposes", () => { m.bindposes = new Matrix4x4[0]; });
            Run("MarkDynamic", () => m.MarkDynamic());
            Run("INTERNAL_get_bounds", () => m.bounds);
            Run("INTERNAL_set_bounds", () => { m.bounds = new Bounds(); });
            return BindingReliability.End();
        }

        // Texture's sizes are virtual: a wrong-class receiver is not sent here.
        public static string TextureReceiver(Texture2D t, RenderTexture r)
        {
            BindingReliability.Begin();
            Run("Texture.Internal_GetWidth", () => t.width);
            Run("Texture.Internal_GetHeight", () => t.height);
            Run("RenderTexture.Internal_GetWidth", () => r.width);
            Run("RenderTexture.Internal_GetHeight", () => r.height);
            Run("Apply", () => t.Apply());
            Run("INTERNAL_CALL_SetPixel", () => t.SetPixel(0, 0, new Color()));
            Run("GetPixelBilinear", () => t.GetPixelBilinear(0, 0));
            return BindingReliability.End();
        }

        public static string RendererReceiver(Renderer r)
        {
            BindingReliability.Begin();
            Run("get_enabled as stored", () => r.enabled);
            Run("set_enabled", () => { r.enabled = false; });
            Run("get_enabled after false", () => r.enabled);
            Run("set_enabled true", () => { r.enabled = true; });
            Run("get_enabled after true", () => r.enabled);
            Run("get_material", () => r.material);
            Run("set_material", () => { r.material = null; });
            Run("get_sharedMaterial", () => r.sharedMaterial);
            Run("get_materials", () => r.materials);
            Run("set_materials", () => { r.materials = new Material[0]; });
            Run("set_materials(null)", () => { r.materials = null; });
            return BindingReliability.End();
        }

        // Arrays of another element type than the call's, handed in past the
        // parameter types as a careless caller of the runtime could.
        public static string WrongArrays(Mesh m, Vector3[] intsAsVertices, Vector2[] vectorsAsUv, int[] vectorsAsTriangles,
                                         Matrix4x4[] vectorsAsPoses, CombineInstance[] intsAsCombine)
        {
            BindingReliability.Begin();
            Run("set_vertices(int[])", () => { m.vertices = intsAsVertices; return m.vertexCount; });
            Run("set_uv(Vector3[])", () => { m.uv = vectorsAsUv; return m.uv; });
            Run("set_triangles(Vector3[])", () => { m.triangles = vectorsAsTriangles; return m.subMeshCount; });
            Run("set_bindposes(Vector3[])", () => { m.bindposes = vectorsAsPoses; return m.bindposes; });
            Run("CombineMeshes(int[])", () => m.CombineMeshes(intsAsCombine, true, true));
            Run("CombineMeshes(null)", () => m.CombineMeshes(null, true, true));
            return BindingReliability.End();
        }

        public static object Ints() { return new int[4]; }
        public static object Vectors() { return new Vector3[4]; }
    }
}
