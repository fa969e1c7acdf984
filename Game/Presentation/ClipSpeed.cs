using OvanaEngine;

// One action whose playback speed AnimationSpeedController drives.
[System.Serializable]
public class ClipSpeed
{
    public string actionName;
    public AnimationState state;
    public float multiplier = 1f;
    // The state's own speed when it became known, else 1.
    public float baseSpeed = 1f;

    public ClipSpeed(string name) : this(name, 1f) {}

    public ClipSpeed(string name, float multiplier) : this(name, multiplier, null) {}

    public ClipSpeed(string name, float multiplier, AnimationState state)
    {
        actionName = name;
        this.multiplier = multiplier;
        this.state = state;
        baseSpeed = state != null ? state.speed : 1f;
    }
}
