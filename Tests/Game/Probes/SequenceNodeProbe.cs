using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The sequence nodes in the player at 0.02 s a frame: the base node's
// activation, completion and start-up orders; the path-end node on the
// path-completed event, active or not, and after its destruction; the
// skippable node's Finish; the delayed enabler; and a level start without
// its spawner beside a node that goes on. Rows "probe node <case>=<value>".
public class SequenceNodeProbe : MonoBehaviour
{
    static void Row(string name, object value)
    {
        Probe.Log("node " + name, value);
    }

    static float Alpha { get { return ScreenFader.Instance.alpha; } }

    IEnumerator Start()
    {
        StartCoroutine(DelayedEnablerCase());

        // ---- Completing a never-activated node ----
        RecordingNode first = RecordingNode.Make("First");
        RecordingNode next = RecordingNode.Make("Next");
        first.onCompletionActivate.Add(next);
        yield return null;
        yield return null;
        first.Completed = true;
        Row("never activated, completed: successor active", next.Active);
        Row("never activated, completed: logs", first.log + " " + next.log);

        // ---- Activated before its start-up; after it, within the first frame ----
        RecordingNode early = RecordingNode.Make("Early");
        early.Activate();
        RecordingNode inFrame = RecordingNode.Make("In Frame");
        inFrame.activateInBegin = true;
        yield return null;
        yield return null;
        Row("activated before start: log", early.log);
        Row("activated before start: active", early.Active);
        Row("activated in the first frame: log", inFrame.log);

        // ---- The same value ----
        RecordingNode same = RecordingNode.Make("Same");
        yield return null;
        yield return null;
        same.Active = false;
        same.Activate();
        same.Active = true;
        same.Completed = true;
        same.Completed = true;
        Row("same values: log", same.log);

        // ---- Path end on the event, active or not; then destroyed ----
        PathEndNode idle = new GameObject("Idle Path End").AddComponent<PathEndNode>();
        PathEndNode live = new GameObject("Active Path End").AddComponent<PathEndNode>();
        RecordingNode afterIdle = RecordingNode.Make("After Idle");
        RecordingNode afterLive = RecordingNode.Make("After Active");
        idle.onCompletionActivate.Add(afterIdle);
        live.onCompletionActivate.Add(afterLive);
        yield return null;
        yield return null;
        live.Activate();
        GameEvents.RaisePathCompleted();
        Row("path end on the event: completed inactive, active", idle.Completed + " " + live.Completed);
        Row("path end on the event: successors", afterIdle.log + " " + afterLive.log);
        Object.Destroy(idle.gameObject);
        Object.Destroy(live.gameObject);
        yield return null;
        GameEvents.RaisePathCompleted();
        Row("path end destroyed: successors after a second event", afterIdle.log + " " + afterLive.log);

        // ---- The skippable node's Finish ----
        yield return StartCoroutine(FinishCase());

        // ---- A level start without its spawner beside a node that goes on ----
        ManualNode manual = new GameObject("Manual").AddComponent<ManualNode>();
        LevelStartNode broken = new GameObject("Broken Level Start").AddComponent<LevelStartNode>();
        RecordingNode beside = RecordingNode.Make("Beside");
        manual.onCompletionActivate.Add(broken);
        manual.onCompletionActivate.Add(beside);
        yield return null;
        yield return null;
        manual.Complete();
        Row("broken level start: the node beside it", beside.log + " " + beside.Active);
        Row("broken level start: completed", broken.Completed);
        yield return new WaitForSeconds(3.5f);
        Row("done", true);
    }

    IEnumerator FinishCase()
    {
        CameraRig rig = GameObject.FindGameObjectWithTag(GameConstants.Tags.Camera).GetComponent<CameraRig>();
        FixedPoseShot shot = FixedPoseShot.Make("Finish Shot", new Vector3(0f, 3f, 0f));
        CameraSequence sequence = new GameObject("Finish Sequence").AddComponent<CameraSequence>();
        sequence.rig = rig;
        CameraSequenceStep step = new CameraSequenceStep();
        step.shot = shot;
        step.hold = 10f;
        sequence.steps = new List<CameraSequenceStep> { step };
        GameObject scenery = new GameObject("Finish Scenery");
        SkippableSequenceNode node = new GameObject("Skippable").AddComponent<SkippableSequenceNode>();
        Row("skippable: black after its own start-up", Alpha);
        node.sequence = sequence;
        node.sceneObject = scenery;
        yield return null;
        yield return null;
        node.Activate();
        yield return null;
        ScreenFader.SetClear();
        float start = Time.time;
        node.Finish();
        float blackAt = -1f, goneAt = -1f, completedAt = -1f, clearAt = -1f;
        bool aliveWhileFading = true;
        while (Time.time - start < 1.8f)
        {
            yield return null;
            float t = Time.time - start;
            if (blackAt < 0f && Alpha == 1f)
                blackAt = t;
            if (goneAt < 0f && scenery == null)
                goneAt = t;
            if (t < 0.49f && scenery == null)
                aliveWhileFading = false;
            if (completedAt < 0f && node.Completed)
                completedAt = t;
            if (completedAt >= 0f && clearAt < 0f && Alpha == 0f)
                clearAt = t;
        }
        Row("finish: black at", Rounding.Of(blackAt));
        Row("finish: scene object kept while fading out", aliveWhileFading);
        Row("finish: scene object gone at", Rounding.Of(goneAt));
        Row("finish: completed at", Rounding.Of(completedAt));
        Row("finish: clear at", Rounding.Of(clearAt));
        Row("finish: layer 4 empty", rig.GetOrCreateLayer(4).currentShot == null);
    }

    IEnumerator DelayedEnablerCase()
    {
        GameObject holder = new GameObject("Delayed");
        DebugTimeKeys keys = holder.AddComponent<DebugTimeKeys>();
        keys.enabled = false;
        holder.AddComponent<DelayedEnabler>();
        float start = Time.time;
        float enabledAt = -1f;
        while (Time.time - start < 3.3f)
        {
            yield return null;
            if (enabledAt < 0f && keys.enabled)
                enabledAt = Time.time - start;
        }
        Row("delayed enabler: target enabled at", Rounding.Of(enabledAt));
    }
}
