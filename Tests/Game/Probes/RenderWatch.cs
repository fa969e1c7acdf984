using OvanaEngine;

// On an object with a renderer: the last frame it was drawn in. A script
// cannot read a renderer's enabled flag back; one that is drawn is enabled.
public class RenderWatch : MonoBehaviour
{
    public int lastDrawnFrame = -1;

    void OnWillRenderObject()
    {
        lastDrawnFrame = Time.frameCount;
    }

    // Drawn in the frame before this one (this frame's drawing comes after the scripts).
    public bool DrawnLastFrame
    {
        get { return lastDrawnFrame == Time.frameCount - 1; }
    }
}
