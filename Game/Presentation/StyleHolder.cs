using OvanaEngine;

// A text style set in the scene, from which HUD, label and screen code take theirs.
public class StyleHolder : MonoBehaviour
{
    public GUIStyle style;
}
