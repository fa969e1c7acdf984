using System.Collections;
using OvanaEngine;

// Darkens and uncovers the whole screen: one black overlay drawn over every
// other GUI at a variable opacity, faded on real time so that a slowed or
// paused game does not stop it. The fader is a singleton, found in the scene
// or made on first use on an object of its own, that survives level loads,
// so a fade begun before a load carries on over it. While its opacity is 0 it is disabled and
// costs nothing a frame; its fade keeps running while it is disabled.
//
// Every static fade returns the engine's handle of the fade it started: a
// coroutine that yields the handle resumes when the fade has ended.
public class ScreenFader : MonoBehaviour
{
    public const float DefaultDuration = 0.3f;

    // Lower depths draw over higher ones. Screens drawn over a dimmed game
    // set it to 0 while they are shown.
    public int depth = -1000;
    public float alpha;

    static ScreenFader instance;
    // Its own alpha is not used.
    public static Color overlayColor = new Color(0f, 0f, 0f, 1f);

    // Enabled exactly while the opacity is above 0.
    public float Alpha
    {
        get { return alpha; }
        set
        {
            alpha = value;
            enabled = value > 0f;
        }
    }

    // The singleton, as the interface's other services: when there is none
    // or the engine destroyed it, a fader placed in the scene, else a new
    // one at opacity 0; either is kept across level loads.
    public static ScreenFader Instance
    {
        get
        {
            if (instance == null)
            {
                instance = (ScreenFader)Object.FindObjectOfType(typeof(ScreenFader));
                if (instance == null)
                    instance = new GameObject(GameConstants.Objects.ScreenFader).AddComponent<ScreenFader>();
                Object.DontDestroyOnLoad(instance.gameObject);
            }
            return instance;
        }
    }

    public static Coroutine FadeIn()
    {
        return Fade(0f, DefaultDuration);
    }

    public static Coroutine FadeIn(float seconds)
    {
        return Fade(0f, seconds);
    }

    public static Coroutine FadeOut()
    {
        return Fade(1f, DefaultDuration);
    }

    public static Coroutine FadeOut(float seconds)
    {
        return Fade(1f, seconds);
    }

    public static Coroutine SetClear()
    {
        return Fade(0f, 0f);
    }

    public static Coroutine SetBlack()
    {
        return Fade(1f, 0f);
    }

    public static Coroutine Fade(float target, float seconds)
    {
        return Instance.StartFade(target, seconds);
    }

    // A fade under way is abandoned where it stands; the new one starts from there.
    public Coroutine StartFade(float target, float seconds)
    {
        StopAllCoroutines();
        return StartCoroutine(FadeRoutine(target, seconds));
    }

    // Its first step runs inside StartFade: a duration of 0 sets the target
    // before the call returns, a longer one first sets the start value itself.
    public IEnumerator FadeRoutine(float target, float duration)
    {
        float start = alpha;
        Timer timer = new Timer(duration, true);
        while (timer)
        {
            Alpha = Mathf.Lerp(start, target, timer.Progress);
            yield return null;
        }
        Alpha = target;
    }

    // 10 pixels past the screen on every side; the tint stays set after the draw.
    void OnGUI()
    {
        Rect cover = OverlayRect(GameScreen.width(), GameScreen.height());
        GUI.depth = depth;
        GUI.color = new Color(overlayColor.r, overlayColor.g, overlayColor.b, alpha);
        GameGui.drawTexture(cover, TextureUtil.WhiteTexture);
    }

    public static Rect OverlayRect(int screenWidth, int screenHeight)
    {
        return new Rect(-10f, -10f, screenWidth + 20f, screenHeight + 20f);
    }
}
