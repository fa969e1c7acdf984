using System.Collections;
using OvanaEngine;

// Turns the level's counters and score into its result when the giant
// reaches the end of its path chain (or when the result key goes down, at
// any moment of the level): three sums of counters over the unit lists and
// four objectives. It logs the result at once and announces it through the
// hub's LevelFinished half a second of real time later, also while the game
// stands at time scale 0. Each build announces its own result once.
public class ResultsBehaviour : MonoBehaviour
{
    // KeyCode 104.
    const KeyCode ResultKey = KeyCode.H;
    const float AnnounceSeconds = 0.5f;
    const int ObjectiveCount = 4;

    public GameStats stats;
    public ScoreKeeper scoreKeeper;
    // Credited strikes summed into sumA, grabs into sumB, credited strikes into sumC.
    public UnitDescriptor.UnitType[] unitsA;
    public UnitDescriptor.UnitType[] unitsB;
    public UnitDescriptor.UnitType[] unitsC;
    // The first four are evaluated.
    public ObjectiveRule[] objectives;

    void OnEnable()
    {
        GameEvents.PathCompleted += BuildResult;
    }

    void OnDisable()
    {
        GameEvents.PathCompleted -= BuildResult;
    }

    void Update()
    {
        if (Input.GetKeyDown(ResultKey))
            BuildResult();
    }

    public void BuildResult()
    {
        GameResult result = MakeResult();
        if (result == null)
            return;
        GameLog.info(GameConstants.Results.LogPrefix + result);
        StartCoroutine(GameConstants.Coroutines.AnnounceResult, result);
    }

    // Null, with the scene error logged, without four objectives or any of
    // the three unit lists (which may be empty).
    internal GameResult MakeResult()
    {
        if (objectives == null || objectives.Length < ObjectiveCount || unitsA == null || unitsB == null || unitsC == null)
        {
            GameLog.error(string.Format(GameConstants.Logs.IncompleteResults, name));
            return null;
        }
        int sumA = SumCount3(unitsA);
        int sumB = SumCount4(unitsB);
        int sumC = SumCount3(unitsC);
        int score = scoreKeeper.Total;
        return new GameResult(score, sumA, sumB, sumC, EvaluateObjective(objectives[0]), EvaluateObjective(objectives[1]),
                              EvaluateObjective(objectives[2]), EvaluateObjective(objectives[3]));
    }

    internal IEnumerator AnnounceResult(GameResult result)
    {
        Timer timer = new Timer(AnnounceSeconds, true);
        while (timer)
            yield return null;
        GameEvents.RaiseLevelFinished(result);
    }

    // A ratio divides a positive sum by the number of units of the rule's
    // types in the level (there at the start and spawned since): over no
    // units it is +infinity. A not-a-number value meets nothing.
    public ObjectiveOutcome EvaluateObjective(ObjectiveRule rule)
    {
        float value = 0f;
        switch (rule.measure)
        {
        case ObjectiveMeasure.CreditedStrikes:
            value = SumCount3(rule.unitTypes);
            break;
        case ObjectiveMeasure.AllHits:
            value = SumCount5(rule.unitTypes);
            break;
        case ObjectiveMeasure.Grabs:
            value = SumCount4(rule.unitTypes);
            break;
        }
        if (rule.ratioMode == ObjectiveValueMode.Ratio)
        {
            int units = 0;
            foreach (UnitDescriptor.UnitType unitType in rule.unitTypes)
                units += stats.GetCount2(unitType) + stats.GetCount1(unitType);
            if (value > 0f)
                value = value / units;
        }
        bool met = rule.comparison == ObjectiveComparison.AtLeast ? value >= rule.threshold : value <= rule.threshold;
        ObjectiveOutcome outcome = new ObjectiveOutcome();
        outcome.points = met ? rule.reward : 0;
        outcome.value = value;
        outcome.threshold = rule.threshold;
        outcome.id = rule.id;
        return outcome;
    }

    // Each counter summed over the types, a type listed twice counted twice.
    public int SumCount3(UnitDescriptor.UnitType[] unitTypes)
    {
        int sum = 0;
        foreach (UnitDescriptor.UnitType unitType in unitTypes)
            sum += stats.GetCount3(unitType);
        return sum;
    }

    public int SumCount4(UnitDescriptor.UnitType[] unitTypes)
    {
        int sum = 0;
        foreach (UnitDescriptor.UnitType unitType in unitTypes)
            sum += stats.GetCount4(unitType);
        return sum;
    }

    public int SumCount5(UnitDescriptor.UnitType[] unitTypes)
    {
        int sum = 0;
        foreach (UnitDescriptor.UnitType unitType in unitTypes)
            sum += stats.GetCount5(unitType);
        return sum;
    }
}
