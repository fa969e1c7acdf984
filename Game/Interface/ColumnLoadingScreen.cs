using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The loading screen (id 1) of the column design: on the full-screen
// background its items slide into a column centred at a fraction of the
// screen's width and fade in; it loads the playable level as the centred
// screen does (in the background, activation held back until the
// continue button), and on continue the screen fades to black while
// everything fades out. Its coroutines are started and stopped by name.
//
// Sections: fields; showing and hiding; drawing; the entrance; fades and
// tips; continuing.
public class ColumnLoadingScreen : InterfaceScreen
{
    // ---- Fields --------------------------------------------------------------------------------
    public const float HideDuration = 0.2f;
    public const float CaptionDelay = 0.25f;
    public const float CaptionFadeDuration = 0.5f;
    // Each legend's distance from the column's centre, as a fraction of the screen's width.
    public const float LegendOffset = 0.03f;
    public const float TipFadeDuration = 0.65f;
    public const float ButtonFadeDuration = 0.25f;
    public const float FadeOutAllDuration = 0.25f;
    public const float BlackoutDuration = 0.25f;
    public const float MusicFadeOut = 0.8f;

    // Drawn over the full-screen element.
    public Texture backgroundTexture;
    public GUIStyle loadingLabelStyle;
    public StyleHolder buttonStyleSource;
    public GUIStyle tipStyle;
    public GUIStyle legendStyle;
    // The caption's only.
    public GUIStyle captionStyle;
    public Material progressMaterial;
    public GameObject sceneRoot;
    public AudioAsset clickSound;
    public List<string> tipKeys = new List<string>();
    public Texture legendIcon1;
    public Texture legendIcon2;
    public AsyncOperation loadOperation;
    public float tipHoldSeconds;
    float progress;
    public bool isLoading = true;
    public bool continuePressed;
    public bool tipVisible;
    public int tipIndex;
    public float buttonAlpha;
    // The loading line's, the bar's and the button's; not the background's.
    public float contentAlpha;
    public float tipAlpha = 1f;
    // The caption's and the legends'.
    public float captionAlpha;
    public float buttonScale = 1f;
    public float slideDuration = 0.5f;
    // The column's centre as a fraction of the screen's width.
    public float columnCentre = 0.755f;

    public float Progress
    {
        get { return progress; }
        set
        {
            progress = value;
            progressMaterial.SetFloat(GameConstants.Properties.Progress, value);
        }
    }

    float ColumnX
    {
        get { return GameScreen.width() * columnCentre; }
    }

    // ---- Showing and hiding --------------------------------------------------------------------
    // The base Show is not called.
    public override void Show()
    {
        isLoading = true;
        tipVisible = false;
        Progress = 0f;
        buttonAlpha = 0f;
        contentAlpha = 0f;
        buttonScale = 1f;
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
        GameGui.drawTexture(InterfaceManager.get_LayoutRect(GameConstants.Elements.FullScreen), backgroundTexture);
        Color tint = GUI.color;
        GUI.color = LoadingRules.WithAlpha(tint, contentAlpha);

        Rect button = InterfaceManager.get_LayoutRect(GameConstants.Elements.StartButton);
        button.x = ColumnX - button.width / 2f;
        InterfaceManager.SetRect(GameConstants.Elements.StartButton, button);

        if (loadOperation != null)
            Progress = loadOperation.progress;
        if (LoadingRules.ShowsLoading(isLoading, loadOperation != null, progress))
        {
            LoadingDrawing.DrawLoadingLine(loadingLabelStyle, progressMaterial);
        }
        else
        {
            // The button's own alpha multiplies this one again.
            GUI.color = LoadingRules.WithAlpha(tint, buttonAlpha);
            DrawContinueButton(button);
        }

        GUI.color = LoadingRules.WithAlpha(tint, captionAlpha);
        LoadingDrawing.DrawLegends(captionStyle, legendStyle, legendIcon1, legendIcon2);

        if (tipVisible)
        {
            GUI.color = LoadingRules.WithAlpha(tint, tipAlpha);
            // Centred on the column, kept there in the layout.
            Rect tip = InterfaceManager.get_LayoutRect(GameConstants.Elements.TipLine);
            tip.x = ColumnX - tip.width / 2f;
            InterfaceManager.SetRect(GameConstants.Elements.TipLine, tip);
            ScaledGui.DrawShadowedLabel(tip, Localization.Get(tipKeys[tipIndex]), tipStyle);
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
        float column = ColumnX;
        int width = GameScreen.width();
        Rect text = InterfaceManager.get_LayoutRect(GameConstants.Elements.LoadingText);
        Slide(GameConstants.Elements.LoadingText, new Vector2(column - text.width / 2f, text.y));
        Rect bar = InterfaceManager.get_LayoutRect(GameConstants.Elements.ProgressBar);
        Slide(GameConstants.Elements.ProgressBar, new Vector2(column - bar.width / 2f, bar.y));
        StartCoroutine(GameConstants.Coroutines.ColumnContentFade);
        yield return new WaitForSeconds(CaptionDelay);

        StartCoroutine(GameConstants.Coroutines.ColumnCaptionFade);
        Rect caption = InterfaceManager.get_LayoutRect(GameConstants.Elements.LegendCaption);
        Slide(GameConstants.Elements.LegendCaption, new Vector2(column - caption.width / 2f, caption.y));
        Rect first = InterfaceManager.get_LayoutRect(GameConstants.Elements.FirstLegend);
        Slide(GameConstants.Elements.FirstLegend,
              new Vector2(width * (columnCentre - LegendOffset) - first.width, first.y));
        Rect second = InterfaceManager.get_LayoutRect(GameConstants.Elements.SecondLegend);
        yield return Slide(GameConstants.Elements.SecondLegend, new Vector2(width * (columnCentre + LegendOffset), second.y));

        StartCoroutine(GameConstants.Coroutines.LoadingTips);
        loadOperation = LoadingRules.StartHeldLoad();
        yield return null;
    }

    Coroutine Slide(string elementId, Vector2 target)
    {
        return RectAnimator.Animate(new RectAnimationData(elementId, target, slideDuration, (int)EasingKind.EaseOut));
    }

    // ---- Fades and tips ------------------------------------------------------------------------------
    // On the scaled clock; the last interpolated value stays.
    public IEnumerator ContentFadeRoutine()
    {
        return LoadingSteps.Fade(slideDuration, false, alpha => contentAlpha = alpha);
    }

    public IEnumerator CaptionFadeRoutine()
    {
        return LoadingSteps.Fade(CaptionFadeDuration, false, alpha => captionAlpha = alpha);
    }

    public IEnumerator ButtonFadeInRoutine()
    {
        return LoadingSteps.FadeToEnd(ButtonFadeDuration, true, alpha => buttonAlpha = alpha);
    }

    public IEnumerator FadeOutAllRoutine()
    {
        return LoadingSteps.FadeToEnd(FadeOutAllDuration, true, progress => SetAllAlphas(1f - progress));
    }

    void SetAllAlphas(float alpha)
    {
        buttonAlpha = alpha;
        contentAlpha = alpha;
        tipAlpha = alpha;
        captionAlpha = alpha;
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
    public IEnumerator ContinueRoutine()
    {
        LoadingSteps.BeginContinue(this);
        ScreenFader.FadeOut(BlackoutDuration);
        yield return StartCoroutine(GameConstants.Coroutines.LoadingFadeOutAll);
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
