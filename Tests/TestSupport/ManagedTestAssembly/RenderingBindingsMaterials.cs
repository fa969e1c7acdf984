using System;
using OvanaEngine;

// The material and renderer-material bindings from script code, each call
// one line "call -> outcome" (see BindingReliability): materials made from
// shader text and from another material, values by name, passes, shaders,
// a renderer's shared and own materials, and every call on receivers and
// arguments the engine cannot use.
namespace OvanaTests
{
    public static partial class RenderingBindings
    {
        static string Text(Vector4 v) { return v.x + " " + v.y + " " + v.z + " " + v.w; }
        static string Names(Material[] materials)
        {
            return string.Join(",", Array.ConvertAll(materials, m => m == null ? "null" : m.name));
        }

        // ---- Materials -----------------------------------------------------------------------------
        public static Material MakeMaterial(string source) { return new Material(source); }

        public static string MaterialValues(Material m)
        {
            BindingReliability.Begin();
            Run("name", () => m.name);
            Run("shader", () => m.shader.name);
            Run("HasProperty(_Color)", () => m.HasProperty("_Color"));
            Run("HasProperty(_Missing)", () => m.HasProperty("_Missing"));
            Run("HasProperty(null)", () => m.HasProperty(null));
            Run("color", () => Text(m.color));
            Run("color set", () => { m.color = new Color(0.25f, 0.5f, 0.75f, 1); return Text(m.color); });
            Run("GetColor(_Color)", () => Text(m.GetColor("_Color")));
            Run("GetFloat(_Level)", () => m.GetFloat("_Level").ToString());
            Run("SetFloat(_Level)", () => { m.SetFloat("_Level", 0.75f); return m.GetFloat("_Level").ToString(); });
            Run("GetFloat(_Missing)", () => m.GetFloat("_Missing").ToString());
            Run("GetFloat(null)", () => m.GetFloat(null).ToString());
            Run("SetFloat(null)", () => m.SetFloat(null, 1));
            Run("SetColor(null)", () => m.SetColor(null, new Color(1, 1, 1, 1)));
            Run("SetVector then GetVector",
                () => { m.SetVector("_Offset", new Vector4(1, -2, 3.5f, 0.125f)); return Text(m.GetVector("_Offset")); });
            Run("GetVector(_Missing)", () => Text(m.GetVector("_Missing")));
            Run("SetPass(0)", () => m.SetPass(0));
            Run("SetPass(1)", () => m.SetPass(1));
            Run("SetPass(-1)", () => m.SetPass(-1));
            Run("SetPass(2)", () => m.SetPass(2));
            Run("new Material(m)", () =>
            {
                Material copy = new Material(m);
                return copy.name + " " + Text(copy.color) + " " + copy.GetFloat("_Level") + " " + (copy.shader == m.shader);
            });
            return BindingReliability.End();
        }

        public static string MaterialPasses(Material m)
        {
            BindingReliability.Begin();
            Run("SetPass(0)", () => m.SetPass(0));
            Run("SetPass(1)", () => m.SetPass(1));
            return BindingReliability.End();
        }

        static string Text(Vector2 v) { return v.x + " " + v.y; }

        // Textures, their offsets and matrices by name; arguments that are no texture.
        public static string MaterialTextures(Material m, Texture2D t, Texture2D destroyed, Texture notATexture)
        {
            BindingReliability.Begin();
            Run("mainTexture of none", () => m.mainTexture);
            Run("mainTexture = t", () => { m.mainTexture = t; return m.mainTexture == t; });
            Run("GetTexture(_MainTex)", () => m.GetTexture("_MainTex") == t);
            Run("GetTexture(_Missing)", () => m.GetTexture("_Missing"));
            Run("GetTexture(null)", () => m.GetTexture(null));
            Run("SetTexture(_MainTex, destroyed)", () => { m.SetTexture("_MainTex", destroyed); return m.mainTexture; });
            Run("SetTexture(_MainTex, not a texture)", () => { m.SetTexture("_MainTex", notATexture); return m.mainTexture; });
            m.mainTexture = t;
            Run("SetTexture(_MainTex, null)", () => { m.SetTexture("_MainTex", null); return m.mainTexture; });
            Run("SetTexture(null, t)", () => m.SetTexture(null, t));
            Run("mainTextureOffset", () => Text(m.mainTextureOffset));
            Run("mainTextureOffset set", () => { m.mainTextureOffset = new Vector2(0.25f, -0.5f); return Text(m.mainTextureOffset); });
            Run("GetTextureOffset(_Missing)", () => Text(m.GetTextureOffset("_Missing")));
            Run("SetTextureOffset(_Missing)",
                () => { m.SetTextureOffset("_Missing", new Vector2(1, 1)); return Text(m.GetTextureOffset("_Missing")); });
            Run("GetTextureOffset(null)", () => Text(m.GetTextureOffset(null)));
            Matrix4x4 matrix = Matrix4x4.identity;
            matrix.m03 = 7;
            Run("SetMatrix(_Placement)", () => m.SetMatrix("_Placement", matrix));
            Run("SetMatrix(null)", () => m.SetMatrix(null, matrix));
            return BindingReliability.End();
        }

