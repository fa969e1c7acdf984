using OvanaEngine;

// The continue button both loading screens draw once the level is read.
// The screen's own fields are passed by reference, because the scene
// stores every screen's fields in that screen's own order.
public static class LoadingContinueButton
{
    public const float PressedScale = 0.95f;

    // Starts the button's fade-in while it is clear and not yet pressed. A
    // press clicks and shrinks the button; only the first one continues.
    // Releasing the mouse restores its size.
    public static void Draw(MonoBehaviour screen, Rect button, GUIStyle style, AudioAsset clickSound, float alpha,
                            ref float scale, ref bool pressed)
    {
        if (alpha <= 0f && !pressed)
            screen.StartCoroutine(GameConstants.Coroutines.LoadingButtonFadeIn);
        if (ScreenGui.Button(button, Localization.Get(GameConstants.TextKeys.Start), style, scale, alpha, null))
        {
            scale = PressedScale;
            if (clickSound != null)
                AudioPlayer.PlayAtPoint(clickSound, Vector3.zero);
            if (!pressed)
            {
                pressed = true;
                screen.StartCoroutine(GameConstants.Coroutines.LoadingContinue);
            }
        }
        if (Input.GetMouseButtonUp(0))
            scale = 1f;
    }
}
