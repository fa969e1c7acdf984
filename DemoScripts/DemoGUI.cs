using OvanaEngine;

// The demo's GUI: a label and a button at fixed places, drawn every GUI pass.
public class DemoGUI : MonoBehaviour
{
    static readonly Rect LabelRect = new Rect(10f, 10f, 220f, 24f);
    static readonly Rect ButtonRect = new Rect(10f, 40f, 120f, 30f);

    bool repaintLogged;

    void OnGUI()
    {
        GUI.Label(LabelRect, "Ovana GUI label");
        if (GUI.Button(ButtonRect, "Button"))
            Debug.Log("DemoGUI: button clicked");
        if (Event.current.type == EventType.Repaint && !repaintLogged)
        {
            repaintLogged = true;
            Debug.Log("DemoGUI: drew a label and a button with the skin " + GUI.skin.name);
        }
    }
}
