using System.Globalization;

// A level's result: the score, three sums of counters and the four
// objectives' outcomes, built when the giant reaches the end of its path.
public class GameResult
{
    public ObjectiveOutcome outcome1;
    public ObjectiveOutcome outcome2;
    public ObjectiveOutcome outcome3;
    public ObjectiveOutcome outcome4;
    public int score;
    public int sumA;
    public int sumB;
    public int sumC;

    public GameResult(int score, int sumA, int sumB, int sumC, ObjectiveOutcome outcome1, ObjectiveOutcome outcome2,
                      ObjectiveOutcome outcome3, ObjectiveOutcome outcome4)
    {
        this.score = score;
        this.sumA = sumA;
        this.sumB = sumB;
        this.sumC = sumC;
        this.outcome1 = outcome1;
        this.outcome2 = outcome2;
        this.outcome3 = outcome3;
        this.outcome4 = outcome4;
    }

    // The score, the three sums and the four outcomes, in that order.
    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture, GameConstants.Results.ResultFormat, score, sumA, sumB, sumC,
                             outcome1, outcome2, outcome3, outcome4);
    }
}
