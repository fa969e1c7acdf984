using System.Collections;
using OvanaEngine;

// The rectangle animator in the player, on a 480 x 320 screen with frames
// of 0.02 s: the animator placed in the scene taken as the singleton; a
// linear move of 1 s at time scales 1 and 0; two moves of one element begun
// in one frame, in either order; PlaceAtHeight; a move of no duration; an
// unknown id; and two moves across a reload of the level, one of an element
// the new scene holds and one of an element made at run time, which it
// does not. The probe keeps its object across the load; the scene's new
// copy of it ends itself.
public class RectAnimationProbe : MonoBehaviour
{
    static bool running;

    static string Of(Rect r)
    {
        return "(" + Rounding.Of(r.x) + ", " + Rounding.Of(r.y) + ", " + Rounding.Of(r.width) + ", " +
               Rounding.Of(r.height) + ")";
    }

    static string RectOf(string id)
    {
        return Of(InterfaceManager.get_LayoutRect(id));
    }

    static float Now()
    {
        return Time.realtimeSinceStartup;
    }

    static IEnumerator Wait(float seconds)
    {
        float start = Now();
        while (Now() - start < seconds - 1e-4f)
            yield return null;
    }

    IEnumerator Start()
    {
        if (running)
        {
            Destroy(gameObject);
            yield break;
        }
        running = true;
        Object.DontDestroyOnLoad(gameObject);
        Probe.Log("screen", Screen.width + "x" + Screen.height);

        // ---- The singleton ----
        RectAnimator animator = RectAnimator.Instance;
        Probe.Log("animator", animator.gameObject.name);
        Probe.Log("animator twice is one", (object)RectAnimator.Instance == (object)animator);

        // ---- A linear move of 1 s from x 0 to 100, at time scales 1 and 0 ----
        foreach (float scale in new[] { 1f, 0f })
        {
            Time.timeScale = scale;
            InterfaceManager.SetRect("panel", new Rect(0f, 100f, 200f, 80f));
            float start = Now();
            Coroutine move = RectAnimator.Animate(new RectAnimationData("panel", new Vector2(100f, 100f), 1f, 0));
            Probe.Log("linear at scale " + scale + " in the call", RectOf("panel"));
            yield return StartCoroutine(Wait(0.5f));
            Probe.Log("linear at scale " + scale + " after " + Rounding.Of(Now() - start), RectOf("panel"));
            yield return move;
            Probe.Log("linear at scale " + scale + " ended after " + Rounding.Of(Now() - start), RectOf("panel"));
            Time.timeScale = 1f;
        }

        // ---- Two moves of one element begun in one frame ----
        foreach (bool longerFirst in new[] { false, true })
        {
            InterfaceManager.SetRect("pair", new Rect(0f, 0f, 60f, 40f));
            RectAnimationData shorter = new RectAnimationData("pair", new Vector2(300f, 10f), 0.5f, 0);
            RectAnimationData longer = new RectAnimationData("pair", new Vector2(20f, 200f), 1f, 2);
            RectAnimator.Animate(longerFirst ? longer : shorter);
            RectAnimator.Animate(longerFirst ? shorter : longer);
            yield return StartCoroutine(Wait(1.1f));
            Probe.Log("two moves, the longer " + (longerFirst ? "first" : "second"), RectOf("pair"));
        }

        // ---- PlaceAtHeight; a move of no duration ----
        RectAnimator.PlaceAtHeight("drop", 0.5f);
        Probe.Log("PlaceAtHeight(drop, 0.5)", RectOf("drop"));
        Coroutine jump = RectAnimator.Animate(new RectAnimationData("drop", new Vector2(7f, 9f), 0f, 3));
        Probe.Log("duration 0 in the call", RectOf("drop") + " handle " + (jump != null));
        RectAnimator.Animate(new RectAnimationData("drop", new Vector2(11f, 13f), -1f, 0));
        Probe.Log("duration -1 in the call", RectOf("drop"));

        // ---- An unknown id ----
        string before = RectOf("panel") + " " + RectOf("pair") + " " + RectOf("drop");
        Coroutine unknown = RectAnimator.Animate(new RectAnimationData("nobody", new Vector2(5f, 5f), 1f, 0));
        Probe.Log("unknown id handle", unknown != null);
        yield return StartCoroutine(Wait(0.1f));
        Probe.Log("unknown id moved nothing", RectOf("panel") + " " + RectOf("pair") + " " + RectOf("drop") == before);

        // ---- Across a reload of the level ----
        GameObject made = new GameObject("Runtime Element");
        InterfaceElement element = made.AddComponent<InterfaceElement>();
        element.id = "runtime";
        element.SetRect(new Rect(0f, 0f, 50f, 50f));
        GameObject.Find(GameConstants.Objects.Interface).GetComponent<InterfaceManager>().Register(element);
        RectAnimator.Animate(new RectAnimationData("runtime", new Vector2(200f, 200f), 1f, 0));
        RectAnimator.Animate(new RectAnimationData("panel", new Vector2(250f, 30f), 1f, 0));
        yield return StartCoroutine(Wait(0.2f));
        Probe.Log("before the reload, runtime", RectOf("runtime"));
        Application.LoadLevel(0);
        yield return StartCoroutine(Wait(1f));
        Probe.Log("after the reload, panel", RectOf("panel"));
        Probe.Log("after the reload, runtime registered", InterfaceManager.Contains("runtime"));
        Probe.Log("after the reload, the animator is the one before", (object)RectAnimator.Instance == (object)animator);
        Probe.Log("done", true);
    }
}
