using OvanaEngine;

// The end of the giant's path: completed by the path-completed event,
// whether active or not, or by SequenceTriggerRelayA. When activated the
// game-play camera blends to its settings. Its handler leaves the event
// with the node, so a reloaded level's event meets only live nodes.
public class PathEndNode : SequenceNode
{
    public PathFollowSettings settings = new PathFollowSettings();
    internal PathFollowShot shot;

    void Awake()
    {
        shot = GameObject.FindGameObjectWithTag(GameConstants.Tags.Camera).GetComponent<PathFollowShot>();
        GameEvents.PathCompleted += OnPathCompleted;
    }

    void OnDestroy()
    {
        GameEvents.PathCompleted -= OnPathCompleted;
    }

    public void OnPathCompleted()
    {
        Completed = true;
    }

    public override void OnActivated()
    {
        shot.BlendSettings(settings);
    }

    public void Complete()
    {
        Completed = true;
    }
}
