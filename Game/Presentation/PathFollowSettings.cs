using System;

// How the game-play camera follows the giant's path: its height above the
// path point, how far ahead along the path it looks, how far behind the
// giant that point lies, and its field of view.
[Serializable]
public class PathFollowSettings
{
    public float height = 12f;
    public float lookAheadDistance = 15f;
    public float lookBackDistance = 8f;
    public float fieldOfView = 60f;

    public PathFollowSettings()
    {
    }

    public PathFollowSettings(float height, float lookAheadDistance, float lookBackDistance, float fieldOfView)
    {
        this.height = height;
        this.lookAheadDistance = lookAheadDistance;
        this.lookBackDistance = lookBackDistance;
        this.fieldOfView = fieldOfView;
    }
}
