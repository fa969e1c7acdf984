using System.Collections.Generic;
using OvanaEngine;

// Named points on a model (a hand, a hip) that attachments look up without
// regard to case. The lookup table is built on first use while playing;
// outside play mode every lookup rebuilds it, so edits to the list show.
public class AnchorRegistry : MonoBehaviour
{
    public List<NamedAnchor> anchors = new List<NamedAnchor>();
    internal Dictionary<string, NamedAnchor> byName = new Dictionary<string, NamedAnchor>();
    internal bool built;

    // Names are lower-cased by the current culture's rules. Of two anchors
    // whose names differ only in case or not at all, the first is kept and
    // the second left out, with a warning.
    public void Rebuild()
    {
        built = true;
        byName = new Dictionary<string, NamedAnchor>();
        for (int i = 0; i < anchors.Count; ++i)
        {
            string key = anchors[i].name.ToLower();
            if (byName.ContainsKey(key))
            {
                GameLog.warning(string.Format(GameConstants.Logs.DuplicateAnchor, name, anchors[i].name));
                continue;
            }
            byName.Add(key, anchors[i]);
        }
    }

    // The anchor's transform; null when no anchor has the name.
    public Transform Find(string anchorName)
    {
        if (!built || !Application.isPlaying)
            Rebuild();
        NamedAnchor anchor;
        return byName.TryGetValue(anchorName.ToLower(), out anchor) ? anchor.transform : null;
    }
}
