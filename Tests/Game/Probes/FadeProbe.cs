using System.Collections;
using OvanaEngine;

// The camera and renderer fades at 0.02 s a frame, in front of two cameras
// side by side (the right one's mask holds the excluded layer) and a cube
// of two materials, red and blue: a camera fade out over 1 s at time scale
// 1 and 0, the fade in after it, a fade over 0 s, the tinted viewports (a
// frame); then the renderer fades: from the current alpha, with the fade
// shader, with a replacement material, and on a renderer destroyed mid-fade.
public class FadeProbe : MonoBehaviour
{
    static string Seconds(float s)
    {
        return Rounding.Of(Mathf.Round(s * 50f) / 50f);
    }

    IEnumerator CameraFadeOut(string label, float timeScale)
    {
        CameraFade.Clear();
        Time.timeScale = timeScale;
        float from = Time.realtimeSinceStartup;
        CameraFade.FadeOut(1f);
        while (CameraFade.IsFading)
            yield return null;
        Probe.Log(label + ": real seconds, alpha, enabled",
                  Seconds(Time.realtimeSinceStartup - from) + ", " + CameraFade.Color.a + ", " + CameraFade.Instance.enabled);
        Time.timeScale = 1f;
    }

    IEnumerator Start()
    {
        yield return null;
        // ---- The camera fade ----
        yield return StartCoroutine(CameraFadeOut("FadeOut (1) at time scale 1", 1f));
        CameraFade.FadeIn(1f);
        while (CameraFade.IsFading)
            yield return null;
        Probe.Log("FadeIn (1) after it: alpha, enabled", CameraFade.Color.a + ", " + CameraFade.Instance.enabled);
        yield return StartCoroutine(CameraFadeOut("FadeOut (1) at time scale 0", 0f));
        CameraFade.Clear();
        CameraFade.FadeOut(0f);
        bool nan = float.IsNaN(CameraFade.Color.a);
        float atOnce = CameraFade.Color.a;
        while (CameraFade.IsFading)
        {
            nan |= float.IsNaN(CameraFade.Color.a);
            yield return null;
        }
        Probe.Log("FadeOut (0): alpha at once, any NaN, alpha at the end", atOnce + ", " + nan + ", " + CameraFade.Color.a);
        Probe.Log("the fader's object", CameraFade.Instance.name);

        CameraFade.SetColor(1f, 0f, 1f);
        CameraFade.SetOpaque();
        yield return null;
        yield return null;
        Probe.Log("magenta fade in frame", Time.frameCount);
        yield return null;
        CameraFade.Clear();
        CameraFade.SetColor(0f, 0f, 0f);
        yield return null;
        Probe.Log("cleared fade in frame", Time.frameCount);

        // ---- The renderer fade ----
        GameObject cube = GameObject.Find("Fade Cube");
        Renderer renderer = cube.renderer;
        Material[] materials = renderer.materials;
        RendererFade.FadeOut(renderer, 1f);
        float halfWay = 1f;
        for (int i = 0; i < 25; ++i)
            yield return null;
        halfWay = materials[0].color.a;
        for (int i = 0; i < 30; ++i)
            yield return null;
        Probe.Log("FadeOut (1): alpha half-way below the linear 0.5, at the end below 0.05",
                  (halfWay < 0.45f) + ", " + (materials[0].color.a < 0.05f));
        Probe.Log("FadeOut (1): the materials' own colours",
                  Rounding.Of(new Vector3(materials[0].color.r, materials[0].color.g, materials[0].color.b)) + " " +
                  Rounding.Of(new Vector3(materials[1].color.r, materials[1].color.g, materials[1].color.b)));
        foreach (Material m in materials)
            m.color = new Color(m.color.r, m.color.g, m.color.b, 1f);

        RendererFade.FadeOutWithShader(renderer, 0.2f);
        bool switched = true;
        foreach (Material m in renderer.materials)
            switched &= m.shader == RendererFade.FadeMaterial.shader;
        Probe.Log("FadeOutWithShader: every material on the fade shader, its name", switched + ", " + RendererFade.FadeMaterial.shader.name);
        yield return new WaitForSeconds(0.3f);

        Texture2D picture = new Texture2D(4, 4, TextureFormat.RGBA32, false);
        renderer.material.mainTexture = picture;
        Material replacement = new Material(RendererFade.FadeMaterial);
        RendererFade.FadeOutWithMaterial(renderer, 0.2f, replacement);
        yield return null;
        Probe.Log("FadeOutWithMaterial: the replacement's shader, the main texture kept",
                  renderer.material.shader.name + ", " + (renderer.material.mainTexture == picture));
        yield return new WaitForSeconds(0.3f);

        GameObject doomed = (GameObject)Instantiate(cube, cube.transform.position + new Vector3(0f, 3f, 0f), Quaternion.identity);
        int ended = -1;
        StartCoroutine(AwaitEnd(RendererFade.FadeOut(doomed.renderer, 1f), () => ended = Time.frameCount));
        for (int i = 0; i < 10; ++i)
            yield return null;
        int destroyedIn = Time.frameCount;
        Destroy(doomed);
        for (int i = 0; i < 10; ++i)
            yield return null;
        Probe.Log("a renderer destroyed mid-fade: frames from the destroy to the fade's end", ended - destroyedIn);
        Probe.Log("cases done in frame", Time.frameCount);
    }

    static IEnumerator AwaitEnd(Coroutine fade, System.Action then)
    {
        yield return fade;
        then();
    }
}
