using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;
using OvanaEngine.SocialPlatforms;

// The results screen (id 4): once the level's result arrives (the hub's
// LevelFinished) it plays a timed reveal on real time: the game dims under
// a frame with the headings, the score counts up with a looping sound, a
// table of three statistics stamps in value by value, then gives way to the
// four objectives, revealed one by one, each met one adding its points to
// the count. The player can pick an objective to read its texts, continue
// to the menu level, submit the score to the leaderboard (signing in first
// when needed) or open the leaderboard view. Its coroutines are started and
// stopped by name.
public class ResultsScreen : InterfaceScreen
{
    public const float HideDuration = 0.2f;
    public const float PressedScale = 0.95f;
    public const int TableValueCount = 3;
    // Slots appended per showing; four are used.
    public const int ObjectiveSlots = 5;
    public const int ObjectiveCount = 4;
    public const int CountStep = 82;
    public const float CountStepSeconds = 0.005f;
    public const float DimAlpha = 0.7f;
    public const int DimmingDepth = 0;
    public const int OverlayDepth = -1000;
    public const float StampStartScale = 8f;
    public const float ContinueFadeOut = 0.5f;
    public const int MenuLevel = 0;
    // The objective buttons' gap, authored for a screen 960 pixels wide.
    public const float ObjectiveGap = 50f;

    public Texture frameTexture;
    public Texture objectiveSlotTexture;
    public Texture objectiveFailedIcon;
    public Texture objectiveFailedIconSelected;
    public Texture objectiveMetIcon;
    public Texture objectiveMetIconSelected;
    public GUIStyle titleStyle;
    public GUIStyle subtitleStyle;
    public GUIStyle scoreStyle;
    public GUIStyle tableHeaderStyle;
    public GUIStyle descriptionStyle;
    public GUIStyle statusStyle;
    public StyleHolder buttonStyleSource;
    // Its normal and hover backgrounds are rewritten while drawing.
    public StyleHolder objectiveStyleSource;
    public AudioAsset clickSound;
    public AudioAsset countSound;
    public AudioAsset stampSound;
    public AudioAsset objectiveMetSound;
    public AudioAsset objectiveFailedSound;
    public AudioPlayer countPlayer;
    public GameResult result;
    public string submitStatusKey = GameConstants.TextKeys.ResultsSubmit;
    public List<float> tableValueAlphas = new List<float>();
    public List<float> tableValueScales = new List<float>();
    public List<float> objectiveAlphas = new List<float>();
    public List<float> objectiveScales = new List<float>();
    public List<ObjectiveOutcome> outcomes = new List<ObjectiveOutcome>();
    public bool showTable = true;
    public bool objectivesRevealed;
    public int selectedObjective;
    public bool isVisible;
    public float continueScale = 1f;
    public float submitScale = 1f;
    public float leaderboardScale = 1f;
    public float frameAlpha;
    public float buttonsAlpha;
    public float objectivesAlpha;
    public float tableAlpha;
    public int displayedScore;
    public int pendingScore;

    // How many times Show has subscribed OnLevelFinished since the last Unsubscribe.
    int subscriptions;

    // The base Show is not called. The four lists are not cleared: each
    // showing appends to them, and the first entries are the ones used.
    public override void Show()
    {
        selectedObjective = 0;
        isVisible = false;
        outcomes.Clear();
        for (int i = 0; i < TableValueCount; ++i)
        {
            tableValueAlphas.Add(0f);
            tableValueScales.Add(1f);
        }
        for (int i = 0; i < ObjectiveSlots; ++i)
        {
            objectiveAlphas.Add(0f);
            objectiveScales.Add(0f);
        }
        GameEvents.LevelFinished += OnLevelFinished;
        ++subscriptions;
    }

    public override float GetHideDuration()
    {
        return HideDuration;
    }

