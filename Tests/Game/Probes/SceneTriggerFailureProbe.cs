using OvanaEngine;

// Sends the scene's failing triggers their messages by name, as scene
// events would: a shake trigger that found no tagged camera at its start and
// a point spawner without prefabs; then counts what the spawner made and
// lets the scene go on.
public class SceneTriggerFailureProbe : MonoBehaviour
{
    int frame;

    void Update()
    {
        if (++frame != 3)
            return;
        Debug.Log("probe shaking without a camera");
        GameObject.Find("Lonely Shake Trigger").SendMessage(GameConstants.Messages.Shake);
        Debug.Log("probe spawning without prefabs");
        GameObject spawner = GameObject.Find("Empty Point Spawner");
        int before = Object.FindObjectsOfType(typeof(Transform)).Length;
        spawner.SendMessage(GameConstants.Messages.SpawnFirst);
        spawner.SendMessage(GameConstants.Messages.SpawnSecond);
        Probe.Log("new objects after the empty spawns", Object.FindObjectsOfType(typeof(Transform)).Length - before);
    }

    void LateUpdate()
    {
        if (frame == 3)
            Probe.Log("the scene goes on after the failures", true);
    }
}
