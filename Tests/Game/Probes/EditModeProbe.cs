using OvanaEngine;

// Edit mode in the player: "playing" off from the first wake of the scene
// (this probe's object comes first), the edit overlay hidden while the H key
// is held (so scripted touches can carry the pointer to the next press
// without dragging anything), and the selection, rectangles, rotation and
// pivot logged whenever they change.
public class EditModeProbe : MonoBehaviour
{
    string last = "";

    void Awake()
    {
        GameApplication.isPlaying = () => false;
    }

    void Update()
    {
        InterfaceManager.EditOverlayHidden = Input.GetKey(KeyCode.H);
        InterfaceElement selected = InterfaceManager.SelectedElement;
        InterfaceElement edge = GameObject.Find(InterfaceElement.ObjectName("edge")).GetComponent<InterfaceElement>();
        InterfaceElement turning =
            GameObject.Find(InterfaceElement.ObjectName("turning")).GetComponent<InterfaceElement>();
        InterfaceElement pivoting =
            GameObject.Find(InterfaceElement.ObjectName("pivoting")).GetComponent<InterfaceElement>();
        string state = "selected " + (selected != null ? selected.Id : "none") + ", edge " +
                       InterfaceElementsProbe.Format(edge.Rect) + ", turning " + Probe.Format(turning.anchor.rotation) +
                       ", pivot of pivoting " + Probe.Format(pivoting.layout.pivot.point.x) + "," +
                       Probe.Format(pivoting.layout.pivot.point.y);
        if (state == last)
            return;
        last = state;
        Probe.Log("edit state in frame " + Time.frameCount, state);
    }
}
