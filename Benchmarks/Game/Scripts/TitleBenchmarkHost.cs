using System;
using OvanaEngine;

// The title screen's GUI pass: in the host's GUI message, the title's
// DrawGui over its four elements (background and logo textures, the start
// button, the footer) at their places after the entrance, or nothing (the
// reference pass). Counts the bytes the title's draws allocate.
public class TitleBenchmarkHost : MonoBehaviour
{
    // 0 and 2 draw nothing, 1 the title.
    static int mode;
    GUISkin skin;
    bool skinCurrent;
    TitleScreen title;
    long allocated;

    // True when the manager holds the title's elements and the title lives;
    // a skin with every style stands in for the built-in one, which does not
    // load here.
    public bool MakeTitle()
    {
        BenchmarkInterface.UseScreen();
        skin = BenchmarkGui.FullSkin();
        BenchmarkGui.AddTitleElements();
        BenchmarkInterface.AddManager();

        title = BenchmarkGui.MakeTitle("Title");
        return InterfaceManager.Contains(GameConstants.Elements.Footer) && title != null;
    }

    public static void SetMode(int value)
    {
        mode = value;
    }

    // The bytes the last title pass allocated.
    public long LastAllocated()
    {
        return allocated;
    }

    void OnGUI()
    {
        BenchmarkGui.UseSkinOnce(skin, ref skinCurrent);
        if (mode != 1)
            return;
        long before = GC.GetAllocatedBytesForCurrentThread();
        title.DrawGui();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }
}
