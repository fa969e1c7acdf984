using OvanaEngine;

// Turns the pointer into the giant's aim: where its ray from the main camera
// meets the horizontal plane through the body, the direction and angle from
// the body's forward vector to there, and the side it lies on. Aiming runs
// only while the input gate (the body's SpeedBlender: moving) is open;
// while it is shut every field keeps its last value, so the aim holds while
// a sequence stops the giant. controlEnabled is the global switch for
// player control, which the mover clears at the end of the level.
public class AimController : MonoBehaviour
{
    public static bool controlEnabled = true;

    SpeedBlender inputGate;
    // The giant's body, set in the scene.
    public Transform body;
    Camera aimCamera;
    Vector2 mousePosition;
    Vector2 bodyScreenPosition;
    bool pressed;
    float frontDot;
    Vector3 aimDirection;
    Vector3 groundPoint;
    int side;
    float angle;

    void Start()
    {
        aimCamera = Camera.main;
    }

    void Update()
    {
        if (!InputGate.Moving)
            return;
        UpdateAim();
        Vector3 onScreen = aimCamera.WorldToScreenPoint(body.position);
        bodyScreenPosition = new Vector2(onScreen.x, onScreen.y);
    }

    // Fetched from the body's object on first use.
    SpeedBlender InputGate
    {
        get
        {
            if (inputGate == null)
                inputGate = body.GetComponent<SpeedBlender>();
            return inputGate;
        }
    }

    void UpdateAim()
    {
        pressed = false;
        Vector3 mouse = Input.mousePosition;
        mousePosition = new Vector2(mouse.x, mouse.y);
        groundPoint = GetGroundPoint();
        aimDirection = (groundPoint - body.position).normalized;
        UpdateSide();
        angle = Vector3.Angle(body.forward, aimDirection);
        if (Input.GetMouseButtonDown(0))
            pressed = true;
    }

    Vector3 GetGroundPoint()
    {
        Ray ray = aimCamera.ViewportPointToRay(
            new Vector3(mousePosition.x / Screen.width, mousePosition.y / Screen.height, 0f));
        return AimGeometry.GroundPoint(ray, body.position);
    }

    void UpdateSide()
    {
        side = AimGeometry.SideOf(body.right, aimDirection);
        frontDot = Vector3.Dot(body.forward, aimDirection.normalized);
    }

    // ---- Accessors ------------------------------------------------------------------------
    public Camera AimCamera { get { return aimCamera; } set { aimCamera = value; } }
    public Vector2 MousePosition { get { return mousePosition; } set { mousePosition = value; } }
    public Vector2 BodyScreenPosition { get { return bodyScreenPosition; } set { bodyScreenPosition = value; } }
    public bool Pressed { get { return pressed; } set { pressed = value; } }
    public float FrontDot { get { return frontDot; } set { frontDot = value; } }
    public Vector3 AimDirection { get { return aimDirection; } set { aimDirection = value; } }
    public Vector3 GroundPoint { get { return groundPoint; } set { groundPoint = value; } }
    public int Side { get { return side; } set { side = value; } }
    public float Angle { get { return angle; } set { angle = value; } }
}
