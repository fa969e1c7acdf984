using System;
using System.Collections.Generic;
using OvanaEngine;

// The level's points per unit type, set in the scene as a list and turned
// into a table when the behaviour starts. The score listener on the same
// object and the giant's rage meter read the table.
public class ScoringInfo : MonoBehaviour
{
    [Serializable]
    public class ObjectScore
    {
        public UnitDescriptor.UnitType unitType;
        // Looked up for a grab; grabs are not scored, so it never reaches the score.
        public int grabPoints;
        // A scored hit's points; a negative value is scored as a loss.
        public int points;
        // What finishing a held unit of this type adds to the rage meter.
        public float rageValue;
    }

    public List<ObjectScore> objectScores = new List<ObjectScore>();
    // Built once at start from objectScores; later changes to the list are not seen.
    public Dictionary<UnitDescriptor.UnitType, ObjectScore> scoreTable;

    public Dictionary<UnitDescriptor.UnitType, ObjectScore> ScoreTable
    {
        get { return scoreTable; }
        set { scoreTable = value; }
    }

    void Start()
    {
        BuildTable();
    }

    // A second record of a unit type already in the table throws the
    // dictionary's duplicate-key error, which ends the build there: the
    // table keeps the records before it, and the engine logs the error.
    public void BuildTable()
    {
        scoreTable = new Dictionary<UnitDescriptor.UnitType, ObjectScore>();
        for (int i = 0; i < objectScores.Count; ++i)
            scoreTable.Add(objectScores[i].unitType, objectScores[i]);
    }
}
