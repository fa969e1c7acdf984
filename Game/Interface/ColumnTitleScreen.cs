using System.Collections;
using OvanaEngine;

// The title screen of the column design (id 0): on a full-screen background
// a localised title picture, and at a fraction of the screen's width a
// column with the start button and the footer, which slide in from the
// right once the screen has faded in from black. The start button slides
// the column out to the left while it fades, then asks for the loading
// screen (id 1).
public class ColumnTitleScreen : InterfaceScreen
{
    public const float HideDuration = 0.2f;
    public const float PressedScale = 0.95f;
    public const float EntranceFade = 0.8f;
    // Where the leave moves the button and the footer, as fractions of the screen's width.
    public const float ButtonLeaveX = 0.57f;
    public const float FooterLeaveX = 0.48f;
    public const float MusicVolume = 1f;
    public const float MusicFade = 0.5f;

    // Holds the title picture under GameConstants.Pictures.Title.
    public ResourceCache imageCache;
    public Texture backgroundTexture;
    public StyleHolder buttonStyleSource;
    // Its normal text colour's alpha fades with the button.
    public GUIStyle footerStyle;
    public AudioAsset music;
    public AudioAsset clickSound;
    public GameObject sceneRoot;
    public float buttonScale = 1f;
    public float buttonAlpha;
    public float imageAlpha = 1f;
    public float slideDuration = 0.5f;
    // The column's centre as a fraction of the screen's width.
    public float columnCentre = 0.755f;

    // Whether the cache failed to find the picture during this showing.
    bool pictureMissing;

    public override void Show()
    {
        base.Show();
        sceneRoot.SetActive(true);
        MusicManager.PlayMusic(music, MusicVolume, MusicFade);
        buttonScale = 1f;
        pictureMissing = false;
        ScreenFader.SetBlack();
        StartCoroutine(IntroRoutine());
    }

    public override float GetHideDuration()
    {
        return HideDuration;
    }

    public override void DrawGui()
    {
        GameGui.drawTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.FullScreen), backgroundTexture);

        Color tint = GUI.color;
        GUI.color = new Color(tint.r, tint.g, tint.b, imageAlpha);
        Texture picture = TitlePicture();
        if (picture != null)
            GameGui.drawFittedTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.TitleImage), picture,
                                      ScaleMode.ScaleToFit);

        tint = GUI.color;
        GUI.color = new Color(tint.r, tint.g, tint.b, buttonAlpha);
        if (ScreenGui.Button(InterfaceManager.get_LayoutRect(GameConstants.Elements.StartButton),
                             Localization.Get(GameConstants.TextKeys.Start), buttonStyleSource.style, buttonScale,
                             buttonAlpha, null))
        {
            buttonScale = PressedScale;
            AudioPlayer.PlayAtPoint(clickSound, Vector3.zero);
            StartCoroutine(LeaveRoutine(slideDuration));
        }
        if (Input.GetMouseButtonUp(0))
            buttonScale = 1f;

        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.Footer),
                                    Localization.Get(GameConstants.TextKeys.Footer), footerStyle);
    }

    // A picture in neither language makes the cache raise (and log its
    // search) at every request: the screen says so once, draws on without
    // it and asks again only at its next showing.
    Texture TitlePicture()
    {
        if (pictureMissing)
            return null;
        try
        {
            return imageCache.Get(GameConstants.Pictures.Title);
        }
        catch (GameDataException failure)
        {
            pictureMissing = true;
            GameLog.error(GameConstants.Logs.TitleImageFailed + failure.Message);
            return null;
        }
    }

    public IEnumerator IntroRoutine()
    {
        yield return ScreenFader.FadeIn(EntranceFade);
        StartCoroutine(FadeInRoutine());
        float centre = GameScreen.width() * columnCentre;
        SlideTo(GameConstants.Elements.StartButton, centre - ElementWidth(GameConstants.Elements.StartButton) / 2f,
                slideDuration, EasingKind.EaseOut);
        SlideTo(GameConstants.Elements.Footer, centre - ElementWidth(GameConstants.Elements.Footer) / 2f, slideDuration,
                EasingKind.EaseOut);
        yield return null;
    }

    static float ElementWidth(string id)
    {
        return InterfaceManager.get_LayoutRect(id).width;
    }

    // Across to x, the element's y kept; not waited for.
    static void SlideTo(string id, float x, float duration, EasingKind easing)
    {
        Rect r = InterfaceManager.get_LayoutRect(id);
        RectAnimator.Animate(new RectAnimationData(id, new Vector2(x, r.y), duration, (int)easing));
    }

    // On the scaled clock: the button and the footer's text fade in together.
    public IEnumerator FadeInRoutine()
    {
        Color footerColor = footerStyle.normal.textColor;
        Timer timer = new Timer(slideDuration);
        while (timer)
        {
            buttonAlpha = timer.Progress;
            SetFooterAlpha(buttonAlpha, ref footerColor);
            yield return null;
        }
        buttonAlpha = 1f;
        SetFooterAlpha(1f, ref footerColor);
    }

    // Out to the left while the button, the footer and the picture fade on
    // the scaled clock; then the loading screen. A second press during it
    // runs a second leave, whose request the controller drops.
    public IEnumerator LeaveRoutine(float duration)
    {
        float width = GameScreen.width();
        SlideTo(GameConstants.Elements.StartButton, ButtonLeaveX * width, duration, EasingKind.EaseIn);
        SlideTo(GameConstants.Elements.Footer, FooterLeaveX * width, duration, EasingKind.EaseIn);
        Color footerColor = footerStyle.normal.textColor;
        Timer timer = new Timer(duration);
        while (timer)
        {
            SetLeaveAlphas(1f - timer.Progress, ref footerColor);
            yield return null;
        }
        SetLeaveAlphas(0f, ref footerColor);
        ScreenController.ShowScreen(1);
    }

    void SetLeaveAlphas(float alpha, ref Color footerColor)
    {
        buttonAlpha = alpha;
        SetFooterAlpha(alpha, ref footerColor);
        imageAlpha = alpha;
    }

    void SetFooterAlpha(float alpha, ref Color footerColor)
    {
        footerColor.a = alpha;
        footerStyle.normal.textColor = footerColor;
    }
}
