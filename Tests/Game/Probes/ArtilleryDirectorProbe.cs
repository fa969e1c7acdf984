using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using OvanaEngine;

// The director against a spawned target at the origin, its launchers at
// (0, 6, -100): 200 volleys on a seeded generator, a lone launcher's
// volleys, the barrage's single shots and volleys over two rounds, its stop,
// then the target destroyed while the barrage runs, and a director whose
// spawner never spawns. Every shell's aim is read back from its launch: the
// horizontal velocity of a shell never changes, and the target's plane lies
// 100 ahead, so the side is 100 vx / vz.
public class ArtilleryDirectorProbe : MonoBehaviour
{
    const string ShellName = "Director Shell(Clone)";

    struct Shot
    {
        public float time;
        public float side;
    }

    IEnumerator Start()
    {
        System.Random seeded = new System.Random(114);
        GameRandom.range = (min, max) => seeded.Next(min, max);
        GameRandom.floatRange = (min, max) => min + (float)seeded.NextDouble() * (max - min);
        yield return null;
        GameObject.Find("Director Spawner").GetComponent<PrefabSpawner>().Spawn();
        ArtilleryDirector director = GameObject.Find("Artillery Director").GetComponent<ArtilleryDirector>();
        Probe.Log("director target", director.target != null ? director.target.name : "none");

        Volleys(director);
        LoneVolleys(GameObject.Find("Lone Director").GetComponent<ArtilleryDirector>());

        GameRandom.Restore();
        yield return StartCoroutine(Barrage(director));
        yield return StartCoroutine(LostTarget(director));
        yield return StartCoroutine(NeverSpawned(GameObject.Find("Idle Director").GetComponent<ArtilleryDirector>()));
        Probe.Log("artillery director", "done");
    }

    void Volleys(ArtilleryDirector director)
    {
        SortedDictionary<int, int> excluded = new SortedDictionary<int, int>();
        int planned = 0;
        string sample = "";
        for (int volley = 0; volley < 200; ++volley)
        {
            director.FireVolley();
            int gap = director.excludedIndices[0];
            excluded[gap] = excluded.ContainsKey(gap) ? excluded[gap] + 1 : 1;
            List<float> sides = TakeShots().Select(shot => shot.side).ToList();
            sides.Sort();
            List<float> expected = new List<float>();
            for (int j = 0; j < 5; ++j)
                if (j != gap)
                    expected.Add(13.75f * j - 27.5f);
            if (sides.Count == expected.Count && sides.Zip(expected, (a, b) => Mathf.Abs(a - b) < 0.01f).All(x => x))
                ++planned;
            if (gap == 2 && sample.Length == 0)
                sample = string.Join(" ", sides.Select(side => Rounded(side)).ToArray());
        }
        Probe.Log("volley excluded indices", string.Join(" ", excluded.Keys.Select(k => k.ToString()).ToArray()));
        Probe.Log("volleys as planned", planned);
        Probe.Log("volley sides without index 2", sample);
    }

    void LoneVolleys(ArtilleryDirector lone)
    {
        HashSet<string> sides = new HashSet<string>();
        int shots = 0;
        for (int volley = 0; volley < 30; ++volley)
        {
            lone.FireVolley();
            foreach (Shot shot in TakeShots())
            {
                sides.Add(Rounded(shot.side));
                ++shots;
            }
        }
        Probe.Log("lone volley sides", string.Join(" ", sides.ToArray()));
        Probe.Log("lone volley fired", shots > 0);
    }

    // Two rounds of the barrage: single shots, then a volley of four at once.
    IEnumerator Barrage(ArtilleryDirector director)
    {
        List<List<Shot>> frames = new List<List<Shot>>();
        float started = Time.time;
        director.StartFiring();
        int volleys = 0;
        while (volleys < 2 && Time.time - started < 20f)
        {
            List<Shot> shots = TakeShots();
            if (shots.Count > 0)
                frames.Add(shots);
            if (shots.Count > 1)
                ++volleys;
            yield return null;
        }
        director.StopFiring();
        float stopped = Time.time;
        int after = 0;
        while (Time.time - stopped < 2f)
        {
            after += TakeShots().Count;
            yield return null;
        }
        Probe.Log("shots after StopFiring", after);

        bool sidesInRange = true, gapsInRange = true, spansInRange = true, volleysOfFour = true, restartsAfter1s = true;
        int singles = 0;
        float roundStart = -1f, previous = -1f;
        foreach (List<Shot> frame in frames)
        {
            float time = frame[0].time;
            if (frame.Count == 1)
            {
                ++singles;
                sidesInRange &= Mathf.Abs(frame[0].side) <= 40.01f;
                if (roundStart < 0f)
                {
                    // The round's first single: 1 s after the last volley (the first round's at once).
                    if (previous >= 0f)
                        restartsAfter1s &= Mathf.Abs(time - previous - 1f) < 0.03f;
                    roundStart = time;
                }
                else
                {
                    gapsInRange &= time - previous > 0.49f && time - previous < 0.93f;
                    spansInRange &= time - roundStart < 5.01f;
                }
            }
            else
            {
                volleysOfFour &= frame.Count == 4;
                // The singles ran 4 to 5 s; then the last gap (0.5 to 0.9 s) and 0.5 s.
                float span = time - 0.5f - roundStart;
                spansInRange &= span > 3.99f && span < 5.93f;
                roundStart = -1f;
            }
            previous = time;
        }
        Probe.Log("barrage single shots", singles >= 8);
        Probe.Log("barrage sides within 40", sidesInRange);
        Probe.Log("barrage gaps 0.5 to 0.9 s", gapsInRange);
        Probe.Log("barrage singles for 4 to 5 s", spansInRange);
        Probe.Log("barrage volleys of four", volleys == 2 && volleysOfFour);
        Probe.Log("barrage round again 1 s after its volley", restartsAfter1s);
    }

    // The target goes while the barrage runs and a shell is in flight.
    IEnumerator LostTarget(ArtilleryDirector director)
    {
        director.StartFiring();
        List<GameObject> flying = new List<GameObject>();
        flying.Add(GameObject.Find(ShellName));
        if (flying[0] != null)
            flying[0].name = "Director Shell (in flight)";
        Destroy(director.target.gameObject);
        float lost = Time.time;
        while (Time.time - lost < 3f)
            yield return null;
        Probe.Log("after the target's loss: shell in flight", flying[0] != null);
        Probe.Log("after the target's loss: frames go on", Mathf.Round(Time.time - lost));
        director.StopFiring();
        Destroy(flying[0]);
    }

    IEnumerator NeverSpawned(ArtilleryDirector idle)
    {
        try
        {
            idle.StartFiring();
            Probe.Log("never spawned: StartFiring", "returned");
        }
        catch (Exception e)
        {
            Probe.Log("never spawned: StartFiring", e.GetType().Name);
        }
        yield return new WaitForSeconds(1f);
        Probe.Log("never spawned: shots", TakeShots().Count);
        idle.StopFiring();
    }

    // The shells launched since the last look, in launch order, each read and let go.
    static List<Shot> TakeShots()
    {
        List<Shot> shots = new List<Shot>();
        for (GameObject shell = GameObject.Find(ShellName); shell != null; shell = GameObject.Find(ShellName))
        {
            Vector3 velocity = shell.GetComponent<Projectile>().velocity;
            shots.Add(new Shot { time = Time.time, side = 100f * velocity.x / velocity.z });
            shell.name = "Director Shell (read)";
            Destroy(shell);
        }
        return shots;
    }

    static string Rounded(float value)
    {
        return Probe.Format((float)Math.Round(value, 2));
    }
}
