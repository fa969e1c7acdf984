using OvanaEngine;

// A member of the message groups: logs each group message it hears.
public class GroupMemberProbe : MonoBehaviour
{
    void Hear(string message)
    {
        Probe.Log(gameObject.name + " heard", message + " in frame " + Time.frameCount);
    }

    void Bells() { Hear("Bells"); }
    void Lamps() { Hear("Lamps"); }
    void Gongs() { Hear("Gongs"); }
}
