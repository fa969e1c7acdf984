using OvanaEngine;

// Destroys its object when DestroySelf is reached by name.
public class SelfDestroyer : MonoBehaviour
{
    public void DestroySelf()
    {
        Destroy(gameObject);
    }
}