        // The shader taken away, given back and handed objects that are no shader.
        public static string MaterialShaders(Material m, Shader other, Shader notAShader, Shader destroyed)
        {
            BindingReliability.Begin();
            Shader own = m.shader;
            Run("shader = other", () => { m.shader = other; return m.shader.name + " " + m.HasProperty("_Color"); });
            Run("shader = null", () => { m.shader = null; return m.shader.name; });
            Run("shader = own", () => { m.shader = own; return m.shader.name; });
            Run("shader = not a shader", () => { m.shader = notAShader; return m.shader.name; });
            m.shader = own;
            Run("shader = destroyed", () => { m.shader = destroyed; return m.shader.name; });
            return BindingReliability.End();
        }

        public static string MaterialSources(Material notAMaterial, Material destroyed)
        {
            BindingReliability.Begin();
            Run("new Material(null material)", () => new Material((Material)null));
            Run("new Material(not a material)", () => new Material(notAMaterial));
            Run("new Material(destroyed)", () => new Material(destroyed));
            Run("new Material(null text)", () => new Material((string)null).shader.name);
            return BindingReliability.End();
        }

        public static string MaterialReceiver(Material m)
        {
            BindingReliability.Begin();
            Run("get_shader", () => m.shader);
            Run("set_shader", () => { m.shader = null; });
            Run("SetPass", () => m.SetPass(0));
            Run("HasProperty", () => m.HasProperty("_Color"));
            Run("GetFloat", () => m.GetFloat("_Color"));
            Run("SetFloat", () => m.SetFloat("_Color", 1));
            Run("GetColor", () => m.GetColor("_Color"));
            Run("INTERNAL_CALL_SetColor", () => m.SetColor("_Color", new Color()));
            Run("INTERNAL_CALL_SetMatrix", () => m.SetMatrix("_Color", Matrix4x4.identity));
            Run("GetTexture", () => m.GetTexture("_MainTex"));
            Run("SetTexture", () => m.SetTexture("_MainTex", null));
            Run("Internal_GetTextureOffset", () => m.GetTextureOffset("_MainTex"));
            Run("INTERNAL_CALL_SetTextureOffset", () => m.SetTextureOffset("_MainTex", new Vector2()));
            return BindingReliability.End();
        }

        // ---- Renderer materials -----------------------------------------------------------------------
        public static string RendererMaterials(Renderer r, Material a, Material b, Material c)
        {
            BindingReliability.Begin();
            Run("sharedMaterial of no slot", () => r.sharedMaterial);
            r.materials = new Material[] { a, b, c };
            Run("sharedMaterial", () => r.sharedMaterial.name);
            Run("material", () => r.material.name);
            Run("material again", () => r.material == r.material);
            Run("sharedMaterial is the instance", () => r.sharedMaterial == r.material);
            Run("shared material unchanged", () => a.name);
            Run("materials", () => Names(r.materials));
            Run("materials again", () => { Material[] first = r.materials; return first[2] == r.materials[2]; });
            Run("material = null", () => { r.material = null; return Names(r.materials); });
            r.materials = new Material[] { a, b };
            Run("material = null on two slots", () => { r.material = null; return r.materials.Length; });
            Run("material = a", () => { r.material = a; return r.sharedMaterial == a; });
            Run("materials = null", () => { r.materials = null; });
            Run("materials kept", () => r.materials.Length);
            Run("materials = empty", () => { r.materials = new Material[0]; return r.materials.Length; });
            return BindingReliability.End();
        }

        // Elements no material stands behind leave their slots empty; an
        // array of another element type is refused.
        public static string RendererMaterialArguments(Renderer r, Material[] mixed, Material notAMaterial,
                                                       Material[] meshesAsMaterials)
        {
            BindingReliability.Begin();
            Run("materials = null, destroyed, not a material, a", () =>
            {
                r.materials = mixed;
                return r.sharedMaterial == null;
            });
            Run("material = not a material", () => { r.material = notAMaterial; return r.sharedMaterial; });
            Run("materials = Mesh[]", () => { r.materials = meshesAsMaterials; });
            return BindingReliability.End();
        }

        public static object Meshes() { return new Mesh[] { null }; }

        // ---- Fonts and textures drawn to the screen --------------------------------------------------------
        public static string FontMaterial(Font f, Material m, Material notAMaterial)
        {
            BindingReliability.Begin();
            Run("material of none", () => f.material);
            Run("material = m", () => { f.material = m; return f.material == m; });
            Run("material = not a material", () => { f.material = notAMaterial; return f.material; });
            Run("material = null", () => { f.material = null; return f.material; });
            return BindingReliability.End();
        }

        public static void DrawWhole(Texture t, Material m) { Graphics.DrawTexture(new Rect(10, 20, 30, 40), t, m); }

        public static void DrawBordered(Texture t)
        {
            Graphics.DrawTexture(new Rect(0, 0, 32, 32), t, new Rect(0, 0, 0.5f, 0.5f), 4, 4, 2, 2, null);
        }

        public static string FontReceiver(Font f)
        {
            BindingReliability.Begin();
            Run("get_material", () => f.material);
            Run("set_material", () => { f.material = null; });
            return BindingReliability.End();
        }
    }
}
