using System.Globalization;
using OvanaEngine;

// On each of the demo's falling bodies: logs where it starts and, at two
// frames, how far it has fallen after how many fixed steps, so a run of
// the player shows the physics stepping once per fixed step.
public class DemoPhysics : MonoBehaviour
{
    static readonly int[] ReportFrames = { 10, 20 };

    int framesSeen;
    int fixedSteps;

    static string Height(float y)
    {
        return y.ToString("F5", CultureInfo.InvariantCulture);
    }

    void Awake()
    {
        Debug.Log("DemoPhysics: " + gameObject.name + " starts at y " + Height(transform.position.y));
    }

    // Runs just before each physics step of the fixed step.
    void FixedUpdate()
    {
        fixedSteps++;
    }

    void Update()
    {
        framesSeen++;
        if (System.Array.IndexOf(ReportFrames, framesSeen) < 0)
            return;
        Debug.Log("DemoPhysics: " + gameObject.name + " y " + Height(transform.position.y) + " after " + fixedSteps +
                  " fixed steps");
    }
}
