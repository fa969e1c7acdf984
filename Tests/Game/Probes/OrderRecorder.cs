using System.Collections.Generic;
using OvanaEngine;

// On a prefab: notes, in one list shared by every recorder, when a copy is
// made, told it spawned, or sent the hit message.
public class OrderRecorder : MonoBehaviour
{
    public static readonly List<string> noted = new List<string>();
    public string label;

    void Awake()
    {
        // The template itself wakes too when its holder is active: only copies count.
        if (name.EndsWith("(Clone)"))
            noted.Add(label + " made");
    }

    void OnSpawned()
    {
        noted.Add(label + " spawned");
    }

    void OnHit(HitInfo hit)
    {
        noted.Add(label + " hit message, credited " + hit.credited);
    }

    public static string Take()
    {
        string all = noted.Count > 0 ? string.Join(", ", noted.ToArray()) : "none";
        noted.Clear();
        return all;
    }
}
