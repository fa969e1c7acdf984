using OvanaEngine;

// The toggle source's number over a state set here.
public class ToggleProbe : ToggleSource
{
    bool on;

    public override void SetOn(bool value)
    {
        on = value;
    }

    public override bool IsOn()
    {
        return on;
    }

    void Start()
    {
        on = true;
        Probe.Log("toggle Value when on", Rounding.Of(Value));
        on = false;
        Probe.Log("toggle Value when off", Rounding.Of(Value));
    }
}
