using System.Collections.Generic;
using OvanaEngine;

// The points tables of the scene as their Start built them: empty, unit
// types 2, 5, 2 (the second 2 ends the build), and a negative score.
public class ScoringCases : MonoBehaviour
{
    int frames;

    static string Table(Dictionary<UnitDescriptor.UnitType, ScoringInfo.ObjectScore> table)
    {
        if (table == null)
            return "null";
        List<string> entries = new List<string>();
        foreach (KeyValuePair<UnitDescriptor.UnitType, ScoringInfo.ObjectScore> entry in table)
            entries.Add(entry.Key + ":" + entry.Value.points + "/" + entry.Value.grabPoints + "/" +
                        Probe.Format(entry.Value.rageValue));
        return entries.Count == 0 ? "empty" : string.Join(" ", entries.ToArray());
    }

    static ScoringInfo Named(string name)
    {
        return GameObject.Find(name).GetComponent<ScoringInfo>();
    }

    // Every Start of the scene has run by the second frame.
    void Update()
    {
        if (++frames != 2)
            return;
        Probe.Row("Scoring Empty table", () => Table(Named("Scoring Empty").ScoreTable));
        Probe.Row("Scoring Duplicate table", () => Table(Named("Scoring Duplicate").ScoreTable));
        Probe.Row("Scoring Duplicate keeps the list's own first record", () =>
        {
            ScoringInfo scoring = Named("Scoring Duplicate");
            return scoring.scoreTable[(UnitDescriptor.UnitType)2] == scoring.objectScores[0];
        });
        Probe.Row("Scoring Loss table", () => Table(Named("Scoring Loss").ScoreTable));
        Probe.Row("a record added after start", () =>
        {
            ScoringInfo scoring = Named("Scoring Loss");
            ScoringInfo.ObjectScore late = new ScoringInfo.ObjectScore();
            late.unitType = UnitDescriptor.UnitType.Bell;
            scoring.objectScores.Add(late);
            return Table(scoring.ScoreTable);
        });
        Probe.Row("ScoreTable replaced", () =>
        {
            ScoringInfo scoring = Named("Scoring Empty");
            Dictionary<UnitDescriptor.UnitType, ScoringInfo.ObjectScore> table =
                new Dictionary<UnitDescriptor.UnitType, ScoringInfo.ObjectScore>();
            scoring.ScoreTable = table;
            return scoring.scoreTable == table;
        });
        Probe.Row("Messages.Spawned", () => GameConstants.Messages.Spawned);
    }
}
