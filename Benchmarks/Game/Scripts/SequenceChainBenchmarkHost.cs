using OvanaEngine;

// A chain of sequence nodes that completes in one call: each node completes
// itself when activated, which activates the next. Activating the first
// again runs the whole chain again (an activation clears completed). The
// reference is the same chain of plain objects: a list of successors and
// the same virtual activation, without the engine objects. The nodes'
// completion lines are counted instead of written.
public class SequenceChainBenchmarkHost : MonoBehaviour
{
    class PlainNode
    {
        public PlainNode next;
        public bool active;
        public bool completed;

        public virtual void OnActivated()
        {
            completed = true;
            active = false;
            if (next != null)
                next.Activate();
        }

        public void Activate()
        {
            if (active)
                return;
            active = true;
            completed = false;
            OnActivated();
        }
    }

    SequenceChainBenchmarkNode[] nodes;
    PlainNode[] plain;
    int lines;

    // Answers the completion lines one run of the chain writes (its length when each completes once).
    public int MakeChain(int length)
    {
        GameLog.info = message => ++lines;
        nodes = new SequenceChainBenchmarkNode[length];
        plain = new PlainNode[length];
        for (int i = length - 1; i >= 0; --i)
        {
            nodes[i] = new GameObject("Chain Node " + i).AddComponent<SequenceChainBenchmarkNode>();
            if (i + 1 < length)
                nodes[i].onCompletionActivate.Add(nodes[i + 1]);
            plain[i] = new PlainNode();
            plain[i].next = i + 1 < length ? plain[i + 1] : null;
        }
        lines = 0;
        nodes[0].Activate();
        return nodes[length - 1].Completed ? lines : -1;
    }

    public void RunChains(int count)
    {
        for (int i = 0; i < count; ++i)
            nodes[0].Activate();
    }

    public void RunPlainChains(int count)
    {
        for (int i = 0; i < count; ++i)
            plain[0].Activate();
    }

    public void Release()
    {
        GameLog.Restore();
    }
}

// A node that completes itself when activated.
public class SequenceChainBenchmarkNode : SequenceNode
{
    public override void OnActivated()
    {
        Completed = true;
    }
}
