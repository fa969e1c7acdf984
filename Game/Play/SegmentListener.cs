using System.Collections;
using OvanaEngine;

// Removes the level segments the giant has left behind: each finished
// segment's object is destroyed once the giant has travelled a further
// RemovalDistance units at its speed blender's speed (read anew every frame,
// so standing still or a paused clock keeps the segment, and walking back
// lengthens the wait). The level's start calls Subscribe once, after the
// giant has been spawned; the listener never unsubscribes, since the mover
// and the listener live as long as the level.
public class SegmentListener : MonoBehaviour
{
    public const float RemovalDistance = 100f;

    // The giant's spawner: the giant is the object it spawned last.
    public PrefabSpawner giantLink;

    // A second call adds the handler again: each finished segment then gets
    // two removals, and the second destruction changes nothing.
    public void Subscribe()
    {
        GameObject giant = giantLink.Instance;
        GiantMover mover = giant.GetComponent<GiantMover>();
        mover.SegmentCompleted += OnSegmentCompleted;
    }

    public void OnSegmentCompleted(LevelSegment finished)
    {
        StartCoroutine(RemoveAfterDistance(finished.gameObject, RemovalDistance));
    }

    // Its first step runs in the event's frame, so the first distance is
    // taken off there; the object goes at the end of the first frame that
    // leaves nothing above 0.
    public IEnumerator RemoveAfterDistance(GameObject segment, float distance)
    {
        SpeedBlender speed = giantLink.Instance.GetComponent<SpeedBlender>();
        float remaining = distance;
        while (remaining > 0f)
        {
            remaining -= speed.Speed * Time.deltaTime;
            yield return null;
        }
        Destroy(segment);
    }
}
