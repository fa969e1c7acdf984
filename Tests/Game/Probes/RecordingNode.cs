using OvanaEngine;

// A sequence node that writes its virtual operations into its log as
// letters: S start, B begin, A activated, D deactivated, C completed, F
// failed. With activateInBegin it activates itself inside its start
// coroutine; whenActivated, when set, is called in each activation.
public class RecordingNode : SequenceNode
{
    public string log = "";
    public bool activateInBegin;
    public System.Action whenActivated;

    public override void OnStart() { log += "S"; }
    public override void OnFailed() { log += "F"; }
    public override void OnCompleted() { log += "C"; }
    public override void OnDeactivated() { log += "D"; }
    public override void OnActivated()
    {
        log += "A";
        if (whenActivated != null)
            whenActivated();
    }

    public override void OnBegin()
    {
        log += "B";
        if (activateInBegin)
            Activate();
    }

    public static RecordingNode Make(string name)
    {
        return new GameObject(name).AddComponent<RecordingNode>();
    }
}
