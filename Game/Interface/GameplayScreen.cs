using OvanaEngine;

// The in-game screen (id 2): only the pause button over the game, which
// asks for the pause screen (id 3); when the giant completes its path the
// results screen (id 4) is asked for, and the H key asks for it at any
// time. Every showing subscribes to the path's end once more, so that the
// end still reaches the screen while the pause screen is shown; the
// subscriptions are all removed when the screen's life in its scene ends.
public class GameplayScreen : InterfaceScreen
{
    public const float HideDuration = 0.2f;
    public const float PressedScale = 0.95f;
    // The key that shows the results at once (key code 104).
    public const KeyCode ResultsKey = KeyCode.H;

    public Texture pauseButtonTexture;
    public AudioAsset clickSound;
    public float buttonScale = 1f;

    // How many times Show has subscribed OnPathCompleted since the last Unsubscribe.
    int subscriptions;

    // The base Show is not called.
    public override void Show()
    {
        GameEvents.PathCompleted += OnPathCompleted;
        ++subscriptions;
        buttonScale = 1f;
    }

    public override float GetHideDuration()
    {
        return HideDuration;
    }

    public void OnPathCompleted()
    {
        ScreenController.ShowScreen(4);
    }

    // Every subscription the showings made, not only one: the hub would
    // otherwise keep this screen, and switch for it, after its scene is gone.
    public void Unsubscribe()
    {
        for (; subscriptions > 0; --subscriptions)
            GameEvents.PathCompleted -= OnPathCompleted;
    }

    void OnDestroy()
    {
        Unsubscribe();
    }

    public override void DrawGui()
    {
        bool pressed = PauseButton.Pressed();
        Matrix4x4 matrix = GUI.matrix;
        PauseButton.DrawIcon(pauseButtonTexture, buttonScale);
        GUI.matrix = matrix;
        if (pressed)
        {
            buttonScale = PressedScale;
            if (clickSound != null)
                AudioPlayer.PlayAtPoint(clickSound, Vector3.zero);
            ScreenController.ShowScreen(3);
        }
        if (Input.GetMouseButtonUp(0))
            buttonScale = 1f;
        if (Input.GetKeyDown(ResultsKey))
            ScreenController.ShowScreen(4);
    }
}
