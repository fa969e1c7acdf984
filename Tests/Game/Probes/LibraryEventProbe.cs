using OvanaEngine;

// The clip events of an animated character: one line each.
public class LibraryEventProbe : MonoBehaviour
{
    void OnLibraryCue()
    {
        Debug.Log("probe cue of " + name);
    }

    void Cue(string parameter)
    {
        Debug.Log("probe Cue " + parameter);
    }

    void Cued(string parameter)
    {
        Debug.Log("probe Cued " + parameter);
    }
}
