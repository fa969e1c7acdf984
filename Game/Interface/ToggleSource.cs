using OvanaEngine;

// A boolean state that can also be read as the number 1 or 0. Nothing in
// the game derives from it yet.
public abstract class ToggleSource : MonoBehaviour
{
    public virtual float Value
    {
        get { return IsOn() ? 1f : 0f; }
    }

    // Sets the state; no caller yet.
    public abstract void SetOn(bool on);

    public abstract bool IsOn();
}
