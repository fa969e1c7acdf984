using OvanaEngine;

// The pause button the in-game and the pause screens both draw: its icon in
// one element, the press taken in a larger one. A press is mouse button 0
// going down in this frame over the hit area, read straight from the
// input, so it is seen in every GUI event of that frame and also while the
// screen controller has the GUI disabled.
public static class PauseButton
{
    public static bool Pressed()
    {
        Vector3 mouse = Input.mousePosition;
        Vector2 pointer = new Vector2(mouse.x, GameScreen.height() - mouse.y);
        return InterfaceManager.get_LayoutRect(GameConstants.Elements.PauseHitArea).Contains(pointer) &&
               Input.GetMouseButtonDown(0);
    }

    // The icon scaled about its centre; the GUI matrix is left scaled.
    public static void DrawIcon(Texture texture, float scale)
    {
        Rect icon = InterfaceManager.get_LayoutRect(GameConstants.Elements.PauseIcon);
        GUIUtility.ScaleAroundPivot(new Vector2(scale, scale), GameUtil.RectCenter(icon));
        GameGui.drawTexture(icon, texture);
    }
}
