using System.Collections;
using OvanaEngine;

// The game-play camera: it stands the settings' height above the point of
// the giant's path a look-back distance behind the giant (PathLookBack) and
// looks at the point the look-ahead distance along the path's direction
// there. It takes the giant's mover and speed blender from the giant's
// spawner when the giant is spawned, and leaves the pose it is given as it
// is until then, and while the mover has no current path.
public class PathFollowShot : CameraShot
{
    // Integration steps of the fraction-to-parameter conversion.
    const int FractionSteps = 15;
    // The settings blend's length, in seconds of game time.
    public const float SettingsBlendSeconds = 2f;

    public PrefabSpawner spawner;
    public PathFollowSettings settings = new PathFollowSettings();
    internal SpeedBlender speedBlender;
    internal GiantMover mover;

    void Start()
    {
        // Without a spawner no giant will ever be taken: the shot stays
        // inert, and says so once instead of failing here.
        if (spawner == null)
        {
            GameLog.warning(GameConstants.Logs.ShotWithoutSpawner + name);
            return;
        }
        spawner.Spawned += OnGiantSpawned;
    }

    void OnDestroy()
    {
        if (spawner != null)
            spawner.Spawned -= OnGiantSpawned;
    }

    public void OnGiantSpawned(GameObject giant)
    {
        speedBlender = giant.GetComponent<SpeedBlender>();
        mover = giant.GetComponent<GiantMover>();
    }

    public override void GetFov(ref float fieldOfView)
    {
        fieldOfView = settings.fieldOfView;
    }

    public override void GetPose(ref Vector3 position, ref Vector3 forward, ref Vector3 up)
    {
        if (speedBlender == null || mover == null)
            return;
        WaypointPath data = mover.CurrentPathData;
        if (data == null)
            return;
        LevelSegment previousSegment = mover.PreviousSegment;
        IPathCurve previous = previousSegment != null && previousSegment.path != null ? previousSegment.path.Path : null;
        IPathCurve curve;
        float u = PathLookBack.Find(data.Path, mover.pathFraction, previous, settings.lookBackDistance, out curve);
        float s = curve.GetParameterAtFraction(u, FractionSteps);
        Vector3 point = curve.GetPoint(s);
        Vector3 tangent = curve.GetTangent(s).normalized;
        position = point + new Vector3(0f, settings.height, 0f);
        Vector3 lookPoint = point + tangent * settings.lookAheadDistance;
        forward = lookPoint - position;
        up = Vector3.up;
        Debug.DrawLine(point, lookPoint);
    }

    // Restarts the blend toward the target from the values reached.
    public void BlendSettings(PathFollowSettings target)
    {
        StopCoroutine(GameConstants.Coroutines.BlendSettings);
        StartCoroutine(GameConstants.Coroutines.BlendSettings, target);
    }

    // Height and distances only: the field of view stays the current settings' own.
    internal IEnumerator BlendSettingsRoutine(PathFollowSettings target)
    {
        float startHeight = settings.height;
        float startLookAhead = settings.lookAheadDistance;
        float startLookBack = settings.lookBackDistance;
        Timer timer = new Timer(SettingsBlendSeconds);
        while (timer)
        {
            float progress = timer.Progress;
            settings.height = Mathf.Lerp(startHeight, target.height, progress);
            settings.lookAheadDistance = Mathf.Lerp(startLookAhead, target.lookAheadDistance, progress);
            settings.lookBackDistance = Mathf.Lerp(startLookBack, target.lookBackDistance, progress);
            yield return null;
        }
        settings.height = target.height;
        settings.lookAheadDistance = target.lookAheadDistance;
        settings.lookBackDistance = target.lookBackDistance;
    }
}
