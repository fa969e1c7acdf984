using System.Collections.Generic;
using OvanaEngine;

// A debugging aid on a character: in the GUI pass, one bar per state of the
// character's Animation, tinted by its group's colour, filled by the state's
// weight or by its position in the clip, labelled with layer, weight, time
// and name.
public class AnimationStateOverlay : MonoBehaviour
{
    internal const int WeightMode = 0;
    const float Margin = 5f;
    const float RowHeight = 20f;
    const float RowGap = 1f;
    const float LayerColumn = 10f;
    const float WeightColumn = 70f;
    const float TimeColumn = 90f;
    const float NameColumn = 95f;
    const string LayerFormat = "0";
    const string NumberFormat = "0.00";

    public List<AnimationStateGroup> groups = new List<AnimationStateGroup>();
    public List<Color> colours = new List<Color>();
    // WeightMode fills by weight; any other value by normalised time.
    public int barMode = WeightMode;
    public float alpha = 0.3f;
    public bool rebuildAtStart;
    public bool sortEveryPass = true;
    Animation animationComponent;

    public Animation Animation
    {
        get
        {
            if (animationComponent == null)
                animationComponent = GetComponent<Animation>();
            return animationComponent;
        }
    }

    void Start()
    {
        if (rebuildAtStart)
            Rebuild();
        if (!Application.isPlaying)
            Object.Destroy(this);
    }

    // One group of every state, in the animation's order.
    public void Rebuild()
    {
        AnimationStateGroup group = new AnimationStateGroup();
        foreach (AnimationState state in Animation)
            group.names.Add(state.name);
        groups.Clear();
        groups.Add(group);
    }

    public void SortGroups(List<AnimationStateGroup> toSort)
    {
        foreach (AnimationStateGroup group in toSort)
            group.names.Sort(CompareStates);
    }

    // By layer, then by name. A name whose state is gone sorts after every
    // live one instead of failing on its missing layer.
    public int CompareStates(string a, string b)
    {
        AnimationState first = Animation[a];
        AnimationState second = Animation[b];
        if (first == null || second == null)
        {
            if (first != null)
                return -1;
            if (second != null)
                return 1;
            return string.Compare(a, b);
        }
        int byLayer = first.layer.CompareTo(second.layer);
        return byLayer != 0 ? byLayer : string.Compare(a, b);
    }

    // One colour a group: new groups get random colours, the old keep theirs.
    public void EnsureColours()
    {
        while (colours.Count < groups.Count)
            colours.Add(TextureUtil.RandomColor());
        if (colours.Count > groups.Count)
            colours.RemoveRange(groups.Count, colours.Count - groups.Count);
    }

    internal float BarFill(AnimationState state)
    {
        return barMode == WeightMode ? state.weight : state.normalizedTime % 1f;
    }

    void OnGUI()
    {
        Animation shown = Animation;
        if (shown == null || groups.Count == 0)
            return;
        EnsureColours();
        Rect row = new Rect(Margin, Margin, Screen.width - 2f * Margin, RowHeight);
        for (int i = 0; i < groups.Count; i++)
        {
            foreach (string name in groups[i].names)
            {
                AnimationState state = shown[name];
                // A state removed since the groups were built has no bar.
                if (state == null)
                    continue;
                DrawRow(row, state, colours[i]);
                row.y += row.height + RowGap;
            }
        }
        if (sortEveryPass)
            SortGroups(groups);
    }

    void DrawRow(Rect row, AnimationState state, Color colour)
    {
        Texture2D white = TextureUtil.WhiteTexture;
        colour.a = alpha;
        GUI.color = colour;
        GameGui.drawTexture(row, white);
        colour.a = alpha * 2f;
        GUI.color = colour;
        GameGui.drawTexture(new Rect(row.x, row.y, row.width * BarFill(state), row.height), white);
        GUI.color = Animation.IsPlaying(state.name) ? Color.white : Color.black;
        Rect label = row;
        label.x += LayerColumn;
        GUI.Label(label, "L " + state.layer.ToString(LayerFormat));
        label.x += WeightColumn;
        GUI.Label(label, "w " + state.weight.ToString(NumberFormat));
        label.x += TimeColumn;
        GUI.Label(label, "t " + state.normalizedTime.ToString(NumberFormat));
        label.x += NameColumn;
        GUI.Label(label, state.name);
    }
}
