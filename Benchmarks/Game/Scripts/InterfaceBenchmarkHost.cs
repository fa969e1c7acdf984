using System;
using System.Collections.Generic;
using OvanaEngine;

// An interface of 100 root elements with two children each under a manager
// of its own, on a screen the host turns between 960 x 640 and 640 x 960,
// and 300 elements outside it with no children; relays the interface out,
// sets rectangles and looks rectangles up by id, and counts the bytes each
// loop allocates.
public class InterfaceBenchmarkHost : MonoBehaviour
{
    const int Roots = 100;
    const int ChildrenPerRoot = 2;
    const int Loose = Roots * (ChildrenPerRoot + 1);
    InterfaceManager manager;
    readonly List<InterfaceElement> loose = new List<InterfaceElement>();
    string[] ids;
    Dictionary<string, Rect> bareRects;
    bool portrait;
    bool larger;
    long allocated;

    static InterfaceElement MakeElement(string id, Rect rect, Transform parent, bool tagged)
    {
        GameObject holder = new GameObject(InterfaceElement.ObjectName(id));
        if (tagged)
            holder.tag = GameConstants.Tags.InterfaceElement;
        if (parent != null)
            holder.transform.parent = parent;
        InterfaceElement element = holder.AddComponent<InterfaceElement>();
        element.id = id;
        element.rect = rect;
        element.lastScreenWidth = 960;
        element.lastScreenHeight = 640;
        return element;
    }

    // True when the manager registered every element of the interface.
    public bool MakeInterface()
    {
        GameApplication.isPlaying = () => true;
        GameApplication.platform = () => 8;
        GameScreen.width = () => portrait ? 640 : 960;
        GameScreen.height = () => portrait ? 960 : 640;
        GameScreen.dpi = () => 0f;
        ids = new string[Roots];
        bareRects = new Dictionary<string, Rect>();
        for (int i = 0; i < Roots; ++i)
        {
            Rect rect = new Rect(i % 10 * 90f + 10f, i / 10 * 60f + 10f, 80f, 50f);
            ids[i] = "root" + i;
            bareRects[ids[i]] = rect;
            InterfaceElement root = MakeElement(ids[i], rect, null, true);
            for (int c = 0; c < ChildrenPerRoot; ++c)
                MakeElement(ids[i] + "." + c, new Rect(rect.x + 5f + c * 40f, rect.y + 5f, 30f, 40f), root.transform,
                            true);
        }
        for (int i = 0; i < Loose; ++i)
            loose.Add(MakeElement("loose" + i, new Rect(i, i, 20f, 20f), null, false));
        GameObject holder = new GameObject(GameConstants.Objects.Interface);
        holder.tag = GameConstants.Tags.InterfaceManager;
        manager = holder.AddComponent<InterfaceManager>();
        for (int i = 0; i < Roots; ++i)
            for (int c = 0; c < ChildrenPerRoot; ++c)
                if (!InterfaceManager.Contains(ids[i] + "." + c))
                    return false;
        return InterfaceManager.Contains(ids[Roots - 1]);
    }

    // Turns the screen and relays the interface out, count times; the
    // bytes of the last relayout.
    public void Relayouts(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            portrait = !portrait;
            long before = GC.GetAllocatedBytesForCurrentThread();
            manager.RelayoutRoutine().MoveNext();
            allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }

    // 300 rectangles set, each a change, on elements with no children; count times.
    public void SetRects(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            larger = !larger;
            float size = larger ? 30f : 20f;
            for (int e = 0; e < loose.Count; ++e)
                loose[e].SetRect(e, e, size, size);
        }
    }

    // The root element of a call's layout rectangle: 100, 200, ... ids in turn.
    public float LayoutRects(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        float sum = 0f;
        for (int i = 0; i < count; ++i)
            sum += InterfaceManager.get_LayoutRect(ids[i % Roots]).width;
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    // The same rectangles from a bare dictionary of them.
    public float DictionaryRects(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        float sum = 0f;
        Rect rect;
        for (int i = 0; i < count; ++i)
            if (bareRects.TryGetValue(ids[i % Roots], out rect))
                sum += rect.width;
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return sum;
    }

    // The root elements' rectangle, for a check that the relayouts moved them back and forth.
    public string FirstRoot()
    {
        Rect r = InterfaceManager.get_LayoutRect(ids[0]);
        return r.x + "," + r.y + "," + r.width + "," + r.height;
    }

    public long LastAllocated()
    {
        return allocated;
    }
}
