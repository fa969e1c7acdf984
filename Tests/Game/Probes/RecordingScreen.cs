using OvanaEngine;

// A screen that logs what the controller does to it: "probe screen <object>
// <call>=<seconds since the scene's first screen showed> focus <keyboard
// control>" for Show, Hide and OnHidden; in its GUI it draws a button
// (counting clicks, and clicks while the controller switches), notes the
// GUI colour and enabled flag it is drawn with and the event types it
// sees, and, when asked, a named text field that it focuses.
public class RecordingScreen : InterfaceScreen
{
    public const string FieldName = "probe field";
    public static readonly Rect ButtonRect = new Rect(100f, 100f, 200f, 60f);

    // The real time of the scene's first Show.
    public static float origin = -1f;

    public StyleHolder buttonStyle;
    public bool drawsField;
    [System.NonSerialized] public bool focusRequested;
    [System.NonSerialized] public int clicks;
    [System.NonSerialized] public int clicksWhileSwitching;
    [System.NonSerialized] public string colourWhileSwitching = "none";
    [System.NonSerialized] public string colourOtherwise = "none";
    [System.NonSerialized] public string eventsWhileSwitching = "";
    [System.NonSerialized] public int shows;
    string text = "";

    public static string Since()
    {
        return Rounding.Of(Time.realtimeSinceStartup - origin);
    }

    void Note(string call)
    {
        Probe.Log("screen " + name + " " + call, Since() + " focus " + GUIUtility.keyboardControl);
    }

    public override void Show()
    {
        if (origin < 0f)
            origin = Time.realtimeSinceStartup;
        base.Show();
        ++shows;
        Note("show");
    }

    public override void Hide()
    {
        base.Hide();
        Note("hide");
    }

    public override void OnHidden()
    {
        Note("hidden");
    }

    public override float GetHideDuration()
    {
        return 0.2f;
    }

    static string Of(Color c)
    {
        return "(" + Rounding.Of(c.r) + ", " + Rounding.Of(c.g) + ", " + Rounding.Of(c.b) + ", " + Rounding.Of(c.a) + ")";
    }

    public override void DrawGui()
    {
        ScreenController controller = ScreenController.instance;
        bool switching = controller != null && controller.isSwitching;
        string look = Of(GUI.color) + " enabled " + GUI.enabled;
        if (switching)
        {
            colourWhileSwitching = look;
            int type = (int)Event.current.type;
            if (Input.GetKeyDown(KeyCode.Mouse0) && type != (int)EventType.Layout && type != (int)EventType.Repaint)
                eventsWhileSwitching += (eventsWhileSwitching.Length > 0 ? " " : "") + type;
        }
        else
            colourOtherwise = look;
        if (ScreenGui.Button(ButtonRect, "Press", buttonStyle.style, 1f, 1f, null))
        {
            ++clicks;
            if (switching)
                ++clicksWhileSwitching;
            Note("click");
        }
        if (!drawsField)
            return;
        GUI.SetNextControlName(FieldName);
        text = GUI.TextField(new Rect(100f, 200f, 200f, 30f), text);
        if (focusRequested && Event.current.type == EventType.Repaint)
        {
            GUI.FocusControl(FieldName);
            focusRequested = false;
        }
    }
}
