using System.Globalization;
using OvanaEngine;

// On each of the demo's falling bodies: logs where it starts and, at three
// frames, how far it has fallen after how many fixed steps, so a run of
// the player shows the physics stepping once per fixed step; logs when it
// lands (and leaves) and, at the last report, what a ray cast straight down
// onto it hits first. On the demo's trigger (a collider without a body) it
// logs what enters it.
public class DemoPhysics : MonoBehaviour
{
    static readonly int[] ReportFrames = { 10, 20, 120 };
    const int RaycastFrame = 120;
    // Everything but the layer that ray casts ignore (layer 2).
    const int RaycastLayers = ~(1 << 2);

    int framesSeen;
    int fixedSteps;

    static string Height(float y)
    {
        return y.ToString("F5", CultureInfo.InvariantCulture);
    }

    bool IsBody()
    {
        return gameObject.rigidbody != null;
    }

    void Awake()
    {
        if (IsBody())
            Debug.Log("DemoPhysics: " + gameObject.name + " starts at y " + Height(transform.position.y));
    }

    // Runs just before each physics step of the fixed step.
    void FixedUpdate()
    {
        fixedSteps++;
    }

    void Update()
    {
        if (!IsBody())
            return;
        framesSeen++;
        if (System.Array.IndexOf(ReportFrames, framesSeen) >= 0)
            Debug.Log("DemoPhysics: " + gameObject.name + " y " + Height(transform.position.y) + " after " +
                      fixedSteps + " fixed steps");
        if (framesSeen != RaycastFrame)
            return;
        // From well above the body, straight down.
        Vector3 above = transform.position + new Vector3(0.0f, 5.0f, 0.0f);
        RaycastHit hit;
        if (Physics.Raycast(above, new Vector3(0.0f, -1.0f, 0.0f), out hit, 20.0f, RaycastLayers))
            Debug.Log("DemoPhysics: raycast hit " + hit.collider.gameObject.name);
        else
            Debug.Log("DemoPhysics: raycast hit nothing");
    }

    // The step count is that of the fixed steps begun, the landing one included.
    void OnCollisionEnter(object collision)
    {
        Debug.Log("DemoPhysics: " + gameObject.name + " OnCollisionEnter after " + fixedSteps + " fixed steps");
    }

    void OnCollisionExit()
    {
        Debug.Log("DemoPhysics: " + gameObject.name + " OnCollisionExit");
    }

    void OnTriggerEnter(Collider other)
    {
        if (!IsBody())
            Debug.Log("DemoPhysics: OnTriggerEnter " + other.gameObject.name);
    }
}
