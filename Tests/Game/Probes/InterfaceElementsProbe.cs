using System;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// The interface while the game plays: rectangles to whole pixels, a child
// following its parent, the rectangles of the stored elements after the
// manager's first relayout, unknown ids, cell blocks and cell styles, the
// style kinds, a second manager, the duplicate id, the depth order, and the
// hover growth under scripted touches. Its GUI pass draws the kind-8,
// kind -1 and kind-5 elements' boxes beside the current skin's box, for the
// frame captures.
public class InterfaceElementsProbe : MonoBehaviour
{
    public static readonly Rect ReferenceBox = new Rect(360f, 420f, 120f, 60f);
    const string SecondManager = "Second Interface Manager";

    public static string Format(Rect r)
    {
        return string.Format(CultureInfo.InvariantCulture, "({0}, {1}, {2}, {3})", r.x, r.y, r.width, r.height);
    }

    static string Format(Color c)
    {
        return string.Format(CultureInfo.InvariantCulture, "({0}, {1}, {2}, {3})", c.r, c.g, c.b, c.a);
    }

    void Start()
    {
        Probe.Log("rect doubled after the first relayout", Format(InterfaceManager.get_LayoutRect("doubled")));
        Probe.Log("rect unrecorded after the first relayout", Format(InterfaceManager.get_LayoutRect("unrecorded")));
        InterfaceElement rounding = InterfaceManager.GetElement("rounding");
        rounding.SetRect(10.4f, 20.5f, 0.2f, 30.7f);
        Probe.Log("SetRect(10.4, 20.5, 0.2, 30.7)", Format(rounding.Rect));
        InterfaceManager.SetRect("rounding", new Rect(-0.5f, 1.5f, 2.5f, -3f));
        Probe.Log("SetRect(-0.5, 1.5, 2.5, -3)", Format(rounding.Rect));
        InterfaceManager.SetRect("parent", new Rect(0f, 0f, 200f, 100f));
        Probe.Log("child after the parent's widening", Format(InterfaceManager.get_LayoutRect("child")));
        Probe.Log("Contains(nope)", InterfaceManager.Contains("nope"));
        Probe.Log("Contains(dup)", InterfaceManager.Contains("dup"));
        try
        {
            InterfaceManager.get_LayoutRect("nope");
            Probe.Log("get_LayoutRect(nope)", "returned");
        }
        catch (Exception e)
        {
            Probe.Log("get_LayoutRect(nope)", e.GetType().Name + ": " + e.Message);
        }
        try
        {
            Probe.Log("EditorInstance while playing", InterfaceManager.EditorInstance.name);
        }
        catch (Exception e)
        {
            Probe.Log("EditorInstance while playing", e.GetType().Name + ": " + e.Message);
        }
        rounding.Id = "renamed";
        Probe.Log("object of an element renamed", rounding.gameObject.name);
        rounding.Id = GameConstants.Elements.Default;
        Probe.Log("object of an element of the default id", rounding.gameObject.name);
        rounding.Id = "rounding";
        LogRegister();
        LogCells();
        LogStyles();
        LogDepthOrder();
        // A second manager while the first is alive removes its own object.
        new GameObject(SecondManager).AddComponent<InterfaceManager>();
    }

    // Elements made after the wake-up join through Register; a taken id leaves the registry.
    void LogRegister()
    {
        InterfaceManager manager =
            GameObject.FindWithTag(GameConstants.Tags.InterfaceManager).GetComponent<InterfaceManager>();
        InterfaceElement late = new GameObject("Late").AddComponent<InterfaceElement>();
        late.id = "late";
        Probe.Log("Contains(late) before Register", InterfaceManager.Contains("late"));
        manager.Register(late);
        Probe.Log("Contains(late) after Register", InterfaceManager.Contains("late"));
        InterfaceElement taken = new GameObject("Taken").AddComponent<InterfaceElement>();
        taken.id = "late";
        manager.Register(taken);
        Probe.Log("Register of a taken id keeps the first", InterfaceManager.GetElement("late") == late);
    }

    void LogCells()
    {
        Probe.Log("GetCellSpanRect(cells, 2, 0, 3, 1)", Format(InterfaceManager.GetCellSpanRect("cells", 2, 0, 3, 1)));
        Probe.Log("GetCellSpanRect(cells, 0, 2, 1, 3)", Format(InterfaceManager.GetCellSpanRect("cells", 0, 2, 1, 3)));
        Probe.Log("GetCellRect(cells, 7, 0)", Format(InterfaceManager.GetCellRect("cells", 7, 0)));
        Probe.Log("GetCellRect(cells, 0, 1, 5, -5)", Format(InterfaceManager.GetCellRect("cells", 0, 1, 5f, -5f)));
        Probe.Log("GetRowRect(cells, 2)", Format(InterfaceManager.GetRowRect("cells", 2)));
        Probe.Log("GetColumnRect(cells, 1)", Format(InterfaceManager.GetColumnRect("cells", 1)));
        Probe.Log("columns x rows of cells",
                  InterfaceManager.GetColumnCount("cells") + " x " + InterfaceManager.GetRowCount("cells"));
        Probe.Log("column lines of cells", string.Join(" ", InterfaceManager.GetElement("cells").grid.columnLines
                                                                .ConvertAll(v => Probe.Format(v)).ToArray()));
        for (int row = 0; row < 3; ++row)
        {
            GUIStyle style = InterfaceManager.GetCellStyle("cells", 3, row);
            Probe.Log("cell style (3, " + row + ")",
                      Format(style.normal.textColor) + " offset " + style.contentOffset.x + "," +
                          style.contentOffset.y + " size " + style.fontSize + " background " +
                          (style.normal.background != null ? style.normal.background.name : "none"));
        }
        try
        {
            InterfaceManager.GetCellStyle("cells", 4, 0);
            Probe.Log("GetCellStyle(cells, 4, 0)", "returned");
        }
        catch (Exception e)
        {
            Probe.Log("GetCellStyle(cells, 4, 0)", e.GetType().Name);
        }
        Probe.Log("GetOffsetRect(cells, 1, 2)", Format(InterfaceManager.GetOffsetRect("cells", 1f, 2f)));
        Probe.Log("GetScaledRect(cells, 2, 0.5)", Format(InterfaceManager.GetScaledRect("cells", 2f, 0.5f)));
    }

