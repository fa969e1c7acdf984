using System.Collections;
using OvanaEngine;

// The first screen of the menu scene (id 0), centred: it starts the title
// music, slides its background, logo, start button and footer in from
// where Show puts them while everything fades in, and its start button asks
// at once for the loading screen (id 1), also while the artwork still moves.
public class TitleScreen : InterfaceScreen
{
    // The heights the targets are authored for, and the entrance's numbers.
    public const float AuthoredHeight = 640f;
    public const float HideDuration = 0.2f;
    public const float PressedScale = 0.95f;
    public const float EntranceFade = 0.2f;
    public const float ContentFadeDuration = 1.5f;
    public const float LogoStartHeight = 0.625f;
    public const float ButtonStartHeight = 1f;
    public const float FooterStartHeight = 1.1f;
    public const float ButtonHeight = 0.8f;
    public const float FooterHeight = 0.9f;
    // The logo arrives this much before the rest.
    public const float LogoLead = 0.2f;
    public const float MusicVolume = 1f;
    public const float MusicFade = 0.5f;

    public Texture backgroundTexture;
    public Texture logoTexture;
    public StyleHolder buttonStyleSource;
    // Its normal text colour's alpha fades with the content.
    public GUIStyle footerStyle;
    public AudioAsset music;
    public AudioAsset clickSound;
    public GameObject sceneRoot;
    public float introDuration = 2f;
    // Final positions of the two elements, y authored for a screen 640 pixels high.
    public Vector2 backgroundTarget;
    public Vector2 logoTarget;
    public float buttonScale = 1f;
    public float contentAlpha = 1f;

    public override void Show()
    {
        base.Show();
        sceneRoot.SetActive(true);
        MusicManager.PlayMusic(music, MusicVolume, MusicFade);
        buttonScale = 1f;
        RectAnimator.PlaceAtHeight(GameConstants.Elements.ScreenLogo, LogoStartHeight);
        RectAnimator.PlaceAtHeight(GameConstants.Elements.StartButton, ButtonStartHeight);
        RectAnimator.PlaceAtHeight(GameConstants.Elements.Footer, FooterStartHeight);
        ScreenFader.FadeIn(EntranceFade);
        StartCoroutine(IntroRoutine());
    }

    public override float GetHideDuration()
    {
        return HideDuration;
    }

    public override void DrawGui()
    {
        Color tint = GUI.color;
        GUI.color = new Color(tint.r, tint.g, tint.b, contentAlpha);
        GameGui.drawTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.ScreenBackground), backgroundTexture);
        GameGui.drawTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.ScreenLogo), logoTexture);

        Rect button = CentredAcross(InterfaceManager.get_LayoutRect(GameConstants.Elements.StartButton));
        if (ScreenGui.Button(button, Localization.Get(GameConstants.TextKeys.Start), buttonStyleSource.style,
                             buttonScale, contentAlpha, null))
        {
            buttonScale = PressedScale;
            AudioPlayer.PlayAtPoint(clickSound, Vector3.zero);
            ScreenController.ShowScreen(1);
        }
        if (Input.GetMouseButtonUp(0))
            buttonScale = 1f;

        Rect footer = CentredAcross(InterfaceManager.get_LayoutRect(GameConstants.Elements.Footer));
        ScaledGui.DrawShadowedLabel(footer, Localization.Get(GameConstants.TextKeys.Footer), footerStyle);
    }

    // Moved so that its centre is (the screen's middle, the element's y).
    public static Rect CentredAcross(Rect element)
    {
        return GameUtil.CenterRectOn(element, new Vector2(GameScreen.width() / 2f, element.y));
    }

    // An authored target on this screen: y scaled by the screen's height
    // over 640. Worked out from the authored value at every showing, never
    // stored back, so a second showing lands where the first did.
    public static Vector2 ScaledTarget(Vector2 authored, float screenHeight)
    {
        return new Vector2(authored.x, authored.y * screenHeight / AuthoredHeight);
    }

    // None of the moves is waited for.
    public IEnumerator IntroRoutine()
    {
        StartCoroutine(FadeInRoutine());
        float height = GameScreen.height();
        RectAnimator.Animate(new RectAnimationData(GameConstants.Elements.ScreenBackground,
                                                   ScaledTarget(backgroundTarget, height), introDuration,
                                                   (int)EasingKind.EaseInOut));
        Rect button = InterfaceManager.get_LayoutRect(GameConstants.Elements.StartButton);
        RectAnimator.Animate(new RectAnimationData(GameConstants.Elements.StartButton,
                                                   new Vector2(button.x, ButtonHeight * height), introDuration,
                                                   (int)EasingKind.EaseInOut));
        Rect footer = InterfaceManager.get_LayoutRect(GameConstants.Elements.Footer);
        RectAnimator.Animate(new RectAnimationData(GameConstants.Elements.Footer,
                                                   new Vector2(footer.x, FooterHeight * height), introDuration,
                                                   (int)EasingKind.EaseInOut));
        RectAnimator.Animate(new RectAnimationData(GameConstants.Elements.ScreenLogo,
                                                   ScaledTarget(logoTarget, height), introDuration - LogoLead,
                                                   (int)EasingKind.EaseInOut));
        yield return null;
    }

    // On the scaled clock: the content and the footer's text fade in together.
    public IEnumerator FadeInRoutine()
    {
        Color footerColor = footerStyle.normal.textColor;
        Timer timer = new Timer(ContentFadeDuration);
        while (timer)
        {
            SetAlphas(timer.Progress, ref footerColor);
            yield return null;
        }
        SetAlphas(1f, ref footerColor);
    }

    void SetAlphas(float alpha, ref Color footerColor)
    {
        contentAlpha = alpha;
        footerColor.a = alpha;
        footerStyle.normal.textColor = footerColor;
    }
}
