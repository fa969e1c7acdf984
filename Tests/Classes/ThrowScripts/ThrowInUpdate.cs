using OvanaEngine;

// A behaviour for the player's debug-symbol tests: its first Update throws,
// so the trace has a frame of this file, with a line number when the
// symbols are read.
public class ThrowInUpdate : MonoBehaviour
{
    bool thrown;

    void Update()
    {
        if (thrown)
            return;
        thrown = true;
        Fail();
    }

    void Fail()
    {
        throw new System.InvalidOperationException("thrown on purpose");
    }
}
