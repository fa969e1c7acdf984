using System.Collections;
using OvanaEngine;

// Both fades given shader texts the parser refuses before their first use:
// each fade logs the parser's error, runs to its end and raises nothing.
public class FadeBadShaderProbe : MonoBehaviour
{
    const string Broken = "Shader \"Broken\" { SubShader { Pass { this is no pass";

    IEnumerator Start()
    {
        yield return null;
        RendererFade.shaderSource = Broken;
        CameraFade.overlaySource = Broken;
        Renderer renderer = GameObject.Find("Fade Cube").renderer;
        RendererFade.FadeOutWithShader(renderer, 0.2f);
        CameraFade.FadeOut(0.2f);
        yield return new WaitForSeconds(0.5f);
        Probe.Log("broken fade shaders: camera alpha, fading, a renderer material's alpha",
                  CameraFade.Color.a + ", " + CameraFade.IsFading + ", " + (renderer.material.color.a < 0.05f));
        Probe.Log("cases done in frame", Time.frameCount);
    }
}
