using System.Collections.Generic;
using OvanaEngine;

// The animation libraries of the scene's characters, once every library
// has started: scaled lengths and speeds, the missing-entry error, an empty
// library, a clip added after the lookup was built, a copy of another
// library, and an exclusive mixing list that leaves the leg still.
public class AnimationLibraryProbe : MonoBehaviour
{
    public AnimationClip lateClip;
    int frame;

    static AnimationLibrary Library(string name)
    {
        return GameObject.Find(name).GetComponent<AnimationLibrary>();
    }

    static string Names(List<AnimationEntry> entries)
    {
        List<string> names = new List<string>();
        foreach (AnimationEntry entry in entries)
            names.Add(entry.clipName);
        return string.Join(" ", names.ToArray());
    }

    void Update()
    {
        ++frame;
        if (frame == 3)
        {
            SpeedsAndLengths();
            LateClip();
            Copy();
        }
        if (frame == 13)
        {
            Transform body = GameObject.Find("Exclusive Character").transform.Find("Exclusive Body");
            Probe.Log("exclusive arm moved", body.Find("Exclusive Arm").localPosition.y > 0.1f);
            Probe.Log("exclusive leg height", body.Find("Exclusive Leg").localPosition.y);
        }
    }

    void SpeedsAndLengths()
    {
        AnimationLibrary speeds = Library("Speed Character");
        Probe.Log("GetScaledLength of the 2 s clip at base speed 2", speeds.GetScaledLength("LibraryLong"));
        Probe.Log("GetScaledLength of a 1 s clip at base speed 0", speeds.GetScaledLength("LibraryStill"));
        Probe.Log("GetSpeed", speeds.GetSpeed("LibrarySlow"));
        AnimationEntry slow = speeds.GetEntry("LibrarySlow");
        Probe.Log("state speed after start", speeds.Animation["LibrarySlow"].speed);
        slow.SetSpeedScale(2f);
        Probe.Log("state speed after SetSpeedScale (2) on base 0.5", speeds.Animation["LibrarySlow"].speed);
        slow.Apply();
        Probe.Log("state speed after Apply", speeds.Animation["LibrarySlow"].speed);
        try
        {
            speeds.GetEntry("NoSuchClip");
            Probe.Log("GetEntry of a missing name", "an entry");
        }
        catch (System.Exception e)
        {
            Probe.Log("GetEntry of a missing name", e.GetType().FullName + ": " + e.Message);
        }
        AnimationEntry none = Library("Empty Library Character").GetEntry("LibrarySlow");
        Probe.Log("GetEntry before any entry", none == null ? "null" : none.clipName);
    }

    void LateClip()
    {
        AnimationLibrary speeds = Library("Speed Character");
        Probe.Log("lookup built before the late clip", speeds.Contains("LibraryLong"));
        speeds.Animation.AddClip(lateClip, "LibraryLate");
        Probe.Log("entries after the late clip", Names(speeds.Entries));
        Probe.Log("authored base speed after the rebuild", speeds.GetEntry("LibraryLong").speed);
        Probe.Log("GetEntry of the late clip", speeds.GetEntry("LibraryLate").clipName);
    }

    void Copy()
    {
        AnimationLibrary copy = Library("Copy Character");
        Probe.Log("copy's scaled length before CopyFrom", copy.GetScaledLength("LibraryLong"));
        copy.CopyFrom(Library("Speed Character"));
        Probe.Log("copy's entries", Names(copy.Entries));
        Probe.Log("copy's scaled length after CopyFrom", copy.GetScaledLength("LibraryLong"));
    }
}
