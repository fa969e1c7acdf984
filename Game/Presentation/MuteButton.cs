using OvanaEngine;

// The on-screen switch that silences all sound through the listener's
// volume; drawn at 95 % while pressed.
public class MuteButton : MonoBehaviour
{
    public Texture soundOnTexture;
    public Texture soundOffTexture;
    // May be unset.
    public AudioAsset clickSound;
    // Starts on in every run.
    [System.NonSerialized]
    public bool soundOn = true;
    public float scale = 1f;

    internal const float PressedScale = 0.95f;

    void Update()
    {
        Rect hitArea = InterfaceManager.get_LayoutRect(GameConstants.Elements.MuteButtonHitArea);
        Vector3 mouse = Input.mousePosition;
        Vector2 pointer = new Vector2(mouse.x, Screen.height - mouse.y);
        if (hitArea.Contains(pointer) && Input.GetMouseButtonDown(0))
        {
            if (clickSound != null)
                AudioPlayer.PlayAtPoint(clickSound, Vector3.zero);
            scale = PressedScale;
            AudioListener.volume = soundOn ? 0f : 1f;
            soundOn = !soundOn;
        }
        if (Input.GetMouseButtonUp(0))
            scale = 1f;
    }

    void OnGUI()
    {
        GUI.depth = -2;
        Rect drawn = InterfaceManager.get_LayoutRect(GameConstants.Elements.MuteButton);
        GUIUtility.ScaleAroundPivot(new Vector2(scale, scale), drawn.center);
        GUI.DrawTexture(drawn, soundOn ? soundOnTexture : soundOffTexture);
    }
}
