// The kind of a score: what produced it, which decides whether the weapon
// multiplier applies (not to a loss) and how the score display colours it.
public enum ScoreType
{
    // Damage taken by the giant, or a negative ObjectScore.points.
    Loss = 0,
    // A positive score of an uncredited strike; nothing produces it.
    Gain = 1,
    // A positive score of a credited strike.
    CreditedGain = 2,
}
