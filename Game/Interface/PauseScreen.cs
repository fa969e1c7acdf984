using System.Collections;
using OvanaEngine;

// The pause screen (id 3): game time slowed almost to a standstill through
// a time-scale request, the game dimmed by the screen fader drawn beneath
// this screen, and a centred panel with a title, a resume button and a
// quit button. Resume, or the pause button again, undims, withdraws the
// request and returns to the in-game screen (id 2); quit undims and
// withdraws too, then goes black and loads the menu level. Everything runs
// on real time, and the coroutines are started and stopped by name.
public class PauseScreen : InterfaceScreen
{
    public const float HideDuration = 0.2f;
    public const float PressedScale = 0.95f;
    // Game time while paused: almost still, so that nothing ends meanwhile.
    public const float PausedTimeScale = 0.00001f;
    public const float DimAlpha = 0.7f;
    public const float PauseFadeDuration = 0.2f;
    public const float UnpauseFadeDuration = 0.25f;
    // The fader's depths: beneath this screen's GUI (at -1) while paused, over every GUI otherwise.
    public const int DimmingDepth = 0;
    public const int OverlayDepth = -1000;
    public const int MenuLevel = 0;

    public Texture pauseButtonTexture;
    public Texture panelTexture;
    public GUIStyle titleStyle;
    // Its style styles the two panel buttons.
    public StyleHolder buttonStyleSource;
    public AudioAsset clickSound;
    public float iconScale = 1f;
    public float resumeScale = 1f;
    public float quitScale = 1f;
    public float panelAlpha = 1f;

    // The base Show is not called.
    public override void Show()
    {
        StopCoroutine(GameConstants.Coroutines.Pause);
        StartCoroutine(GameConstants.Coroutines.Pause);
        int halfWidth = GameScreen.width() / 2;
        foreach (string id in new[] { GameConstants.Elements.PauseTitle, GameConstants.Elements.ResumeButton,
                                      GameConstants.Elements.QuitButton })
        {
            Rect rect = InterfaceManager.get_LayoutRect(id);
            InterfaceManager.SetRect(id, GameUtil.CenterRectOn(rect, new Vector2(halfWidth, rect.center.y)));
        }
    }

    public override void Hide()
    {
        base.Hide();
        StopCoroutine(GameConstants.Coroutines.Resume);
    }

    public override float GetHideDuration()
    {
        return HideDuration;
    }

    // The unpause begun afresh; its handle ends with it.
    public Coroutine StartUnpause()
    {
        StopCoroutine(GameConstants.Coroutines.Unpause);
        return StartCoroutine(GameConstants.Coroutines.Unpause);
    }

    public override void DrawGui()
    {
        GUI.depth = -1;
        bool pressed = PauseButton.Pressed();
        Matrix4x4 matrix = GUI.matrix;
        PauseButton.DrawIcon(pauseButtonTexture, iconScale);
        if (pressed)
        {
            PlayClick();
            iconScale = PressedScale;
            StartCoroutine(GameConstants.Coroutines.Resume);
        }

        Color tint = GUI.color;
        GUI.color = new Color(tint.r, tint.g, tint.b, panelAlpha);
        Rect panel = InterfaceManager.get_LayoutRect(GameConstants.Elements.PausePanel);
        panel = GameUtil.CenterRectOn(panel, new Vector2(GameScreen.width() / 2f, GameScreen.height() / 2f));
        InterfaceManager.SetRect(GameConstants.Elements.PausePanel, panel);
        GUI.matrix = matrix;
        GameGui.drawTexture(panel, panelTexture);
        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.PauseTitle),
                                    Localization.Get(GameConstants.TextKeys.PauseTitle), titleStyle);

        GUIStyle buttonStyle = buttonStyleSource.style;
        if (ScreenGui.Button(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResumeButton),
                             Localization.Get(GameConstants.TextKeys.Resume), buttonStyle, resumeScale, 1f, null))
        {
            PlayClick();
            resumeScale = PressedScale;
            StartCoroutine(GameConstants.Coroutines.Resume);
        }
        if (ScreenGui.Button(InterfaceManager.get_LayoutRect(GameConstants.Elements.QuitButton),
                             Localization.Get(GameConstants.TextKeys.Quit), buttonStyle, quitScale, 1f, null))
        {
            PlayClick();
            quitScale = PressedScale;
            StartCoroutine(GameConstants.Coroutines.QuitToMenu);
        }
        if (Input.GetMouseButtonUp(0))
        {
            iconScale = 1f;
            resumeScale = 1f;
            quitScale = 1f;
        }
    }

    void PlayClick()
    {
        if (clickSound != null)
            AudioPlayer.PlayAtPoint(clickSound, Vector3.zero);
    }

    public IEnumerator PauseRoutine()
    {
        TimeScaleManager.SetScale(this, PausedTimeScale);
        ScreenFader.Fade(DimAlpha, PauseFadeDuration);
        ScreenFader.Instance.depth = DimmingDepth;
        for (Timer fade = new Timer(PauseFadeDuration, true); fade; )
        {
            panelAlpha = fade.Progress;
            yield return null;
        }
        panelAlpha = 1f;
    }

    public IEnumerator UnpauseRoutine()
    {
        ScreenFader.Fade(0f, UnpauseFadeDuration);
        ScreenFader.Instance.depth = OverlayDepth;
        for (Timer fade = new Timer(UnpauseFadeDuration, true); fade; )
        {
            panelAlpha = 1f - fade.Progress;
            yield return null;
        }
        panelAlpha = 0f;
        TimeScaleManager.ClearScale(this);
    }

    public IEnumerator ResumeRoutine()
    {
        yield return StartUnpause();
        ScreenController.ShowScreen(2);
    }

    public IEnumerator QuitRoutine()
    {
        yield return StartUnpause();
        ScreenFader.SetBlack();
        Application.LoadLevel(MenuLevel);
    }
}
