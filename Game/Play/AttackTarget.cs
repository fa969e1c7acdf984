using System.Collections;
using OvanaEngine;

// Marks what the giant can act on: a unit to strike or grab, or a weapon to
// pick up. The actions work on targetObject, which may be a parent of the
// collider's object.
public class AttackTarget : MonoBehaviour
{
    public const int Grab = 0;
    public const int Strike = 1;
    public const int PickUp = 2;

    Transform cachedTransform;
    public GameObject targetObject;
    Collider cachedCollider;
    public int kind = Strike;
    // Seconds DisableForCooldown keeps the collider off.
    public float cooldown = 0.2f;

    public Transform GetTransform()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        return cachedTransform;
    }

    // Reached by name. Without a collider nothing happens.
    public void DisableForCooldown()
    {
        cachedCollider = collider;
        if (cachedCollider == null)
            return;
        cachedCollider.enabled = false;
        StartCoroutine(GameConstants.Coroutines.Cooldown);
    }

    internal IEnumerator CooldownRoutine()
    {
        Timer timer = new Timer(cooldown);
        while (timer)
            yield return null;
        cachedCollider.enabled = true;
    }
}
