using OvanaEngine;

// Steps the screen fader placed in the scene over a green backdrop for the
// captured frames: half black from frame 3 (frame 10 captured), black from
// frame 12 (frame 20), clear from frame 22 (frame 30); and the rectangle of
// each overlay draw in frame 10.
public class FaderOverlayProbe : MonoBehaviour
{
    void Start()
    {
        GameGui.drawTexture = (r, texture) =>
        {
            if (Time.frameCount == 10)
                Probe.Log("overlay rect in frame 10", "(" + r.x + ", " + r.y + ", " + r.width + ", " + r.height + ")");
            GUI.DrawTexture(r, texture);
        };
    }

    void OnDestroy()
    {
        GameGui.Restore();
    }

    void Update()
    {
        int frame = Time.frameCount;
        if (frame == 3)
        {
            ScreenFader.Fade(0.5f, 0f);
            Probe.Log("the fader", ScreenFader.Instance.gameObject.name);
            Probe.Log("faders", Object.FindObjectsOfType(typeof(ScreenFader)).Length);
        }
        else if (frame == 12)
            ScreenFader.SetBlack();
        else if (frame == 22)
            ScreenFader.SetClear();
    }
}
