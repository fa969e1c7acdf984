using System.Collections;
using System.Collections.Generic;
using System.Linq;
using OvanaEngine;

// Loads the playable level and follows its artillery: the director's target
// once the giant is spawned, its towers' launchers, the bombardment's parts,
// the giant's shell box, what the spawned peasants leave when struck, and
// the towers' shells once the barrage fires.
public class ArtilleryLevelProbe : MonoBehaviour
{
    IEnumerator Start()
    {
        DontDestroyOnLoad(gameObject);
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
        Collider box = director.target.GetComponent<Collider>();
        Probe.Log("level giant shell box", box != null && box.isTrigger && box.tag == GameConstants.Artillery.TargetTag);
        HashSet<string> left = new HashSet<string>();
        foreach (Object found in FindObjectsOfType(typeof(ReplacingHitReceiver)))
        {
            ReplacingHitReceiver receiver = (ReplacingHitReceiver)found;
            if (receiver.replacement != null && receiver.name.EndsWith("(Clone)"))
                left.Add(receiver.replacement.name);
        }
        Probe.Log("level spawned peasants leave", string.Join(" ", left.OrderBy(n => n).ToArray()));

        director.StartFiring();
        float started = Time.time;
        int launched = 0;
        HashSet<GameObject> seen = new HashSet<GameObject>();
        bool ended = false;
        while (Time.time - started < 12f)
        {
            foreach (Projectile shell in FindObjectsOfType(typeof(Projectile)))
                if (shell.name.EndsWith("Shell(Clone)") && seen.Add(shell.gameObject))
                    ++launched;
            foreach (GameObject shell in seen)
                ended |= shell == null;
            yield return null;
        }
        director.StopFiring();
        Probe.Log("level shells launched", launched >= 10);
        Probe.Log("level shells ended", ended);
        Probe.Log("artillery level", "done");
    }
}
