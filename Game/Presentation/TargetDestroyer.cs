using OvanaEngine;

// Destroys its target object when DestroyTarget is reached by name.
public class TargetDestroyer : MonoBehaviour
{
    public GameObject target;

    public void DestroyTarget()
    {
        Destroy(target);
    }
}