    void LogStyles()
    {
        Probe.Log("GetStyle(kind8) is null", InterfaceManager.GetStyle("kind8") == null);
        Probe.Log("GetStyle(kindMinus1) is null", InterfaceManager.GetStyle("kindMinus1") == null);
        GUIStyle title = InterfaceManager.GetStyle(GameConstants.Elements.Title);
        Probe.Log("GetStyle(title)", title.name + " size " + title.fontSize);
        Probe.Log("GetStyle(unstyled) name", "'" + InterfaceManager.GetStyle("unstyled").name + "'");
        Probe.Log("GetStyle(rounding) is the empty style", InterfaceManager.GetStyle("rounding") == GUIStyle.none);
        GUIStyle box = InterfaceManager.GetStyle("kind5");
        Probe.Log("GetStyle(kind5)", box.name + " over " + box.normal.background.name);
        GUIContent content = InterfaceManager.GetContent("kind5");
        Probe.Log("GetContent(kind5)", content.text + " with " + content.image.name);
    }

    void LogDepthOrder()
    {
        InterfaceElement three = InterfaceManager.GetElement("kind8");
        InterfaceElement one = InterfaceManager.GetElement("kind5");
        three.depth = 3;
        one.depth = 1;
        List<InterfaceElement> elements = new List<InterfaceElement> { three, null, one };
        elements.Sort(new ElementDepthComparer());
        Probe.Log("depths 3, null, 1 sorted", string.Join(", ", elements.ConvertAll(e => e == null ? "null" : e.depth.ToString()).ToArray()));
        Probe.Log("GetLowestDepth", InterfaceManager.GetLowestDepth());
        three.depth = 0;
        one.depth = 0;
    }

    void Update()
    {
        if (Time.frameCount == 3)
        {
            Probe.Log("second manager's object after a frame", GameObject.Find(SecondManager) == null ? "gone" : "kept");
            Probe.Log("the first manager's registry", InterfaceManager.Contains("rounding") + " " +
                                                          Format(InterfaceManager.get_LayoutRect("child")));
            int dups = 0;
            foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(GameConstants.Tags.InterfaceElement))
                if (tagged.name == InterfaceElement.ObjectName("dup"))
                    ++dups;
            Probe.Log("dup objects after a frame", dups);
            Probe.Log("the registered dup's object is alive", InterfaceManager.GetElement("dup").gameObject != null);
        }
        InterfaceElement hover = InterfaceManager.GetElement("hover");
        Probe.Log("hover scale in frame " + Time.frameCount, hover.hoverScale);
    }

    bool labelChecked;

    // The outlined text changes its style only while it draws; a content
    // smaller than the rectangle fits it unchanged.
    void CheckLabelAndFit()
    {
        GUIStyle style = InterfaceManager.GetStyle(GameConstants.Elements.Title);
        Color color = style.normal.textColor;
        Vector2 offset = style.contentOffset;
        InterfaceManager.DrawElementText(GameConstants.Elements.Title, "Title", Color.black, new Vector2(2f, 2f));
        Probe.Log("the title style after an outlined text is as before",
                  style.normal.textColor.Equals(color) && style.contentOffset == offset && style.normal.background == null);
        Probe.Log("GetFittedRect(cells) of a short text",
                  Format(InterfaceManager.GetFittedRect("cells", style, new GUIContent("x"))));
        Rect grown = InterfaceManager.GetFittedRect("rounding", style, new GUIContent("A much longer text"));
        Probe.Log("GetFittedRect(rounding) of a long text grows", grown.width > 2f && grown.height > 1f);
        labelChecked = true;
    }

    void OnGUI()
    {
        Matrix4x4 saved = GUI.matrix;
        InterfaceManager.UpdateElementHover("hover", 1.2f, 0.2f);
        GUI.matrix = saved;
        if (Event.current.type != EventType.Repaint)
            return;
        if (!labelChecked)
            CheckLabelAndFit();
        InterfaceManager.DrawElementBox("kind8");
        InterfaceManager.DrawElementBox("kindMinus1");
        InterfaceManager.DrawElementBox("kind5");
        GUI.Box(ReferenceBox, GUIContent.none);
    }
}
