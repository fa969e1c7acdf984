using System.Collections;
using OvanaEngine;

// Destroys its object once its lifetime has passed on the game clock.
public class Lifetime : MonoBehaviour
{
    public float lifetime;

    IEnumerator Start()
    {
        Timer timer = new Timer(lifetime);
        while (timer)
            yield return null;
        Destroy(gameObject);
    }
}
