using OvanaEngine;

// The demo's GUI: a label, a button, a toggle and a text field at fixed
// places, and a window with a label that can be dragged by any point of it,
// drawn every GUI pass. Pressing the field opens the on-screen keyboard,
// whose text the field shows from the next repaint on.
public class DemoGUI : MonoBehaviour
{
    static readonly Rect LabelRect = new Rect(10f, 10f, 220f, 24f);
    static readonly Rect ButtonRect = new Rect(10f, 40f, 120f, 30f);
    static readonly Rect ToggleRect = new Rect(10f, 80f, 120f, 24f);
    static readonly Rect TextFieldRect = new Rect(10f, 110f, 160f, 24f);
    static readonly Rect WindowLabelRect = new Rect(10f, 20f, 160f, 24f);

    Rect windowRect = new Rect(240f, 10f, 180f, 60f);
    bool toggled;
    string fieldText = "Name";
    bool repaintLogged;
    bool windowLogged;

    void OnGUI()
    {
        GUI.Label(LabelRect, "Ovana GUI label");
        if (GUI.Button(ButtonRect, "Button"))
            Debug.Log("DemoGUI: button clicked");
        bool now = GUI.Toggle(ToggleRect, toggled, "Toggle");
        if (now != toggled)
            Debug.Log("DemoGUI: toggle " + (now ? "on" : "off"));
        toggled = now;
        string typed = GUI.TextField(TextFieldRect, fieldText, 24);
        if (typed != fieldText)
            Debug.Log("DemoGUI: text field '" + typed + "'");
        fieldText = typed;
        windowRect = GUI.Window(0, windowRect, DrawWindow, "Window");
        if (Event.current.type == EventType.Repaint && !repaintLogged)
        {
            repaintLogged = true;
            Debug.Log("DemoGUI: drew a label and a button with the skin " + GUI.skin.name);
        }
    }

    void DrawWindow(int id)
    {
        GUI.Label(WindowLabelRect, "Window label");
        GUI.DragWindow();
        if (Event.current.type == EventType.Repaint && !windowLogged)
        {
            windowLogged = true;
            Debug.Log("DemoGUI: drew window " + id);
        }
    }
}
