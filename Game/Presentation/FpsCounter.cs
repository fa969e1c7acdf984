using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// The frame-rate overlay and the benchmark loop. It samples the frame rate
// every frame and shows the average of the last ring-size samples; at the
// end of each benchmark run (the giant's mover calls EndRun on the running
// counter at the end of its path chain in benchmark mode) it records the
// run's summary and reloads level 0, and after the fourth run it stops the
// game clock with the four summaries on screen. The runs, the run number
// and the running counter live for the process.
//
// Sections: fields; start and sampling; summaries and the benchmark loop;
// the GUI pass; fixed-point text.
public class FpsCounter : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    const int RecordedRuns = 4;
    const int UncappedFrameRate = 10000;
    const int OverlayDepth = -3000;
    const float OverlayRight = 210f;
    const float LabelWidth = 100f;
    const float LabelHeight = 25f;
    const float RunLabelTop = 10f;
    const float AverageLabelTop = 30f;
    const float BoxLeft = 5f;
    const float BoxTop = 5f;
    const float BoxSpacing = 105f;
    const float BoxWidth = 500f;
    const float BoxHeight = 100f;
    const float CaptionIndent = 10f;
    const float ValueIndent = 200f;
    const float RowHeight = 15f;
    const int Decimals = 1;

    // The report's rows: caption and offset from the top of the run's box.
    static readonly string[] RowCaptions =
        { GameConstants.FpsTexts.Average, GameConstants.FpsTexts.Minimum, GameConstants.FpsTexts.Maximum };
    static readonly float[] RowOffsets = { 10f, 40f, 75f };

    internal static readonly List<FpsData> runs = new List<FpsData>();
    internal static int runNumber = 1;
    public static FpsCounter instance;

    // Every sample since this counter started.
    internal readonly List<float> samples = new List<float>();
    internal float[] ring;
    public int ringSize = 10;
    internal int ringIndex;
    public GUIStyle labelStyle;
    public GUIStyle reportStyle;
    // Texts made when their value changes rather than in every GUI event:
    // the report's values (a row of three for each run recorded), the run
    // label and the average label (made again once a sample is added).
    readonly List<string> reportValues = new List<string>();
    string runLabel;
    int runLabelNumber;
    string averageLabel;
    int averageLabelSamples = -1;

    // ---- Start and sampling ----------------------------------------------------------------
    void Start()
    {
        instance = this;
        Application.targetFrameRate = UncappedFrameRate;
        CreateRing();
        StartCoroutine(SampleRoutine());
    }

    internal void CreateRing()
    {
        ring = new float[ringSize];
        ringIndex = 0;
    }

    // A frame of no game time (the clock stopped after the last run, or
    // paused) has no frame rate: 1 ÷ 0 would put an infinite sample into
    // the average and the summary, so it is left out and the label holds.
    IEnumerator SampleRoutine()
    {
        while (true)
        {
            float deltaTime = Time.deltaTime;
            if (deltaTime > 0f)
                AddSample(1f / deltaTime);
            yield return null;
        }
    }

    public void AddSample(float fps)
    {
        samples.Add(fps);
        ring[ringIndex] = fps;
        ringIndex = (ringIndex + 1) % ringSize;
    }

    // Over the whole ring: entries not yet written count as 0.
    public float Average()
    {
        float sum = 0f;
        for (int i = 0; i < ring.Length; ++i)
            sum += ring[i];
        return sum / ringSize;
    }

    // ---- Summaries and the benchmark loop --------------------------------------------------
    // No samples give a non-number average.
    public FpsData GetSummary()
    {
        float minimum = float.MaxValue;
        float maximum = 0f;
        double sum = 0.0;
        for (int i = 0; i < samples.Count; ++i)
        {
            float sample = samples[i];
            sum += sample;
            if (sample < minimum)
                minimum = sample;
            if (sample > maximum)
                maximum = sample;
        }
        return new FpsData((float)(sum / samples.Count), minimum, maximum);
    }

    public void EndRun()
    {
        runs.Add(GetSummary());
        if (runNumber >= RecordedRuns)
        {
            Time.timeScale = 0f;
            return;
        }
        ++runNumber;
        Resources.UnloadUnusedAssets();
        Application.LoadLevel(0);
    }

    // ---- The GUI pass ----------------------------------------------------------------------
    void OnGUI()
    {
        GUI.depth = OverlayDepth;
        float left = Screen.width - OverlayRight;
        if (DebugTimeKeys.benchmarkMode)
            GUI.Label(new Rect(left, RunLabelTop, LabelWidth, LabelHeight), RunText(), labelStyle);
        GUI.Label(new Rect(left, AverageLabelTop, LabelWidth, LabelHeight), AverageText(), labelStyle);
        DrawReport();
    }

    internal string RunText()
    {
        if (runLabel == null || runLabelNumber != runNumber)
        {
            runLabelNumber = runNumber;
            runLabel = GameConstants.FpsTexts.RunPrefix + runNumber.ToString(CultureInfo.InvariantCulture);
        }
        return runLabel;
    }

    // The ring changes only when a sample is added, so the sample count dates the text.
    internal string AverageText()
    {
        if (averageLabelSamples != samples.Count)
        {
            averageLabelSamples = samples.Count;
            averageLabel = FormatFixed(Average(), Decimals);
        }
        return averageLabel;
    }

    // One darker box for each recorded run, 105 apart from the top, with its three rows.
    void DrawReport()
    {
        for (int i = reportValues.Count / RowCaptions.Length; i < runs.Count; ++i)
        {
            FpsData run = runs[i];
            reportValues.Add(FormatFixed(run.average, Decimals));
            reportValues.Add(FormatFixed(run.minimum, Decimals));
            reportValues.Add(FormatFixed(run.maximum, Decimals));
        }
        for (int i = 0; i < runs.Count; ++i)
        {
            Rect box = new Rect(BoxLeft, BoxTop + BoxSpacing * i, BoxWidth, BoxHeight);
            GUI.Box(box, GUIContent.none);
            GUI.Box(box, GUIContent.none);
            for (int row = 0; row < RowCaptions.Length; ++row)
            {
                float top = box.y + RowOffsets[row];
                GUI.Label(new Rect(box.x + CaptionIndent, top, box.width - 2f * CaptionIndent, RowHeight),
                          RowCaptions[row], reportStyle);
                GUI.Label(new Rect(box.x + ValueIndent, top, box.width - 2f * CaptionIndent, RowHeight),
                          reportValues[i * RowCaptions.Length + row], reportStyle);
            }
        }
    }

    // ---- Fixed-point text ------------------------------------------------------------------
    // The value cut (not rounded) to that many decimals: 12.34 → "12.3",
    // 0.04 → "0.0", −7.99 → "-7.9". A value that is not finite has no digits
    // to cut: it answers the class library's own text ("NaN", "Infinity",
    // "-Infinity") rather than the digits of a saturated integer.
    public static string FormatFixed(float value, int decimals)
    {
        if (float.IsNaN(value) || float.IsInfinity(value))
            return value.ToString(CultureInfo.InvariantCulture);
        bool negative = value < 0f;
        float a = Mathf.Abs(value);
        int n = Mathf.FloorToInt(a * Mathf.Pow(10f, decimals));
        string s = n.ToString(CultureInfo.InvariantCulture);
        if (s.Length <= decimals)
            s = s.PadLeft(decimals, GameConstants.FpsTexts.LeadingZero[0]);
        s = s.Insert(s.Length - decimals, GameConstants.FpsTexts.Separator);
        if (Mathf.FloorToInt(a) == 0)
            s = GameConstants.FpsTexts.LeadingZero + s;
        if (negative)
            s = GameConstants.FpsTexts.Minus + s;
        return s;
    }
}
