using System.Collections.Generic;
using OvanaEngine;

// On a unit: logs and keeps what enters its collider.
public class TriggerRecorder : MonoBehaviour
{
    // The units entered since the last Take, in order.
    static readonly List<string> entered = new List<string>();

    void OnTriggerEnter(Collider other)
    {
        entered.Add(gameObject.name);
        Debug.Log("probe trigger " + gameObject.name + " entered by " + other.gameObject.name + " in frame " +
                  Time.frameCount);
    }

    // The distinct units entered since the last call, sorted, or "none".
    public static string Take()
    {
        List<string> names = new List<string>();
        foreach (string name in entered)
            if (!names.Contains(name))
                names.Add(name);
        entered.Clear();
        names.Sort(string.CompareOrdinal);
        return names.Count > 0 ? string.Join(" ", names.ToArray()) : "none";
    }
}
