using OvanaEngine;

// The base of the giant's actions (its strikes, grabs and pick-ups, and the
// weapon swing): the target an action was handed, the selector whose current
// target the strikes follow, and the busy flag every action shares, so that
// one action runs at a time.
public class GiantAction : MonoBehaviour
{
    public TargetSelector selector;
    public AttackTarget target;
    public bool busy;

    // The setter comes first: the slot order of the two accessors is fixed.
    public virtual bool IsBusy
    {
        set { busy = value; }
        get { return busy; }
    }
}
