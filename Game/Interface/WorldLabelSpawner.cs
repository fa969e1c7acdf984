using OvanaEngine;

// Pops up short texts where something happened in the level: projects a
// world point to the screen and makes label objects from its prefabs as its
// own children, so they end with it. Each label rises, fades and destroys
// itself on real time. The prefabs must carry a WorldLabel with its style
// holder set, and a main camera must exist when a label is spawned.
public class WorldLabelSpawner : MonoBehaviour
{
    // Labels appear this far above their world point, along world up.
    public const float LabelHeight = 1.5f;
    // The caption's anchor lies this fraction of the screen's height (times the font scale) below the main line's.
    public const float CaptionDrop = 0.05f;

    // The caption line of a two-line label; the main line, and one-line labels.
    public GameObject captionPrefab;
    public GameObject textPrefab;

    // A main line in the colour, and under it a caption in the colour when
    // tintCaption is set, else in its prefab's own text colour.
    public void Spawn(string caption, string text, Vector3 worldPoint, Color color, float riseSpeed, float fontScale,
                      bool tintCaption)
    {
        Vector2 p = ProjectToScreen(worldPoint);
        CreateLabel(text, p, color, riseSpeed, fontScale, textPrefab);
        Vector2 q = CaptionAnchor(p, GameScreen.height(), fontScale);
        CreateLabel(caption, q, tintCaption ? (Color?)color : null, riseSpeed, fontScale, captionPrefab);
    }

    public void SpawnSimple(string text, Vector3 worldPoint, Color color, float riseSpeed, float fontScale)
    {
        SpawnAtWorldPoint(text, worldPoint, color, riseSpeed, fontScale, textPrefab);
    }

    public WorldLabel SpawnAtWorldPoint(string text, Vector3 worldPoint, Color? color, float riseSpeed, float fontScale,
                                        GameObject prefab)
    {
        return CreateLabel(text, ProjectToScreen(worldPoint), color, riseSpeed, fontScale, prefab);
    }

    // The GUI point over the world point. The camera's screen point has its
    // origin at the bottom left and the GUI's at the top left, so y is
    // mirrored against the screen's height; taken as it comes, a label over
    // the upper half of the view would show in the lower half.
    public Vector2 ProjectToScreen(Vector3 worldPoint)
    {
        Vector3 screen = Camera.main.WorldToScreenPoint(worldPoint + new Vector3(0f, LabelHeight, 0f));
        return GameUtil.FlipY(screen.x, screen.y);
    }

    public static Vector2 CaptionAnchor(Vector2 mainAnchor, float screenHeight, float fontScale)
    {
        return mainAnchor + new Vector2(0f, screenHeight * CaptionDrop * fontScale);
    }

    public WorldLabel CreateLabel(string text, Vector2 guiPoint, Color? color, float riseSpeed, float fontScale,
                                  GameObject prefab)
    {
        GameObject made = (GameObject)Object.Instantiate(prefab);
        made.transform.parent = transform;
        WorldLabel label = made.GetComponent<WorldLabel>();
        label.Init(text, guiPoint, color, riseSpeed, fontScale);
        return label;
    }
}
