using OvanaEngine;

// The layout quads of the scene in the player: "Full Quad" covers the
// full-screen element through the overlay camera (orthographic size 5, set
// off the world's origin), its mesh 2 wide and 0.5 high. In reportFrame the
// probe logs its place relative to the camera, its scale, and the world
// area its mesh's corners span; after the screen's size changes it logs
// the first frame the quad stands where the new size puts it (its
// rectangle laid out anew to the whole screen).
// The emblem's rectangle is logged for the captured frame's check, beside
// which the probe keeps a reference emblem of the same quad unflattened.
public class LayoutQuadProbe : MonoBehaviour
{
    public LayoutQuad fullQuad;
    public LayoutQuad emblem;
    public Camera overlay;
    // Placed by the probe over (200, 24, 96, 96) at a scale z of 1: how the emblem looks lit unflattened.
    public Transform reference;
    public int reportFrame = 12;

    int width, height;
    int changedAt = -1;

    static Vector3 Expected(LayoutQuad quad)
    {
        Rect rect = InterfaceManager.get_LayoutRect(quad.rectName);
        Rect world = LayoutQuad.WorldRect(rect, Screen.width, Screen.height, quad.viewCamera.orthographicSize);
        Transform view = quad.viewCamera.transform;
        return view.position + view.forward * (quad.viewCamera.nearClipPlane + 0.1f) + new Vector3(world.x, world.y, 0f);
    }

    void Start()
    {
        width = Screen.width;
        height = Screen.height;
    }

    void Update()
    {
        Rect world = LayoutQuad.WorldRect(new Rect(200f, 24f, 96f, 96f), Screen.width, Screen.height,
                                          overlay.orthographicSize);
        Transform view = overlay.transform;
        reference.position = view.position + view.forward * (overlay.nearClipPlane + 0.1f) +
                             new Vector3(world.x, world.y, 0f);
        reference.localScale = new Vector3(world.width, world.height, 1f);
    }

    void LateUpdate()
    {
        if (Time.frameCount == reportFrame)
        {
            Transform quad = fullQuad.transform;
            Vector3 relative = quad.position - overlay.transform.position;
            Probe.Log("screen", Screen.width + "x" + Screen.height);
            Probe.Log("full quad relative to the camera", Rounding.Of(relative));
            Probe.Log("full quad scale", Rounding.Of(quad.localScale));
            Bounds bounds = fullQuad.mesh.bounds;
            Vector3 a = quad.TransformPoint(bounds.min) - overlay.transform.position;
            Vector3 b = quad.TransformPoint(bounds.max) - overlay.transform.position;
            Probe.Log("full quad spans", Rounding.Of(new Vector2(Mathf.Abs(b.x - a.x), Mathf.Abs(b.y - a.y))) +
                                         " from " + Rounding.Of(new Vector2(Mathf.Min(a.x, b.x), Mathf.Max(a.y, b.y))));
            Probe.Log("near plane", Rounding.Of(overlay.nearClipPlane));
            Rect r = InterfaceManager.get_LayoutRect(emblem.rectName);
            Probe.Log("emblem rectangle", r.x + " " + r.y + " " + r.width + " " + r.height);
            Probe.Log("emblem scale", Rounding.Of(emblem.transform.localScale));
        }
        if (Screen.width != width || Screen.height != height)
        {
            width = Screen.width;
            height = Screen.height;
            changedAt = Time.frameCount;
        }
        if (changedAt < 0)
            return;
        Rect full = InterfaceManager.get_LayoutRect(fullQuad.rectName);
        if (full.width != width || full.height != height ||
            (fullQuad.transform.position - Expected(fullQuad)).magnitude >= 1e-4f)
            return;
        Probe.Log("full quad placed for " + width + "x" + height + ", frames after the size changed",
                  Time.frameCount - changedAt);
        Probe.Log("full quad relative to the camera then", Rounding.Of(fullQuad.transform.position -
                                                                      overlay.transform.position));
        changedAt = -1;
    }
}
