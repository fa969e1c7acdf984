using System.Collections;
using OvanaEngine;

// The playable level's flow, loaded three times (the probe survives the
// loads): on the third, the order of the level start's steps as the giant's
// spawn sees them, one path-completed event raised at once, and the flow
// followed to its outro. Rows "probe flow <what>=<value>".
public class LevelFlowProbe : MonoBehaviour
{
    static void Row(string name, object value)
    {
        Probe.Log("flow " + name, value);
    }

    IEnumerator Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        for (int load = 0; load < 3; ++load)
        {
            Application.LoadLevel(1);
            yield return null;
        }
        PrefabSpawner spawner = GameObject.Find(GameConstants.Objects.GiantSpawner).GetComponent<PrefabSpawner>();
        PeasantSpawner peasants = spawner.GetComponent<PeasantSpawner>();
        LevelStartNode levelStart = (LevelStartNode)Object.FindObjectOfType(typeof(LevelStartNode));
        spawner.Spawned += giant =>
            Row("at the spawn: peasants started, level start completed, alpha",
                ((object)peasants.giantMover != null) + " " + levelStart.Completed + " " + ScreenFader.Instance.alpha);
        PathEndNode pathEnd = (PathEndNode)Object.FindObjectOfType(typeof(PathEndNode));
        GameEvents.RaisePathCompleted();
        Row("path end nodes live", Object.FindObjectsOfType(typeof(PathEndNode)).Length);
        Row("path end completed by one event", pathEnd.Completed);
        while (!levelStart.Completed)
            yield return null;
        Row("after the level start: peasants started, completed", ((object)peasants.giantMover != null) + " " + levelStart.Completed);
    }
}