    // Every subscription the showings made: the hub would otherwise keep
    // this screen, and reveal on it, after its scene is gone.
    public void Unsubscribe()
    {
        for (; subscriptions > 0; --subscriptions)
            GameEvents.LevelFinished -= OnLevelFinished;
    }

    void OnDestroy()
    {
        Unsubscribe();
    }

    // A later result restarts the reveal on its own four outcomes, counted
    // from 0: appended to the earlier ones, their points would count twice
    // and the screen would keep showing the first outcomes.
    public void OnLevelFinished(GameResult finished)
    {
        result = finished;
        outcomes.Clear();
        outcomes.Add(finished.outcome1);
        outcomes.Add(finished.outcome2);
        outcomes.Add(finished.outcome3);
        outcomes.Add(finished.outcome4);
        StopCoroutine(GameConstants.Coroutines.ResultsScoreCount);
        if (countPlayer != null)
            StopCountSound();
        displayedScore = 0;
        pendingScore = 0;
        showTable = true;
        objectivesRevealed = false;
        tableAlpha = 0f;
        objectivesAlpha = 0f;
        buttonsAlpha = 0f;
        for (int i = 0; i < TableValueCount; ++i)
        {
            tableValueAlphas[i] = 0f;
            tableValueScales[i] = 1f;
        }
        for (int i = 0; i < ObjectiveCount; ++i)
        {
            objectiveAlphas[i] = 0f;
            objectiveScales[i] = 0f;
        }
        StopCoroutine(GameConstants.Coroutines.ResultsReveal);
        StartCoroutine(GameConstants.Coroutines.ResultsReveal);
    }

    public Coroutine StartScoreCount(int amount)
    {
        StopCoroutine(GameConstants.Coroutines.ResultsScoreCount);
        return StartCoroutine(GameConstants.Coroutines.ResultsScoreCount, amount);
    }

    public Coroutine StartDim()
    {
        StopCoroutine(GameConstants.Coroutines.ResultsDim);
        return StartCoroutine(GameConstants.Coroutines.ResultsDim);
    }

    public Coroutine StartClose()
    {
        StopCoroutine(GameConstants.Coroutines.ResultsClose);
        return StartCoroutine(GameConstants.Coroutines.ResultsClose);
    }

    // ---- The leaderboard ---------------------------------------------------------------------------
    // The result's score alone, without the objectives' points.
    public void ReportScore()
    {
        Social.ReportScore((long)result.score, GameConstants.Social.LeaderboardId, OnScoreReported);
    }

    public void SubmitScore()
    {
        if (Social.localUser.authenticated)
            ReportScore();
        else
            Social.localUser.Authenticate(OnSubmitLogin);
    }

    // The callbacks may arrive after the menu level has reloaded: a
    // destroyed screen takes no notice of them.
    public void OnSubmitLogin(bool success)
    {
        if (this == null)
            return;
        if (success)
            ReportScore();
        else
            submitStatusKey = GameConstants.TextKeys.ResultsSubmitFailed;
    }

    public void OnScoreReported(bool success)
    {
        if (this == null)
            return;
        submitStatusKey = success ? GameConstants.TextKeys.ResultsSubmitted : GameConstants.TextKeys.ResultsSubmitFailed;
    }

    public void ShowLeaderboard()
    {
        if (Social.localUser.authenticated)
            Social.ShowLeaderboardUI();
        else
            Social.localUser.Authenticate(OnLeaderboardLogin);
    }

    public void OnLeaderboardLogin(bool success)
    {
        if (this == null)
            return;
        if (success)
            Social.ShowLeaderboardUI();
    }

