// One objective of a level's result: what it measured against its threshold
// and what meeting it earned.
public class ObjectiveOutcome
{
    // The objective's reward when met, else 0.
    public int points;
    public float value;
    public float threshold;
    public int id;
}
