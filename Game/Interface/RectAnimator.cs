using System.Collections;
using OvanaEngine;

// Slides interface elements: each move writes the element's rectangle in
// the interface manager once a frame, on real time, its size as it was when
// the move began. One animator runs every move; it is found in the scene or
// made on first use, and survives level loads, so a move begun just before
// a load completes as long as the new scene's manager knows the element
// (otherwise the manager's lookup error ends it at its next step).
public class RectAnimator : MonoBehaviour
{
    static RectAnimator instance;

    public static RectAnimator Instance
    {
        get
        {
            if (instance == null)
            {
                instance = (RectAnimator)Object.FindObjectOfType(typeof(RectAnimator));
                if (instance == null)
                {
                    GameObject holder = new GameObject(GameConstants.Objects.RectAnimator);
                    Object.DontDestroyOnLoad(holder);
                    instance = holder.AddComponent<RectAnimator>();
                }
                // Also one found in the scene.
                Object.DontDestroyOnLoad(instance.gameObject);
            }
            return instance;
        }
        set { instance = value; }
    }

    // Started by name, so the engine could also stop it by name. The first
    // step runs in this call: a duration of 0 or less puts the element at
    // its target before the call returns. Moves of one element begun
    // together all write each frame, the one begun last writing last.
    public static Coroutine Animate(RectAnimationData data)
    {
        return Instance.StartCoroutine(GameConstants.Coroutines.RectAnimation, data);
    }

    public IEnumerator AnimateRoutine(RectAnimationData data)
    {
        Rect rect = InterfaceManager.get_LayoutRect(data.elementId);
        Vector2 start = new Vector2(rect.x, rect.y);
        Timer timer = new Timer(data.duration, true);
        while (timer)
        {
            Vector2 position = Vector2.Lerp(start, data.target, Ease(data.easing, timer.Progress));
            rect.x = position.x;
            rect.y = position.y;
            InterfaceManager.SetRect(data.elementId, rect);
            yield return null;
        }
        rect.x = data.target.x;
        rect.y = data.target.y;
        InterfaceManager.SetRect(data.elementId, rect);
    }

    // The element's y at the fraction of the screen's height; x and the size kept.
    public static void PlaceAtHeight(string elementId, float fraction)
    {
        Rect rect = InterfaceManager.get_LayoutRect(elementId);
        rect.y = GameScreen.height() * fraction;
        InterfaceManager.SetRect(elementId, rect);
    }

    // t through the preset of the EasingKind; linear for 0 and anything outside 1 to 4.
    public static float Ease(int kind, float t)
    {
        Easing preset = Easing.GetPreset(kind);
        return preset != null ? preset.Evaluate(t) : t;
    }
}
