using System;
using OvanaEngine;

// The skinned mesh renderer's bindings from script code, one line
// "call -> outcome" each: its mesh, bones, root bone, settings, bounds and
// baking, every call on missing and wrong-class receivers, and arguments of
// the wrong kind.
namespace OvanaTests
{
    public static partial class RenderingBindings
    {
        static string Names(Transform[] bones)
        {
            return string.Join(",", Array.ConvertAll(bones, b => b == null ? "null" : b.name));
        }

        // A quad with one bind pose per bone and a bone weight per vertex
        // (all on bone 0).
        public static Mesh MakeSkinnedQuad(int bindPoses)
        {
            Mesh m = MakeQuad();
            m.name = "SkinnedQuad";
            m.boneWeights = new BoneWeight[4];
            Matrix4x4[] poses = new Matrix4x4[bindPoses];
            for (int i = 0; i < bindPoses; ++i)
                poses[i] = Matrix4x4.identity;
            m.bindposes = poses;
            return m;
        }

        public static string SkinnedRenderer(SkinnedMeshRenderer r, Transform first, Transform second, Transform dead, Mesh mesh)
        {
            BindingReliability.Begin();
            Run("new bones", () => r.bones);
            Run("new rootBone", () => r.rootBone);
            Run("new sharedMesh", () => r.sharedMesh);
            Run("bones with a null one", () => { r.bones = new Transform[] { first, null, second }; return Names(r.bones); });
            Run("bones with a destroyed one", () => { r.bones = new Transform[] { dead, first }; return Names(r.bones); });
            Run("bones = null", () => { r.bones = null; return r.bones; });
            Run("rootBone = null", () => { r.rootBone = null; return r.rootBone; });
            Run("rootBone", () => { r.rootBone = second; return r.rootBone.name; });
            Run("rootBone = destroyed", () => { r.rootBone = dead; return r.rootBone; });
            Run("quality", () => { r.quality = 2; return r.quality; });
            Run("updateWhenOffscreen", () => { r.updateWhenOffscreen = true; return r.updateWhenOffscreen; });
            Run("updateWhenOffscreen = false", () => { r.updateWhenOffscreen = false; return r.updateWhenOffscreen; });
            Run("skinNormals = false", () => { r.skinNormals = false; return r.skinNormals; });
            Run("localBounds", () =>
            {
                Bounds box = new Bounds();
                box.center = new Vector3(1, 2, 3);
                box.extents = new Vector3(4, 6, 8);
                r.localBounds = box;
                return Text(r.localBounds);
            });
            Run("sharedMesh", () => { r.sharedMesh = mesh; return r.sharedMesh.name; });
            Run("BakeMesh with one bone too few", () =>
            {
                r.bones = new Transform[] { first };
                Mesh into = new Mesh();
                r.BakeMesh(into);
                return into.vertexCount;
            });
            Run("BakeMesh", () =>
            {
                r.bones = new Transform[] { first, second };
                Mesh into = new Mesh();
                r.BakeMesh(into);
                return into.vertexCount;
            });
            Run("BakeMesh into its own mesh", () => { r.BakeMesh(mesh); return mesh.vertexCount; });
            Run("BakeMesh(null)", () => r.BakeMesh(null));
            Run("sharedMesh = null", () => { r.sharedMesh = null; return r.sharedMesh; });
            Run("BakeMesh without a mesh", () =>
            {
                Mesh into = new Mesh();
                r.BakeMesh(into);
                return into.vertexCount;
            });
            return BindingReliability.End();
        }

        public static string SkinnedRendererReceiver(SkinnedMeshRenderer r)
        {
            BindingReliability.Begin();
            Run("get_bones", () => r.bones);
            Run("set_bones", () => { r.bones = new Transform[0]; });
            Run("set_bones(null)", () => { r.bones = null; });
            Run("get_rootBone", () => r.rootBone);
            Run("set_rootBone", () => { r.rootBone = null; });
            Run("get_quality", () => r.quality);
            Run("set_quality", () => { r.quality = 1; });
            Run("get_sharedMesh", () => r.sharedMesh);
            Run("set_sharedMesh", () => { r.sharedMesh = null; });
            Run("get_updateWhenOffscreen", () => r.updateWhenOffscreen);
            Run("set_updateWhenOffscreen", () => { r.updateWhenOffscreen = true; });
            Run("INTERNAL_get_localBounds", () => r.localBounds);
            Run("INTERNAL_set_localBounds", () => { r.localBounds = new Bounds(); });
            Run("BakeMesh", () => r.BakeMesh(new Mesh()));
            return BindingReliability.End();
        }

        // Arguments of another class than the call's (a game object as the
        // transform, the mesh and a bone, ints and meshes as bones), handed in past the
        // parameter types as a careless caller of the runtime could.
        public static string SkinnedRendererArguments(SkinnedMeshRenderer r, Transform notATransform, Mesh notAMesh,
                                                      Transform[] intsAsBones, Transform[] meshesAsBones,
                                                      Transform[] withAGameObject, Mesh mesh)
        {
            BindingReliability.Begin();
            Run("rootBone = a game object", () => { r.rootBone = notATransform; return r.rootBone; });
            Run("sharedMesh = a game object", () => { r.sharedMesh = mesh; r.sharedMesh = notAMesh; return r.sharedMesh; });
            Run("BakeMesh(a game object)", () => r.BakeMesh(notAMesh));
            Run("bones = int[]", () => { r.bones = intsAsBones; return r.bones; });
            Run("bones = Mesh[]", () => { r.bones = meshesAsBones; return r.bones; });
            Run("bones with a game object in them", () => { r.bones = withAGameObject; return Names(r.bones); });
            return BindingReliability.End();
        }
    }
}
