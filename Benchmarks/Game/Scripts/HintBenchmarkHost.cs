using System;
using OvanaEngine;

// The hint queue's GUI pass with a two-line hint on screen (its panel and
// both lines, each line with its shadow copies), and an empty GUI pass, for
// the hint queue's benchmark. The queue is kept disabled so that the engine
// never runs it on its own; the host gives it what its scene would: the
// interface manager with the three hint rectangles, a panel texture, two
// styles and a text table holding both lines' keys.
public class HintBenchmarkHost : MonoBehaviour
{
    HintQueue queue;
    Action queueGUI;
    long allocated;

    // True when the manager holds the three rectangles.
    public bool MakeQueue()
    {
        BenchmarkInterface.UseScreen();
        BenchmarkInterface.AddElement(GameConstants.Elements.HintBackground, new Rect(200f, 544f, 560f, 88f));
        BenchmarkInterface.AddElement(GameConstants.Elements.HintText, new Rect(220f, 550f, 520f, 44f));
        BenchmarkInterface.AddElement(GameConstants.Elements.HintSubtext, new Rect(220f, 592f, 520f, 32f));
        BenchmarkInterface.AddManager();

        TextTable table = new TextTable();
        table.Parse("{\"language\": \"en\", \"version\": 1, \"texts\": {\"" + GameConstants.TextKeys.HintSteer +
                    "\": \"Slide your finger to steer\", \"" + GameConstants.TextKeys.HintSteerDetail +
                    "\": \"The giant follows it left and right\"}}", "benchmark");
        Localization.Install(table);

        queue = new GameObject(GameConstants.Objects.HintQueue).AddComponent<HintQueue>();
        queue.enabled = false;
        queue.background = new Texture2D(8, 8, TextureFormat.RGBA32, false);
        queue.textStyle = BenchmarkGui.CentredStyleHolder(new GameObject(GameConstants.Objects.HintTextStyle), 26);
        queue.subtextStyle = BenchmarkGui.CentredStyleHolder(new GameObject(GameConstants.Objects.HintSubtextStyle), 18);
        queue.current = new Hint(GameConstants.TextKeys.HintSteer, GameConstants.TextKeys.HintSteerDetail, 2f);
        // All three parts on screen, the main line still rising.
        queue.ShowFraction = 0.9f;
        queueGUI = (Action)Delegate.CreateDelegate(typeof(Action), queue, "OnGUI");
        return InterfaceManager.Contains(GameConstants.Elements.HintBackground) &&
               InterfaceManager.Contains(GameConstants.Elements.HintText) &&
               InterfaceManager.Contains(GameConstants.Elements.HintSubtext);
    }

    public void QueuePass()
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        queueGUI();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public void EmptyPass()
    {
    }

    // The bytes the last queue pass allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
