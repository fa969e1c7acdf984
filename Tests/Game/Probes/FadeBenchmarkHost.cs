using OvanaEngine;

// The camera fade benchmark's host in its scene: the fade made at start and
// held at half opacity, switched on and off by the benchmark (off, its
// render-object call leaves the camera's render). The benchmark reaches it
// through its static calls.
public class FadeBenchmarkHost : MonoBehaviour
{
    public const float HeldAlpha = 0.5f;
    static FadeBenchmarkHost instance;

    void Awake()
    {
        instance = this;
    }

    void Start()
    {
        CameraFade.SetColor(0f, 0f, 0f);
        CameraFade.FadeTo(HeldAlpha, 0f);
    }

    // True once the fade holds its opacity and draws.
    public static bool Ready()
    {
        return instance != null && !CameraFade.IsFading && CameraFade.Color.a == HeldAlpha &&
               CameraFade.Instance.enabled;
    }

    public static void Show(bool on)
    {
        CameraFade.Instance.enabled = on;
    }
}
