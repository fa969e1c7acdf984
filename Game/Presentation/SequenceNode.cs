using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// A node of a level's flow graph: inactive, active or completed. Completing
// it activates its successors and deactivates the nodes it supersedes;
// concrete nodes do their work when activated and complete themselves or are
// completed from outside (a game event, a relay component, their own
// coroutine). All nodes start inactive; the graph starts when a node is
// activated or completed from outside.
//
// The base's start-up runs in Start; a concrete node's own start-up steps
// run in Awake, a message of another name, so that neither replaces the
// other. The six virtual operations are declared in this order on purpose.
//
// An activation that throws (a node missing its sequence or spawner) is
// logged and leaves the node active: the nodes activated beside it go on.
//
// Sections: fields; virtual operations; state; completion and failure; start-up.
public class SequenceNode : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    public List<SequenceNode> onCompletionActivate = new List<SequenceNode>();
    public List<SequenceNode> onCompletionDeactivate = new List<SequenceNode>();
    public List<SequenceNode> onFailureActivate = new List<SequenceNode>();
    internal bool completed;
    internal bool failed;
    internal bool active;

    // ---- Virtual operations ----------------------------------------------------------------
    public virtual void OnStart() {}
    public virtual void OnFailed() {}
    public virtual void OnCompleted() {}
    public virtual void OnDeactivated() {}
    public virtual void OnActivated() {}
    public virtual void OnBegin() {}

    // ---- State -----------------------------------------------------------------------------
    public bool Active
    {
        get { return active; }
        set
        {
            if (value == active)
                return;
            active = value;
            if (value)
            {
                // Setting false runs nothing.
                Completed = false;
                Failed = false;
                RunActivation();
            }
            else
                OnDeactivated();
        }
    }

    public void Activate()
    {
        Active = true;
    }

    public bool Completed
    {
        get { return completed; }
        set
        {
            if (value == completed)
                return;
            completed = value;
            if (value)
                RunCompletion();
        }
    }

    public bool Failed
    {
        get { return failed; }
        set
        {
            if (value == failed)
                return;
            failed = value;
            if (value)
                RunFailure();
        }
    }

    void RunActivation()
    {
        try
        {
            OnActivated();
        }
        catch (Exception e)
        {
            GameLog.error(string.Format(GameConstants.Logs.NodeActivationFailed, name, e.GetType().Name, e.Message));
        }
    }

    // ---- Completion and failure ------------------------------------------------------------
    void RunCompletion()
    {
        Active = false;
        OnCompleted();
        GameLog.info(GameConstants.Logs.NodeCompleted + name);
        for (int i = 0; i < onCompletionActivate.Count; ++i)
            onCompletionActivate[i].Activate();
        for (int i = 0; i < onCompletionDeactivate.Count; ++i)
            onCompletionDeactivate[i].Active = false;
    }

    void RunFailure()
    {
        Active = false;
        OnFailed();
        for (int i = 0; i < onFailureActivate.Count; ++i)
            onFailureActivate[i].Activate();
    }

    // ---- Start-up --------------------------------------------------------------------------
    // Active is stored directly: a node activated before its start is left
    // inactive without its deactivation running.
    void Start()
    {
        completed = false;
        failed = false;
        active = false;
        OnStart();
        RestartStartRoutine();
    }

    public void RestartStartRoutine()
    {
        StopCoroutine(GameConstants.Coroutines.NodeStart);
        StartCoroutine(GameConstants.Coroutines.NodeStart);
    }

    // A node activated during its first frame runs its activation again here.
    internal IEnumerator StartRoutine()
    {
        OnBegin();
        yield return null;
        if (active)
        {
            completed = false;
            failed = false;
            RunActivation();
        }
        if (completed)
            RunCompletion();
    }
}
