using OvanaEngine;

// The barrage phase: the artillery fires at the giant and the game-play
// camera blends to its settings; an ArtilleryStopTrigger ends it.
public class BarrageNode : SequenceNode
{
    // An IArtilleryDirector.
    public MonoBehaviour artilleryDirector;
    public PathFollowSettings settings = new PathFollowSettings();
    internal PathFollowShot shot;

    void Awake()
    {
        shot = GameObject.FindGameObjectWithTag(GameConstants.Tags.Camera).GetComponent<PathFollowShot>();
    }

    public override void OnActivated()
    {
        // Until a level holds artillery its barrage is the camera's blend alone.
        IArtilleryDirector director = artilleryDirector as IArtilleryDirector;
        if (director != null)
            director.StartFiring();
        shot.BlendSettings(settings);
    }

    public void Complete()
    {
        Completed = true;
    }
}
