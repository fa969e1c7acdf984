using System;
using System.Collections.Generic;
using OvanaEngine;

// The results screen's objectives page against the title screen, each a GUI
// pass in the host's GUI message: the results' DrawGui over its elements
// with everything revealed (the frame, the headings and the score, the four
// objective slots and badge buttons, the selected objective's two texts,
// the three bottom buttons), or the title's DrawGui over its four elements
// (the reference pass). Counts the bytes the results' draws allocate.
public class ResultsBenchmarkHost : MonoBehaviour
{
    // 0 draws nothing, 1 the results' objectives page, 2 the title.
    static int mode;
    GUISkin skin;
    bool skinCurrent;
    TitleScreen title;
    ResultsScreen results;
    long allocated;

    static void AddGrid(string id, Rect rect, int columns, int rows)
    {
        InterfaceElement element = BenchmarkInterface.AddElement(id, rect);
        element.grid.columns = columns;
        element.grid.rows = rows;
        element.grid.Validate();
    }

    static ObjectiveOutcome Outcome(int points, float value, float threshold, int id)
    {
        ObjectiveOutcome outcome = new ObjectiveOutcome();
        outcome.points = points;
        outcome.value = value;
        outcome.threshold = threshold;
        outcome.id = id;
        return outcome;
    }

    // True when the manager holds both screens' elements and both screens
    // live; a skin with every style stands in for the built-in one, which
    // does not load here.
    public bool MakeScreens()
    {
        BenchmarkInterface.UseScreen();
        skin = BenchmarkGui.FullSkin();

        // Where the title's entrance leaves them, and the results' layout.
        BenchmarkGui.AddTitleElements();
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsFrame, new Rect(130f, 30f, 700f, 580f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsTitle, new Rect(180f, 50f, 600f, 60f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsSubtitle, new Rect(180f, 112f, 600f, 32f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsScore, new Rect(180f, 146f, 600f, 64f));
        AddGrid(GameConstants.Elements.ResultsTable, new Rect(200f, 250f, 560f, 160f), 3, 2);
        AddGrid(GameConstants.Elements.ResultsObjectives, new Rect(170f, 230f, 620f, 150f), 4, 1);
        AddGrid(GameConstants.Elements.ResultsObjectiveButtons, new Rect(170f, 260f, 620f, 105f), 4, 1);
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsDescription, new Rect(180f, 392f, 600f, 36f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsStatus, new Rect(180f, 430f, 600f, 32f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsContinue, new Rect(160f, 500f, 200f, 64f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsSubmit, new Rect(380f, 500f, 200f, 64f));
        BenchmarkInterface.AddElement(GameConstants.Elements.ResultsLeaderboard, new Rect(600f, 500f, 200f, 64f));
        BenchmarkInterface.AddManager();

        title = BenchmarkGui.MakeTitle("Title");

        GameObject resultsObject = new GameObject("Results");
        results = resultsObject.AddComponent<ResultsScreen>();
        results.frameTexture = new Texture2D(128, 128);
        results.objectiveSlotTexture = new Texture2D(64, 128);
        results.objectiveMetIcon = new Texture2D(64, 64);
        results.objectiveMetIconSelected = new Texture2D(64, 64);
        results.objectiveFailedIcon = new Texture2D(64, 64);
        results.objectiveFailedIconSelected = new Texture2D(64, 64);
        results.titleStyle = BenchmarkGui.CentredStyle(40);
        results.subtitleStyle = BenchmarkGui.CentredStyle(22);
        results.scoreStyle = BenchmarkGui.CentredStyle(48);
        results.tableHeaderStyle = BenchmarkGui.CentredStyle(22);
        results.descriptionStyle = BenchmarkGui.CentredStyle(22);
        results.statusStyle = BenchmarkGui.CentredStyle(22);
        results.buttonStyleSource = BenchmarkGui.ButtonStyleHolder(resultsObject, 28);
        results.objectiveStyleSource = BenchmarkGui.ButtonStyleHolder(resultsObject, 0);
        // The objectives page with everything in.
        results.Show();
        results.Unsubscribe();
        results.result = new GameResult(1000, 3, 5, 7, Outcome(200, 4f, 3f, 1), Outcome(0, 0.25f, 0.5f, 2),
                                        Outcome(50, 2f, 2f, 3), Outcome(0, 1f, 0f, 4));
        results.outcomes.AddRange(new List<ObjectiveOutcome> { results.result.outcome1, results.result.outcome2,
                                                               results.result.outcome3, results.result.outcome4 });
        for (int i = 0; i < ResultsScreen.ObjectiveCount; ++i)
        {
            results.objectiveAlphas[i] = 1f;
            results.objectiveScales[i] = 1f;
        }
        results.isVisible = true;
        results.showTable = false;
        results.objectivesRevealed = true;
        results.frameAlpha = 1f;
        results.objectivesAlpha = 1f;
        results.buttonsAlpha = 1f;
        results.displayedScore = 1250;
        return InterfaceManager.Contains(GameConstants.Elements.ResultsLeaderboard) && title != null &&
               results != null;
    }

    public static void SetMode(int value)
    {
        mode = value;
    }

    // The bytes the last results pass allocated.
    public long LastAllocated()
    {
        return allocated;
    }

    void OnGUI()
    {
        BenchmarkGui.UseSkinOnce(skin, ref skinCurrent);
        if (mode == 2)
            title.DrawGui();
        if (mode != 1)
            return;
        long before = GC.GetAllocatedBytesForCurrentThread();
        results.DrawGui();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }
}
