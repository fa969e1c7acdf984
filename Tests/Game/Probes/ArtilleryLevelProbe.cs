using System.Collections;
using System.Collections.Generic;
using System.Linq;
using OvanaEngine;

// Loads the playable level (its intro skipped by the test) and follows its
// artillery: the director's target
// once the giant is spawned, its towers' launchers, the bombardment's parts,
// the giant's shell box, what the spawned peasants leave when struck, and
// the towers' shells once the flow's barrage node fires them, and one shell
// that strikes the giant.
public class ArtilleryLevelProbe : MonoBehaviour
{
    IEnumerator Start()
    {
        DontDestroyOnLoad(gameObject);
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
        yield return null;
        ArtilleryDirector director = null;
        float waited = Time.time;
        while ((director == null || director.target == null) && Time.time - waited < 5f)
        {
            GameObject found = GameObject.Find("Artillery Director");
            director = found != null ? found.GetComponent<ArtilleryDirector>() : null;
            yield return null;
        }
        Probe.Log("level director target", director != null && director.target != null ? director.target.name : "none");
        Probe.Log("level director launchers", director != null ? director.launchers.Length : 0);
        Bombardment bombardment = GameObject.Find("Bombardment").GetComponent<Bombardment>();
        Probe.Log("level bombardment", bombardment.launchers.Length + " launchers " + bombardment.targets.Length +
                  " targets sound " + (bombardment.salvoSound != null ? bombardment.salvoSound.name : "none"));
        if (director == null || director.target == null)
            yield break;
        BoxCollider box = director.target.GetComponent<BoxCollider>();
        Probe.Log("level giant shell box", box != null && box.tag == GameConstants.Artillery.TargetTag);
        // The level's flow starts the barrage once its intro ends (the test skips it).
        BarrageNode node = GameObject.Find("Flow Barrage").GetComponent<BarrageNode>();
        Probe.Log("level barrage node's director", node.artilleryDirector == director);
        float started = Time.time;
        int launched = 0;
        HashSet<GameObject> seen = new HashSet<GameObject>();
        bool ended = false;
        float firstShot = -1f;
        while (Time.time - started < 12f)
        {
            foreach (Projectile shell in FindObjectsOfType(typeof(Projectile)))
                if (shell.name.EndsWith("Shell(Clone)") && seen.Add(shell.gameObject))
                    ++launched;
            if (launched > 0 && firstShot < 0f)
            {
                firstShot = Time.time;
                Probe.Log("level barrage fires with the flow's barrage node active", node.Active);
            }
            foreach (GameObject shell in seen)
                ended |= shell == null;
            yield return null;
        }
        director.StopFiring();
        // What a struck peasant leaves: the spawned ones are knocked away, the villagers lie.
        HashSet<string> spawned = new HashSet<string>(), villagers = new HashSet<string>();
        foreach (Object found in FindObjectsOfType(typeof(ReplacingHitReceiver)))
        {
            ReplacingHitReceiver receiver = (ReplacingHitReceiver)found;
            string left = receiver.replacement != null ? receiver.replacement.name : "nothing";
            if (receiver.name.StartsWith("Peasant") && receiver.name.EndsWith("(Clone)"))
                spawned.Add(left);
            else if (receiver.name.StartsWith("Village"))
                villagers.Add(left);
        }
        Probe.Log("level spawned peasants leave", string.Join(" ", spawned.ToArray()));
        Probe.Log("level villagers leave", string.Join(" ", villagers.ToArray()));
        Probe.Log("level shells launched", launched >= 10);
        Probe.Log("level shells ended", ended);

        // One shell aimed at the giant's middle strikes its shell box: the
        // giant's damage receiver takes it and the tower's type counts a hit.
        GameStats stats = GameStats.instance;
        const UnitDescriptor.UnitType tower = UnitDescriptor.UnitType.Tower;
        int hits = stats.GetCount3(tower);
        director.FireAt(director.target.position + Vector3.up * 3f, Vector3.zero);
        float aimed = Time.time;
        while (stats.GetCount3(tower) == hits && Time.time - aimed < 2f)
            yield return null;
        Probe.Log("level shell at the giant: hits", stats.GetCount3(tower) - hits);
        Probe.Log("artillery level", "done");
    }
}
