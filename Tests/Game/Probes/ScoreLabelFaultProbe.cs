using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The score labels' faults in the player: with a text table that lacks the
// score captions installed, a titled score shows its caption's key; a score
// of ScoreType 3, which has no colour, fails the colour lookup with the
// dictionary's missing-key error (raised in a behaviour's Start of its own,
// which the engine logs) and shows no label; the run goes on to its end.
public class ScoreLabelFaultProbe : MonoBehaviour
{
    ScoreLabelSpawner scoreLabels;
    WorldLabelSpawner labels;
    readonly NewLabels newLabels = new NewLabels();

    string TakeLabels()
    {
        return newLabels.Take(labels, label => label.text);
    }

    IEnumerator Start()
    {
        // The scores go straight to the labels' handler, as the keeper raises them.
        scoreLabels = GameObject.FindWithTag(GameConstants.Tags.Scoring).GetComponent<ScoreLabelSpawner>();
        labels = scoreLabels.labelSpawner;
        yield return null;
        Localization.Load(Resources.Load("Tests/CaptionlessTable"));
        scoreLabels.OnScoreChanged(150, ScoreType.CreditedGain, UnitDescriptor.UnitType.House, Vector3.zero, false);
        Probe.Log("150 points without their caption in the table", TakeLabels());
        scoreLabels.OnScoreChanged(-20, ScoreType.Loss, UnitDescriptor.UnitType.Peasant, Vector3.zero, false);
        Probe.Log("a loss without its caption in the table", TakeLabels());
        GameObject raiser = new GameObject("Score Type Three");
        raiser.AddComponent<ScoreTypeThreeRaiser>().scoreLabels = scoreLabels;
        yield return null;
        yield return null;
        Probe.Log("a score of type 3: labels, the raiser still there", TakeLabels() + ", " + (raiser != null));
        Probe.Log("score fault cases done in frame", Time.frameCount);
    }
}
