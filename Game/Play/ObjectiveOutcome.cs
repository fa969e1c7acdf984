using System.Globalization;

// One objective of a level's result: what it measured against its threshold
// and what meeting it earned.
public class ObjectiveOutcome
{
    // The objective's reward when met, else 0.
    public int points;
    public float value;
    public float threshold;
    public int id;

    // The points, the value and the threshold, in that order.
    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture, GameConstants.Results.OutcomeFormat, points, value, threshold);
    }
}
