using System;
using System.Collections;
using OvanaEngine;

// One floating text of the world labels: centred on its GUI point, it
// rises at its speed, fades from 0.8 to nothing over 1.5 s of real time
// (whatever the game's time scale) and then destroys its object. It draws
// nothing while the HUD is hidden, but lives and fades all the same.
public class WorldLabel : MonoBehaviour
{
    public const float Lifetime = 1.5f;
    public const float StartAlpha = 0.8f;

    // Set in the prefab.
    public StyleHolder styleHolder;
    // The holder's own style, shared, or a copy of it in the label's colour.
    [NonSerialized] public GUIStyle style;
    [NonSerialized] public string text;
    // Pixels added to y; a negative speed moves the label up the screen.
    public float rise;
    public float alpha;
    // GUI pixels, y down.
    public Vector2 position;
    public float riseSpeed;
    // A factor on the style's font size, before the screen's own scale.
    public float fontScale = 1f;

    // Without a colour the label shares its holder's style, which it
    // changes only for the length of a draw.
    public void Init(string text, Vector2 guiPoint, Color? color, float riseSpeed, float fontScale)
    {
        this.text = text;
        this.riseSpeed = riseSpeed;
        this.fontScale = fontScale;
        position = guiPoint;
        if (color.HasValue)
        {
            style = new GUIStyle(styleHolder.style);
            style.normal.textColor = color.Value;
        }
        else
        {
            style = styleHolder.style;
        }
        StartCoroutine(GameConstants.Coroutines.LabelLifetime);
    }

    public IEnumerator LifetimeRoutine()
    {
        Timer timer = new Timer(Lifetime, true);
        alpha = StartAlpha;
        while (timer)
        {
            rise = timer.Elapsed * riseSpeed;
            alpha = Mathf.Lerp(StartAlpha, 0f, timer.Progress);
            yield return null;
        }
        Destroy(gameObject);
    }

    // Every GUI event.
    void OnGUI()
    {
        if (!StaticSwitch.showHud)
            return;
        Color tint = GUI.color;
        GUI.color = new Color(tint.r, tint.g, tint.b, alpha);
        int size = style.fontSize;
        style.fontSize = ScaledGui.ScaledFontSize(size, fontScale);
        Rect sized = InterfaceManager.get_LayoutRect(GameConstants.Elements.WorldLabelSize);
        ScaledGui.DrawShadowedLabel(LabelRect(sized, position, rise), text, style);
        style.fontSize = size;
        GUI.color = tint;
    }

    // Only the size of the element's rectangle counts: centred on the point, raised by the rise.
    public static Rect LabelRect(Rect sized, Vector2 position, float rise)
    {
        return GameUtil.CenterRectOn(sized, new Vector2(position.x, position.y + rise));
    }
}
