using OvanaEngine;

// Hands the score labels a score of ScoreType 3, which none has a colour
// for, from its own Start: the failure is the engine's to log.
public class ScoreTypeThreeRaiser : MonoBehaviour
{
    internal ScoreLabelSpawner scoreLabels;

    void Start()
    {
        scoreLabels.OnScoreChanged(10, (ScoreType)3, UnitDescriptor.UnitType.Peasant, Vector3.zero, false);
    }
}
