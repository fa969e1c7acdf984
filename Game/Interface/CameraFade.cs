using System.Collections;
using OvanaEngine;

// Tints the image of every camera with a full-viewport quad of the overlay
// colour, drawn with immediate GL after the camera has rendered its
// objects, at an opacity faded on real time (so a paused game does not stop
// it). A camera whose culling mask holds the excluded layer is never tinted.
// A singleton made on first use on an object of its own, kept across level
// loads; every operation is static.
//
// Sections: state; the singleton; fades; drawing.
public class CameraFade : MonoBehaviour
{
    // ---- State --------------------------------------------------------------------------------------
    // The quad's depth between the far clip plane (0) and the near one (1).
    public static float depthFraction = 1f;
    static CameraFade instance;
    static Material material;
    static bool isFading;
    static Color color = new Color(0f, 0f, 0f, 1f);
    // Replaceable before first use, so a test can hand the parser a text it refuses.
    public static string overlaySource = FadeShaderSources.CameraOverlay;

    public static bool IsFading
    {
        get { return isFading; }
    }

    public static Color Color
    {
        get { return color; }
    }

    // ---- The singleton ------------------------------------------------------------------------------
    public static CameraFade Instance
    {
        get
        {
            if (instance == null)
            {
                GameObject holder = new GameObject(GameConstants.Objects.CameraFader);
                DontDestroyOnLoad(holder);
                instance = holder.AddComponent<CameraFade>();
            }
            return instance;
        }
    }

    public static Material Material
    {
        get
        {
            if (material == null)
            {
                material = new Material(overlaySource);
                DontDestroyOnLoad(material);
            }
            return material;
        }
    }

    void OnDestroy()
    {
        instance = null;
        isFading = false;
        color.a = 0f;
    }

    // ---- Fades --------------------------------------------------------------------------------------
    public static void FadeIn(float seconds)
    {
        Instance.enabled = true;
        FadeTo(0f, seconds);
    }

    public static void FadeOut(float seconds)
    {
        Instance.enabled = true;
        FadeTo(1f, seconds);
    }

    public static void FadeTo(float target, float seconds)
    {
        CameraFade fader = Instance;
        if (isFading)
            fader.StopAllCoroutines();
        fader.StartCoroutine(fader.FadeRoutine(color.a, target, seconds));
    }

    public static void Clear()
    {
        CameraFade fader = Instance;
        fader.StopAllCoroutines();
        isFading = false;
        color.a = 0f;
        fader.enabled = false;
    }

    public static void SetOpaque()
    {
        CameraFade fader = Instance;
        fader.enabled = true;
        fader.StopAllCoroutines();
        isFading = false;
        color.a = 1f;
    }

    public static void SetColor(float r, float g, float b)
    {
        color = new Color(r, g, b, color.a);
    }

    // A span of 0 or less takes the end value at once rather than dividing by it.
    IEnumerator FadeRoutine(float from, float to, float seconds)
    {
        enabled = true;
        isFading = true;
        color.a = seconds > 0f ? from : to;
        yield return null;
        float start = GameClock.RealTime();
        while (seconds > 0f)
        {
            color.a = Mathf.Lerp(from, to, (GameClock.RealTime() - start) / seconds);
            yield return null;
            if (GameClock.RealTime() - start >= seconds)
                break;
        }
        yield return null;
        color.a = to;
        isFading = false;
        if (color.a == 0f)
            enabled = false;
    }

    // ---- Drawing ------------------------------------------------------------------------------------
    void OnRenderObject()
    {
        if (color.a == 0f)
            return;
        Camera camera = Camera.current;
        if (LayerUtil.LayerInMask(camera.cullingMask, GameConstants.Layers.FadeExcluded))
            return;
        float z = Mathf.Lerp(camera.farClipPlane, camera.nearClipPlane, depthFraction);
        GL.PushMatrix();
        GL.LoadOrtho();
        Material.SetPass(0);
        GL.Begin(GL.QUADS);
        GL.Color(color);
        GL.Vertex3(0f, 0f, z);
        GL.Vertex3(0f, 1f, z);
        GL.Vertex3(1f, 1f, z);
        GL.Vertex3(1f, 0f, z);
        GL.End();
        GL.PopMatrix();
    }
}
