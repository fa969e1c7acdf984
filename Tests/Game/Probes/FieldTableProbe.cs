using System.Collections.Generic;
using OvanaEngine;

// The builder's field rows as the scene stores them: numbers, texts, a
// vector, a number array, a word list, and references to a prefab (a game
// object under an inactive holder), a component, an asset, an array of
// components and a list of game objects.
public class FieldTableProbe : MonoBehaviour
{
    public int count;
    public float speed;
    public bool loud;
    public string title;
    public Vector3 offset;
    public int[] steps;
    public List<string> words;
    public GameObject prefab;
    public Camera view;
    public Material asset;
    public Transform[] anchors;
    public List<GameObject> holders;

    static string Names(IList<Object> objects)
    {
        List<string> names = new List<string>();
        foreach (Object o in objects)
            names.Add(o == null ? "null" : o.name);
        return string.Join(" | ", names.ToArray());
    }

    void Start()
    {
        Probe.Log("field count", count);
        Probe.Log("field speed", speed);
        Probe.Log("field loud", loud);
        Probe.Log("field title", title);
        Probe.Log("field offset", offset);
        Probe.Log("field steps", string.Join(" ", System.Array.ConvertAll(steps, s => s.ToString())));
        Probe.Log("field words", string.Join(" ", words.ToArray()));
        Probe.Log("field prefab", prefab.name + " active " + prefab.activeSelf);
        Probe.Log("field view", view.name);
        Probe.Log("field asset", asset.name);
        Probe.Log("field anchors", Names(new List<Object>(anchors)));
        Probe.Log("field holders", Names(new List<Object>(holders.ToArray())));
    }
}