    // ---- The reveal ---------------------------------------------------------------------------------
    public IEnumerator RevealRoutine()
    {
        yield return new WaitForSeconds(2f);
        StartDim();
        isVisible = true;
        StartScoreCount(result.score);

        for (Timer wait = new Timer(1f, true); wait; )
            yield return null;
        for (Timer fade = new Timer(0.5f, true); fade; )
        {
            tableAlpha = fade.Progress;
            yield return null;
        }
        tableAlpha = 1f;

        for (int i = 0; i < TableValueCount; ++i)
        {
            AudioPlayer.PlayAtPoint(stampSound);
            for (Timer stamp = new Timer(0.25f, true); stamp; )
            {
                tableValueScales[i] = Mathf.Lerp(StampStartScale, 1f, stamp.Progress);
                tableValueAlphas[i] = stamp.Progress;
                yield return null;
            }
            tableValueScales[i] = 1f;
            tableValueAlphas[i] = 1f;
            for (Timer wait = new Timer(1f, true); wait; )
                yield return null;
        }

        for (Timer wait = new Timer(2f, true); wait; )
            yield return null;
        for (Timer fade = new Timer(0.5f, true); fade; )
        {
            SetTableAlphas(1f - fade.Progress);
            yield return null;
        }
        SetTableAlphas(0f);

        showTable = false;
        for (Timer fade = new Timer(0.5f, true); fade; )
        {
            objectivesAlpha = fade.Progress;
            yield return null;
        }
        objectivesAlpha = 1f;
        for (Timer wait = new Timer(0.25f, true); wait; )
            yield return null;
        objectivesRevealed = true;

        for (int k = 0; k < outcomes.Count; ++k)
        {
            int points = outcomes[k].points;
            AudioPlayer.PlayAtPoint(points > 0 ? objectiveMetSound : objectiveFailedSound);
            for (Timer stamp = new Timer(0.25f, true); stamp; )
            {
                objectiveAlphas[k] = stamp.Progress;
                objectiveScales[k] = Mathf.Lerp(StampStartScale, 1f, stamp.Progress);
                yield return null;
            }
            objectiveAlphas[k] = 1f;
            objectiveScales[k] = 1f;
            if (points > 0)
            {
                if (pendingScore != 0)
                    pendingScore += points;
                else
                    StartScoreCount(points);
            }
            for (Timer wait = new Timer(1.5f, true); wait; )
                yield return null;
        }

        for (Timer fade = new Timer(0.25f, true); fade; )
        {
            buttonsAlpha = fade.Progress;
            yield return null;
        }
        buttonsAlpha = 1f;
    }

    void SetTableAlphas(float alpha)
    {
        tableAlpha = alpha;
        for (int i = 0; i < TableValueCount; ++i)
            tableValueAlphas[i] = alpha;
    }

    // The target is read afresh every step: points added to pendingScore
    // meanwhile extend the count.
    public IEnumerator ScoreCountRoutine(int amount)
    {
        int start = displayedScore;
        pendingScore = amount;
        countPlayer.Play(countSound);
        countPlayer.Source.loop = true;
        while (displayedScore < start + pendingScore)
        {
            displayedScore += CountStep;
            Timer step = new Timer(CountStepSeconds, true);
            do
                yield return null;
            while (step);
        }
        displayedScore = start + pendingScore;
        StopCountSound();
        pendingScore = 0;
    }

    void StopCountSound()
    {
        countPlayer.Source.loop = false;
        countPlayer.Stop();
    }

    public IEnumerator DimRoutine()
    {
        ScreenFader.Instance.depth = DimmingDepth;
        ScreenFader.Fade(DimAlpha, 0.25f);
        for (Timer fade = new Timer(0.25f, true); fade; )
        {
            frameAlpha = fade.Progress;
            yield return null;
        }
        frameAlpha = 1f;
    }

    public IEnumerator CloseRoutine()
    {
        ScreenFader.Fade(0f, 0.25f);
        for (Timer fade = new Timer(0.25f, true); fade; )
        {
            SetClosingAlphas(1f - fade.Progress);
            yield return null;
        }
        SetClosingAlphas(0f);
        ScreenFader.Instance.depth = OverlayDepth;
    }

