// The level's start: spawns the giant, starts the peasants, subscribes the
// segment listener to the new giant and uncovers the screen, then completes
// at once.
public class LevelStartNode : SequenceNode
{
    public const float FadeInSeconds = 1f;

    public PrefabSpawner giantSpawner;
    public PeasantSpawner peasantSpawner;
    public SegmentListener segmentListener;

    public override void OnActivated()
    {
        giantSpawner.Spawn();
        peasantSpawner.StartSpawning();
        segmentListener.Subscribe();
        ScreenFader.FadeIn(FadeInSeconds);
        Completed = true;
    }

    public override void OnBegin() {}
}
