using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// Every recorded score as a floating label where it was earned: big scores
// under a title caption chosen by thresholds, rage gains under the rage
// caption, losses under a warning caption tinted like the number, other
// gains as the number alone. Captions are looked up when the score comes.
// It stays subscribed for the level: the keeper lives in the same scene.
public class ScoreLabelSpawner : MonoBehaviour
{
    public ScoreKeeper keeper;
    public WorldLabelSpawner labelSpawner;
    // Built with every spawner, not changed after.
    public Dictionary<ScoreType, Color> scoreColours = MakeScoreColours();
    // Tested in the order of insertion, the highest threshold first.
    public Dictionary<int, string> titleKeys = MakeTitleKeys();

    public const float TitleRiseSpeed = 100f;
    public const float PlainRiseSpeed = -100f;
    public const float LossRiseSpeed = 100f;
    public static readonly Color LossColour = new Color(1f, 0f, 0f, 1f);
    public static readonly Color GainColour = new Color(1f, 0.91f, 0.67f, 1f);

    static Dictionary<ScoreType, Color> MakeScoreColours()
    {
        Dictionary<ScoreType, Color> colours = new Dictionary<ScoreType, Color>();
        colours.Add(ScoreType.Loss, LossColour);
        colours.Add(ScoreType.Gain, GainColour);
        colours.Add(ScoreType.CreditedGain, GainColour);
        return colours;
    }

    static Dictionary<int, string> MakeTitleKeys()
    {
        Dictionary<int, string> keys = new Dictionary<int, string>();
        keys.Add(150, GameConstants.TextKeys.FirstTitle);
        keys.Add(100, GameConstants.TextKeys.SecondTitle);
        keys.Add(50, GameConstants.TextKeys.ThirdTitle);
        return keys;
    }

    void Start()
    {
        keeper.ScoreChanged += OnScoreChanged;
    }

    public void OnScoreChanged(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position, bool rage)
    {
        ScoreLabel? shown = Describe(points, type, unitType, rage);
        if (!shown.HasValue)
            return;
        ScoreLabel label = shown.Value;
        if (label.captionKey == null)
            labelSpawner.SpawnSimple(label.text, position, label.colour, label.riseSpeed, label.fontScale);
        else
            labelSpawner.Spawn(Localization.Get(label.captionKey), label.text, position, label.colour,
                               label.riseSpeed, label.fontScale, label.tintCaption);
    }

    // Null for 0 points. A score type without a colour raises the
    // dictionary's missing-key error.
    public ScoreLabel? Describe(int points, ScoreType type, UnitDescriptor.UnitType unitType, bool rage)
    {
        if (points == 0)
            return null;
        ScoreLabel label = new ScoreLabel();
        label.text = ScoreText(points);
        label.colour = scoreColours[type];
        label.fontScale = GetFontScale(points);
        foreach (KeyValuePair<int, string> title in titleKeys)
        {
            if (points >= title.Key)
            {
                label.captionKey = rage ? GameConstants.TextKeys.RageTitle : title.Value;
                label.riseSpeed = TitleRiseSpeed;
                return label;
            }
        }
        if (points < 0)
        {
            label.captionKey = unitType == UnitDescriptor.UnitType.Friend
                                   ? GameConstants.TextKeys.SpecialLoss
                                   : GameConstants.TextKeys.Loss;
            label.riseSpeed = LossRiseSpeed;
            label.tintCaption = true;
            return label;
        }
        label.captionKey = rage ? GameConstants.TextKeys.RageTitle : null;
        label.riseSpeed = PlainRiseSpeed;
        return label;
    }

    // The sign is the prefix; the number is written without one.
    public static string ScoreText(int points)
    {
        string sign = points < 0 ? GameConstants.ScoreTexts.NegativePrefix : GameConstants.ScoreTexts.PositivePrefix;
        long magnitude = System.Math.Abs((long)points);
        return sign + magnitude.ToString(CultureInfo.InvariantCulture);
    }

    // 1 up to 240 points, growing to 1.25 at 300 and above; 1 for losses.
    public static float GetFontScale(int points)
    {
        return Mathf.Max(1f, Mathf.Clamp01(points / 300f) * 1.25f);
    }
}
