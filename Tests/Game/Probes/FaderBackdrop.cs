using OvanaEngine;

// A green cover over the whole screen, drawn at GUI depth -999: just under
// the screen fader's overlay.
public class FaderBackdrop : MonoBehaviour
{
    void OnGUI()
    {
        GUI.depth = -999;
        GUI.color = new Color(0f, 1f, 0f, 1f);
        GUI.DrawTexture(new Rect(0f, 0f, Screen.width, Screen.height), TextureUtil.WhiteTexture);
    }
}
