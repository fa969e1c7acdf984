using System.Collections;
using OvanaEngine;

// Fades the materials of one renderer to transparent on scaled game time,
// optionally after switching them to the fade shader or to a replacement
// material. Every fade runs on the persistent coroutine runner, so it
// outlives whoever asked for it; a renderer destroyed mid-fade ends the
// fade at the next frame. Each material keeps its own red, green and blue.
public static class RendererFade
{
    // Replaceable before first use, so a test can hand the parser a text it refuses.
    public static string shaderSource = FadeShaderSources.RendererFade;
    static Material fadeMaterial;

    public static Material FadeMaterial
    {
        get
        {
            if (fadeMaterial == null)
                fadeMaterial = new Material(shaderSource);
            return fadeMaterial;
        }
    }

    public static Coroutine FadeOut(Renderer renderer, float seconds)
    {
        return CoroutineRunner.Run(FadeRoutine(renderer, seconds, true));
    }

    public static Coroutine FadeOutWithShader(Renderer renderer, float seconds)
    {
        return CoroutineRunner.Run(WithShaderRoutine(renderer, seconds));
    }

    public static Coroutine FadeOutWithMaterial(Renderer renderer, float seconds, Material material)
    {
        return CoroutineRunner.Run(WithMaterialRoutine(renderer, seconds, material));
    }

    static IEnumerator WithShaderRoutine(Renderer renderer, float seconds)
    {
        Shader shader = FadeMaterial.shader;
        foreach (Material material in renderer.materials)
            material.shader = shader;
        yield return CoroutineRunner.Run(FadeRoutine(renderer, seconds, true));
    }

    static IEnumerator WithMaterialRoutine(Renderer renderer, float seconds, Material material)
    {
        Texture texture = renderer.material.mainTexture;
        renderer.material = material;
        renderer.material.mainTexture = texture;
        yield return CoroutineRunner.Run(FadeRoutine(renderer, seconds, true));
    }

    // From the current alpha the start is read again every frame, so the
    // fade approaches 0 faster than linearly.
    public static IEnumerator FadeRoutine(Renderer renderer, float seconds, bool fromCurrentAlpha)
    {
        Material[] materials = renderer.materials;
        Timer timer = new Timer(seconds);
        while (timer && renderer != null)
        {
            float progress = timer.Progress;
            for (int i = 0; i < materials.Length; ++i)
            {
                Color own = materials[i].color;
                float start = fromCurrentAlpha ? own.a : 1f;
                materials[i].color = new Color(own.r, own.g, own.b, Mathf.Lerp(start, 0f, progress));
            }
            yield return null;
        }
        yield return null;
    }
}
