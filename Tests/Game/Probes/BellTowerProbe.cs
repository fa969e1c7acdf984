using System.Collections.Generic;
using OvanaEngine;

// Loads the playable level and watches its bell tower: at every swing's
// end the clip's events puff dust (a new "Dust Puff(Clone)") and shake the
// camera. For each swing it logs the puffs that appeared, whether the
// camera's shake displacement was non-zero within 0.1 s of real time of the
// event, and the largest displacement after that until the next swing.
public class BellTowerProbe : MonoBehaviour
{
    const string Puff = "Dust Puff(Clone)";
    const int Swings = 3;

    readonly HashSet<int> seen = new HashSet<int>();
    ShakeEffect shake;
    int swing;
    int puffs;
    float eventTime;
    bool shaken;
    float after;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        shake = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<ShakeEffect>();
        // The creaking barn shakes the same camera with its sounds: they are not the tower's.
        GameObject.Find("Creaking Barn").GetComponent<AmbientSoundLoop>().shakeOnSound = false;
    }

    void LateUpdate()
    {
        if (shake == null || swing > Swings)
            return;
        int fresh = 0;
        foreach (Object found in Object.FindObjectsOfType(typeof(Transform)))
            if (found.name == Puff && seen.Add(found.GetInstanceID()))
                ++fresh;
        float now = Time.realtimeSinceStartup;
        if (fresh > 0)
        {
            Report();
            ++swing;
            puffs = fresh;
            eventTime = now;
            shaken = false;
            after = 0f;
        }
        if (swing == 0)
            return;
        float d = Mathf.Abs(shake.Displacement);
        if (now - eventTime < 0.1f - 1e-4f)
            shaken |= d > 0f;
        else if (now - eventTime > 0.1f + 1e-4f)
            after = Mathf.Max(after, d);
    }

    void Report()
    {
        if (swing == 0)
            return;
        Probe.Log("bell swing " + swing, "puffs " + puffs + ", shaken within 0.1 s " + shaken + ", after " +
                                         Rounding.Of(after) + ", at (s) " + Rounding.Of(Mathf.Round(eventTime * 50f) / 50f));
    }
}