    void SetClosingAlphas(float alpha)
    {
        frameAlpha = alpha;
        buttonsAlpha = alpha;
        objectivesAlpha = alpha;
        for (int i = 0; i < objectiveAlphas.Count; ++i)
            objectiveAlphas[i] = alpha;
    }

    // The close is waited for, so that the fader is back over every GUI
    // before it goes black.
    public IEnumerator ContinueRoutine()
    {
        yield return StartClose();
        yield return ScreenFader.FadeOut(ContinueFadeOut);
        Time.timeScale = 1f;
        Application.LoadLevel(MenuLevel);
    }

    // ---- Drawing ------------------------------------------------------------------------------------
    public override void DrawGui()
    {
        if (!isVisible)
            return;
        GUI.depth = -1;
        Color tint = GUI.color;
        SetAlpha(tint, frameAlpha);
        Matrix4x4 matrix = GUI.matrix;

        string frameId = GameConstants.Elements.ResultsFrame;
        Rect frame = GameUtil.CenterRectOn(InterfaceManager.get_LayoutRect(frameId),
                                           new Vector2(GameScreen.width() / 2f, GameScreen.height() / 2f));
        InterfaceManager.SetRect(frameId, frame);
        GameGui.drawTexture(frame, frameTexture);
        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResultsTitle),
                                    Localization.Get(GameConstants.TextKeys.ResultsTitle), titleStyle);
        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResultsSubtitle),
                                    Localization.Get(GameConstants.TextKeys.ResultsSubtitle), subtitleStyle);
        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResultsScore),
                                    FormatScore(displayedScore), scoreStyle);

        if (showTable)
        {
            DrawTable(tint, matrix);
            return;
        }
        DrawObjectives(tint, matrix);
        DrawObjectiveTexts(tint);
        DrawButtons(tint);
        if (Input.GetMouseButtonUp(0))
        {
            continueScale = 1f;
            submitScale = 1f;
            leaderboardScale = 1f;
        }
    }

    public static string FormatScore(int score)
    {
        return score.ToString(GameConstants.Results.ScoreFormat, CultureInfo.InvariantCulture);
    }

    static void SetAlpha(Color tint, float alpha)
    {
        GUI.color = new Color(tint.r, tint.g, tint.b, alpha);
    }

    void DrawTable(Color tint, Matrix4x4 matrix)
    {
        string table = GameConstants.Elements.ResultsTable;
        SetAlpha(tint, tableAlpha);
        string[] headings = { GameConstants.TextKeys.ResultsHeadingA, GameConstants.TextKeys.ResultsHeadingB,
                              GameConstants.TextKeys.ResultsHeadingC };
        for (int c = 0; c < TableValueCount; ++c)
            ScaledGui.DrawShadowedLabel(InterfaceManager.GetCellRect(table, c, 0), Localization.Get(headings[c]),
                                        tableHeaderStyle);
        int[] values = { result.sumA, result.sumB, result.sumC };
        for (int c = 0; c < TableValueCount; ++c)
        {
            GUI.matrix = matrix;
            SetAlpha(tint, tableValueAlphas[c]);
            Rect cell = InterfaceManager.GetCellRect(table, c, 1);
            float scale = tableValueScales[c];
            GUIUtility.ScaleAroundPivot(new Vector2(scale, scale), GameUtil.RectCenter(cell));
            ScaledGui.DrawShadowedLabel(cell, values[c].ToString(CultureInfo.InvariantCulture), titleStyle);
        }
        GUI.matrix = matrix;
    }

    void DrawObjectives(Color tint, Matrix4x4 matrix)
    {
        string area = GameConstants.Elements.ResultsObjectives;
        string buttons = GameConstants.Elements.ResultsObjectiveButtons;
        GUIStyle style = objectiveStyleSource.style;
        for (int i = 0; i < ObjectiveCount; ++i)
        {
            GUI.matrix = matrix;
            SetAlpha(tint, objectivesAlpha);
            GameGui.drawTexture(InterfaceManager.GetColumnRect(area, i), objectiveSlotTexture);
            if (!objectivesRevealed)
                continue;
            bool met = outcomes[i].points != 0;
            style.normal.background = (Texture2D)(met ? objectiveMetIcon : objectiveFailedIcon);
            style.hover.background = (Texture2D)(met ? objectiveMetIconSelected : objectiveFailedIconSelected);
            if (i == selectedObjective)
                style.normal.background = style.hover.background;
            SetAlpha(tint, objectiveAlphas[i]);
            Vector2 gap = new Vector2(GameScreen.width() * ObjectiveGap / ScreenGui.ReferenceWidth, 0f);
            InterfaceManager.GetElement(area).grid.bandSpacing = gap;
            InterfaceManager.GetElement(buttons).grid.bandSpacing = gap;
            if (ScreenGui.Button(InterfaceManager.GetColumnRect(buttons, i), string.Empty, style, objectiveScales[i], 1f,
                                 null))
            {
                selectedObjective = i;
                PlayClick();
            }
        }
        GUI.matrix = matrix;
    }

    // Drawn at the selected objective's alpha, also before the objectives are revealed.
    void DrawObjectiveTexts(Color tint)
    {
        int s = selectedObjective;
        if (s >= outcomes.Count)
            return;
        SetAlpha(tint, objectiveAlphas[s]);
        ObjectiveOutcome outcome = outcomes[s];
        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResultsDescription),
                                    Localization.Get(DescriptionText(s, outcome)), descriptionStyle);
        ScaledGui.DrawShadowedLabel(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResultsStatus),
                                    Localization.Get(StatusText(s, outcome)), statusStyle);
    }

    public static string DescriptionText(int index, ObjectiveOutcome outcome)
    {
        return Localization.Get(GameConstants.Results.DescriptionKeyPrefix + (index + 1).ToString(CultureInfo.InvariantCulture),
                                outcome.threshold.ToString(CultureInfo.InvariantCulture));
    }

    // A met objective's points after the one-character prefix, else the status text with the measured value.
    public static string StatusText(int index, ObjectiveOutcome outcome)
    {
        if (outcome.points > 0)
            return GameConstants.Results.PointsPrefix + outcome.points.ToString(CultureInfo.InvariantCulture);
        return Localization.Get(GameConstants.Results.StatusKeyPrefix + (index + 1).ToString(CultureInfo.InvariantCulture),
                                outcome.value.ToString(CultureInfo.InvariantCulture));
    }

    void DrawButtons(Color tint)
    {
        GUIStyle style = buttonStyleSource.style;
        GUI.color = tint;
        if (ScreenGui.Button(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResultsContinue),
                             Localization.Get(GameConstants.TextKeys.ResultsContinue), style, continueScale, buttonsAlpha, null))
        {
            continueScale = PressedScale;
            PlayClick();
            StopCoroutine(GameConstants.Coroutines.ResultsContinue);
            StartCoroutine(GameConstants.Coroutines.ResultsContinue);
        }
        if (ScreenGui.Button(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResultsSubmit),
                             Localization.Get(submitStatusKey), style, submitScale, buttonsAlpha, null))
        {
            submitScale = PressedScale;
            PlayClick();
            SubmitScore();
        }
        if (ScreenGui.Button(InterfaceManager.get_LayoutRect(GameConstants.Elements.ResultsLeaderboard),
                             Localization.Get(GameConstants.TextKeys.ResultsLeaderboard), style, leaderboardScale,
                             buttonsAlpha, null))
        {
            leaderboardScale = PressedScale;
            PlayClick();
            ShowLeaderboard();
        }
    }

    void PlayClick()
    {
        if (clickSound != null)
            AudioPlayer.PlayAtPoint(clickSound, Vector3.zero);
    }
}
