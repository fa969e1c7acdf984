using OvanaEngine;

// Picks, each frame, the attack target under the pointer: a ray from the
// main camera through the pointer against the target layers. When it hits
// nothing, or something that is no target, the fallback target (on an
// object of its own, made at start) stands in, so an attack always has a
// target; MoveFallbackToAim puts it at the aim point.
public class TargetSelector : MonoBehaviour
{
    const float RayLength = 1000f;
    const float GizmoRadius = 5f;
    const int GizmoSegments = 20;

    Transform cachedTransform;
    internal AttackTarget current;
    internal AttackTarget fallback;
    internal Camera selectorCamera;
    // The layers the target ray can hit (a mask), set in the scene.
    public int targetLayers;
    // The world point under the pointer this frame; the origin when the ray hit nothing.
    internal Vector3 aimPoint;
    internal Vector2 pointerPosition;

    void Start()
    {
        selectorCamera = Camera.main;
        GameObject holder = new GameObject(GameConstants.Objects.FallbackTarget);
        fallback = holder.AddComponent<AttackTarget>();
        holder.transform.position = CachedTransform.position;
        fallback.targetObject = holder;
    }

    void Update()
    {
        current = PickTarget();
    }

    public AttackTarget PickTarget()
    {
        Vector3 mouse = Input.mousePosition;
        pointerPosition = new Vector2(mouse.x, mouse.y);
        if (DebugTimeKeys.benchmarkMode)
            pointerPosition = BenchmarkPointer.Position();
        Ray ray = selectorCamera.ViewportPointToRay(
            new Vector3(pointerPosition.x / Screen.width, pointerPosition.y / Screen.height, 0f));
        Vector3 hitPoint = Vector3.zero;
        AttackTarget target = null;
        RaycastHit hit;
        if (Physics.Raycast(ray, out hit, RayLength, targetLayers))
        {
            target = hit.collider.gameObject.GetComponent<AttackTarget>();
            hitPoint = target != null ? target.GetTransform().position : hit.point;
        }
        aimPoint = hitPoint;
        return target != null ? target : fallback;
    }

    // Called by the attack input just before it starts a sequence.
    public void MoveFallbackToAim()
    {
        if (current == fallback)
            fallback.GetTransform().position = aimPoint;
    }

    public Camera SelectorCamera
    {
        get { return selectorCamera; }
        set { selectorCamera = value; }
    }

    public Vector2 PointerPosition
    {
        get { return pointerPosition; }
        set { pointerPosition = value; }
    }

    public Transform CachedTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    public AttackTarget Current { get { return current; } }

    // The editor's view: the aim point's circle, green with no target and
    // red with one, and a line to the target.
    void OnDrawGizmos()
    {
        Color color = current == null ? Color.green : Color.red;
        GizmoLines.setColor(color);
        GizmoDraw.DrawCircle(aimPoint, GizmoRadius, GizmoSegments);
        if (current != null)
            GizmoLines.draw(CachedTransform.position, current.GetTransform().position, color);
    }
}
