using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The loading screen (id 1), centred: it slides its artwork in, adds the
// playable level to the menu scene in the background with the level's
// activation held back, and shows the loading line and a progress bar
// while the level is read, rotating tips meanwhile. Once the engine holds
// the read level (progress 0.9) a continue button fades in; its first
// press fades everything out, slides the background and the logo up off
// the screen, lets the level activate and, once the level is in, hands
// the game to the in-game screen (id 2). Its coroutines are started and
// stopped by name.
//
// Sections: fields; showing and hiding; drawing; the entrance; fades and
// tips; continuing.
public class LoadingScreen : InterfaceScreen
{
    // ---- Fields --------------------------------------------------------------------------------
    public const float HideDuration = 0.2f;
    // Heights as fractions of the screen's: where Show puts the loading line
    // and the bar, where the entrance brings them, and the button's.
    public const float StartHeight = 2f;
    public const float TextHeight = 0.5f;
    public const float BarHeight = 0.625f;
    public const float ButtonHeight = 0.55f;
    public const float FooterDelay = 0.8f;
    public const float FooterFadeDuration = 0.7f;
    public const float LegendSlideDuration = 0.85f;
    // Pixels between the screen's middle and each legend.
    public const int LegendGap = 35;
    public const float TipFadeDuration = 0.65f;
    public const float ButtonFadeDuration = 0.5f;
    public const float FadeOutAllDuration = 0.5f;
    public const float LeaveDuration = 1f;
    public const float MusicFadeOut = 0.8f;

    public Texture backgroundTexture;
    public Texture logoTexture;
    public GUIStyle loadingLabelStyle;
    public StyleHolder buttonStyleSource;
    // The caption's and the tip line's.
    public GUIStyle captionStyle;
    public GUIStyle legendStyle;
    // Receives the progress in its GameConstants.Properties.Progress.
    public Material progressMaterial;
    // The menu scene's objects, deactivated once the level is in.
    public GameObject sceneRoot;
    public AudioAsset clickSound;
    public List<string> tipKeys = new List<string>();
    public Texture legendIcon1;
    public Texture legendIcon2;
    public AsyncOperation loadOperation;
    public float introDuration = 2f;
    // Final positions of the two rectangles, y authored for a screen 640 pixels high.
    public Vector2 backgroundTarget;
    public Vector2 logoTarget;
    public float tipHoldSeconds;
    float progress;
    public bool isLoading = true;
    public bool continuePressed;
    public bool tipVisible;
    public int tipIndex;
    public float buttonAlpha;
    public float contentAlpha = 1f;
    public float tipAlpha = 1f;
    public float footerAlpha;
    public float buttonScale = 1f;

    // Writing also fills the bar's material.
    public float Progress
    {
        get { return progress; }
        set
        {
            progress = value;
            progressMaterial.SetFloat(GameConstants.Properties.Progress, value);
        }
    }

    // ---- Showing and hiding --------------------------------------------------------------------
    // The base Show is not called.
    public override void Show()
    {
        isLoading = true;
        tipVisible = false;
        Progress = 0f;
        buttonAlpha = 0f;
        contentAlpha = 1f;
        buttonScale = 1f;
        RectAnimator.PlaceAtHeight(GameConstants.Elements.LoadingText, StartHeight);
        RectAnimator.PlaceAtHeight(GameConstants.Elements.ProgressBar, StartHeight);
        StartCoroutine(GameConstants.Coroutines.LoadingIntro);
    }

    public override void Hide()
    {
        base.Hide();
        StopCoroutine(GameConstants.Coroutines.LoadingTips);
    }

    public override float GetHideDuration()
    {
        return HideDuration;
    }

