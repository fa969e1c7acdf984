using OvanaEngine;

// Listens to the interface manager's relayouts, after a listener whose
// object has no receiver for the message, and logs each one with the
// screen size and the root element's and its child's rectangles.
public class RotationProbe : MonoBehaviour
{
    void Start()
    {
        InterfaceManager.AddListener(GameObject.Find("Deaf Listener").transform);
        InterfaceManager.AddListener(this);
        Log("start");
    }

    void Log(string when)
    {
        Probe.Log(when, Screen.width + "x" + Screen.height + " " +
                            InterfaceElementsProbe.Format(InterfaceManager.get_LayoutRect("turning")) + " " +
                            InterfaceElementsProbe.Format(InterfaceManager.get_LayoutRect("turningChild")));
    }

    void OnLayoutChanged()
    {
        Log("layout changed in frame " + Time.frameCount);
    }
}
