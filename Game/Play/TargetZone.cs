using System.Collections.Generic;
using OvanaEngine;

// A trigger box beside the giant's path that keeps the objects of the attack
// targets inside it, each once: a target's first collider in adds it, the
// first one out removes it. Destroyed objects leave the list in the next
// frame's prune, without a trigger exit.
public class TargetZone : MonoBehaviour
{
    Transform cachedTransform;
    BoxCollider box;
    public List<GameObject> inside = new List<GameObject>();

    Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    // The zone's object must carry a BoxCollider: any other collider is an
    // invalid cast here.
    BoxCollider Box
    {
        get
        {
            if (box == null)
                box = (BoxCollider)collider;
            return box;
        }
    }

    void OnTriggerEnter(Collider other)
    {
        AttackTarget entered = other.gameObject.GetComponent<AttackTarget>();
        if (entered != null)
            Enter(entered.targetObject);
    }

    void OnTriggerExit(Collider other)
    {
        AttackTarget left = other.gameObject.GetComponent<AttackTarget>();
        if (left != null)
            Leave(left.targetObject);
    }

    public void Enter(GameObject entered)
    {
        if (!inside.Contains(entered))
            inside.Add(entered);
    }

    public void Leave(GameObject left)
    {
        inside.Remove(left);
    }

    public bool Contains(GameObject o)
    {
        return inside.Contains(o);
    }

    public bool HasAny
    {
        get { return inside.Count > 0; }
    }

    // Reached by name.
    public void Clear()
    {
        inside.Clear();
    }

    void Update()
    {
        Prune();
    }

    public void Prune()
    {
        if (inside.Count == 0)
            return;
        for (int i = inside.Count - 1; i >= 0; --i)
            if (inside[i] == null)
                inside.RemoveAt(i);
    }

    // Red while anything is inside, else green.
    public void DrawGizmo(float alpha)
    {
        Color colour = inside.Count > 0 ? Color.red : Color.green;
        colour.a = alpha;
        Gizmos.color = colour;
        Gizmos.matrix = CachedTransform.localToWorldMatrix;
        Gizmos.DrawCube(Box.center, Box.size);
        // Later gizmos draw in world space again.
        Gizmos.matrix = Matrix4x4.identity;
    }
}