    // ---- Drawing -----------------------------------------------------------------------------------
    public override void DrawGui()
    {
        GUI.depth = -1;
        Color tint = GUI.color;
        GUI.color = LoadingRules.WithAlpha(tint, contentAlpha);
        GameGui.drawTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.ScreenBackground), backgroundTexture);
        GameGui.drawTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.ScreenLogo), logoTexture);

        Rect button = InterfaceManager.get_LayoutRect(GameConstants.Elements.StartButton);
        button.y = ButtonHeight * GameScreen.height();
        InterfaceManager.SetRect(GameConstants.Elements.StartButton, button);

        if (loadOperation != null)
            Progress = loadOperation.progress;
        if (LoadingRules.ShowsLoading(isLoading, loadOperation != null, progress))
        {
            LoadingDrawing.DrawLoadingLine(loadingLabelStyle, progressMaterial);
        }
        else
            DrawContinueButton(button);

        GUI.color = LoadingRules.WithAlpha(tint, footerAlpha);
        LoadingDrawing.DrawLegends(captionStyle, legendStyle, legendIcon1, legendIcon2);

        if (tipVisible)
        {
            GUI.color = LoadingRules.WithAlpha(tint, tipAlpha);
            ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.TipLine),
                                        Localization.Get(tipKeys[tipIndex]), captionStyle);
        }
    }

    void DrawContinueButton(Rect button)
    {
        LoadingContinueButton.Draw(this, button, buttonStyleSource.style, clickSound, buttonAlpha, ref buttonScale,
                                   ref continuePressed);
    }

    // ---- The entrance --------------------------------------------------------------------------------
    public IEnumerator IntroRoutine()
    {
        float height = GameScreen.height();
        int halfWidth = GameScreen.width() / 2;
        Slide(GameConstants.Elements.ScreenBackground, TitleScreen.ScaledTarget(backgroundTarget, height), introDuration,
              EasingKind.EaseInOut);
        Slide(GameConstants.Elements.ScreenLogo, TitleScreen.ScaledTarget(logoTarget, height), introDuration,
              EasingKind.EaseInOut);
        Rect text = InterfaceManager.get_LayoutRect(GameConstants.Elements.LoadingText);
        Slide(GameConstants.Elements.LoadingText, new Vector2(text.x, TextHeight * height), introDuration,
              EasingKind.EaseInOut);
        Rect bar = InterfaceManager.get_LayoutRect(GameConstants.Elements.ProgressBar);
        Slide(GameConstants.Elements.ProgressBar, new Vector2(bar.x, BarHeight * height), introDuration,
              EasingKind.EaseInOut);
        yield return new WaitForSeconds(FooterDelay);

        StartCoroutine(GameConstants.Coroutines.LoadingFooterFade);
        Rect caption = InterfaceManager.get_LayoutRect(GameConstants.Elements.LegendCaption);
        Slide(GameConstants.Elements.LegendCaption, new Vector2(0f, caption.y), LegendSlideDuration, EasingKind.EaseOut);
        Rect first = InterfaceManager.get_LayoutRect(GameConstants.Elements.FirstLegend);
        Slide(GameConstants.Elements.FirstLegend, new Vector2(halfWidth - LegendGap - first.width, first.y),
              LegendSlideDuration, EasingKind.EaseOut);
        Rect second = InterfaceManager.get_LayoutRect(GameConstants.Elements.SecondLegend);
        yield return Slide(GameConstants.Elements.SecondLegend, new Vector2(halfWidth + LegendGap, second.y),
                           LegendSlideDuration, EasingKind.EaseOut);

        StartCoroutine(GameConstants.Coroutines.LoadingTips);
        loadOperation = LoadingRules.StartHeldLoad();
        yield return null;
    }

    static Coroutine Slide(string elementId, Vector2 target, float duration, EasingKind easing)
    {
        return RectAnimator.Animate(new RectAnimationData(elementId, target, duration, (int)easing));
    }

    // ---- Fades and tips ------------------------------------------------------------------------------
    // On the scaled clock; the last interpolated value stays.
    public IEnumerator FooterFadeRoutine()
    {
        return LoadingSteps.Fade(FooterFadeDuration, false, alpha => footerAlpha = alpha);
    }

    public IEnumerator ButtonFadeInRoutine()
    {
        return LoadingSteps.FadeToEnd(ButtonFadeDuration, true, alpha => buttonAlpha = alpha);
    }

    // The button's alpha falls, and the content's, the tip's and the footer's with it.
    public IEnumerator FadeOutAllRoutine()
    {
        return LoadingSteps.FadeToEnd(FadeOutAllDuration, true, progress => SetAllAlphas(1f - progress));
    }

    void SetAllAlphas(float alpha)
    {
        buttonAlpha = alpha;
        contentAlpha = alpha;
        tipAlpha = alpha;
        footerAlpha = alpha;
    }

    // Fades the current tip in, holds it, fades it out and moves to the
    // next, for as long as it runs.
    public IEnumerator TipRoutine()
    {
        return LoadingSteps.RotateTips(tipKeys, TipFadeDuration, tipHoldSeconds, ShowTip);
    }

    void ShowTip(int index, float alpha)
    {
        tipVisible = true;
        tipIndex = index;
        tipAlpha = alpha;
    }

    // ---- Continuing ------------------------------------------------------------------------------------
    // The level activates only once the logo is off the screen; the switch
    // waits for the level however long its activation takes.
    public IEnumerator ContinueRoutine()
    {
        LoadingSteps.BeginContinue(this);
        StartCoroutine(GameConstants.Coroutines.LoadingFadeOutAll);
        Vector2 target = new Vector2(0f, -InterfaceManager.get_LayoutRect(GameConstants.Elements.ScreenBackground).height);
        Slide(GameConstants.Elements.ScreenBackground, target, LeaveDuration, EasingKind.EaseInOut);
        yield return Slide(GameConstants.Elements.ScreenLogo, target, LeaveDuration, EasingKind.EaseInOut);
        loadOperation.allowSceneActivation = true;
        while (!loadOperation.isDone)
            yield return null;
        FinishLoading();
    }

    public void FinishLoading()
    {
        LoadingSteps.HandOver(this, sceneRoot, MusicFadeOut);
    }
}
