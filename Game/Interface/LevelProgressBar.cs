using OvanaEngine;

// The HUD's vertical bar of how far the giant has come through the level:
// a shader-driven fill and a marker that climbs the track. The giant does
// not exist when the level starts, so the bar hears of it from the giant's
// spawner and shows 0 until then. Drawn only in the repaint event and while
// the HUD is shown.
public class LevelProgressBar : MonoBehaviour
{
    // Replaced at start by a copy of its own, so the shared asset keeps its
    // fill; the copy is destroyed with the bar.
    public Material fillMaterial;
    public PrefabSpawner spawner;
    public Texture2D frameTexture;
    public Texture2D markerTexture;
    // From the spawned giant.
    public GiantMover mover;
    // 0 to 1.
    public float progress;

    // A full level leaves the top of the fill to the frame's cap.
    public const float FillScale = 0.95f;

    void Start()
    {
        fillMaterial = new Material(fillMaterial);
        spawner.Spawned += OnSpawned;
        SetProgress(0f);
    }

    public void OnSpawned(GameObject spawned)
    {
        mover = spawned.GetComponent<GiantMover>();
    }

    void Update()
    {
        if (mover != null)
            SetProgress(mover.levelProgress);
    }

    public void SetProgress(float value)
    {
        fillMaterial.SetFloat(GameConstants.Properties.Fill, value * FillScale);
        progress = value;
    }

    void OnDestroy()
    {
        Destroy(fillMaterial);
    }

    // Where the marker's centre sits: on the track's bottom edge at 0, on its top edge at 1.
    public static Rect MarkerRect(Rect marker, Rect track, float progress)
    {
        return GameUtil.CenterRectOn(marker, new Vector2(marker.center.x, track.y + track.height * (1f - progress)));
    }

    void OnGUI()
    {
        if (Event.current.type != EventType.Repaint || !StaticSwitch.showHud)
            return;
        GUI.color = Color.white;
        GameGui.drawTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.ProgressFrame), frameTexture);
        GameGui.drawMaterialTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.ProgressFill),
                                    TextureUtil.WhiteTexture, fillMaterial);
        Rect marker = MarkerRect(InterfaceManager.get_LayoutRect(GameConstants.Elements.ProgressMarker),
                                 InterfaceManager.get_LayoutRect(GameConstants.Elements.ProgressTrack), progress);
        GameGui.drawTexture(marker, markerTexture);
    }
}
