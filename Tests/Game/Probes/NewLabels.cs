using System;
using System.Collections.Generic;
using OvanaEngine;

// The world labels a spawner has made since the last Take, in the order of
// its children, each described as the probe reads it and joined by " / "
// ("none" when there is none new).
public class NewLabels
{
    readonly HashSet<WorldLabel> seen = new HashSet<WorldLabel>();

    public string Take(WorldLabelSpawner spawner, Func<WorldLabel, string> describe)
    {
        WorldLabel[] all = spawner.GetComponentsInChildren<WorldLabel>();
        List<string> made = new List<string>();
        for (int i = 0; i < all.Length; ++i)
            if (seen.Add(all[i]))
                made.Add(describe(all[i]));
        return made.Count > 0 ? string.Join(" / ", made.ToArray()) : "none";
    }

    // "text (r, g, b) rise <speed>".
    public static string TextColourRise(WorldLabel label)
    {
        Color c = label.style.normal.textColor;
        return label.text + " (" + Probe.Format(c.r) + ", " + Probe.Format(c.g) + ", " + Probe.Format(c.b) +
               ") rise " + Probe.Format(label.riseSpeed);
    }
}
