using OvanaEngine;

// Blends the game-play camera's settings toward its own when content
// invokes Apply by name (an animation event or a trigger's message). The
// camera's PathFollowShot is found on the object with the camera's tag.
public class PathSettingsApplier : MonoBehaviour
{
    public PathFollowSettings settings = new PathFollowSettings();
    internal PathFollowShot shot;

    void Start()
    {
        shot = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<PathFollowShot>();
    }

    public void Apply()
    {
        shot.BlendSettings(settings);
    }
}
