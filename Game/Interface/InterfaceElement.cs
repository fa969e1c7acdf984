using System.Collections;
using OvanaEngine;

// The unit of the game's screen layout: a behaviour with an id, a rectangle
// in GUI pixels (whole numbers, origin top left, y down), a content, a style
// kind, a depth and a layout grid. The interface manager registers it by id;
// screens and the HUD ask the manager for its rectangle, cells, content or
// style and draw there themselves. While the game plays the element draws
// nothing and disables itself at start, yet still re-places itself when the
// screen or its parent element changes size, turns and grows the GUI matrix
// when asked, and keeps its hover state. In edit mode (the application not
// playing) its GUI message draws it with an editing overlay and lets the
// designer move, resize, rotate and re-pivot it.
//
// Sections: fields; the id; layout; rotation and hover; start and the GUI
// message; edit-mode events; edit-mode drawing.
public class InterfaceElement : MonoBehaviour
{
    // ---- Fields --------------------------------------------------------------------------------
    // Saved with the scene.
    public string id = GameConstants.Elements.Default;
    public GUIContent content = new GUIContent();
    public ElementLayout layout = new ElementLayout();
    public ElementAnchor anchor = new ElementAnchor();
    public LayoutGrid grid = new LayoutGrid();
    public Rect rect = new Rect(100f, 100f, 100f, 100f);
    public int styleKind;
    public int depth;
    // Not selectable, movable or resizable in edit mode.
    public bool locked;
    // No edit-mode drawing or handling at all.
    public bool hidden;
    // The manager destroys this element's object when its id is already taken.
    public bool destroyDuplicate;

    // Run-time state of edit mode.
    internal Vector2 grabOffset;
    internal Vector2 dragStartDirection;
    internal Vector2 dragStartNormal;
    internal float dragStartRotation;
    internal Rect dragStartRect;
    internal bool secondaryDrag;
    internal bool altHeld;
    internal bool picked;

    // The screen size at the last layout; also saved with the scene, so that
    // the manager's first relayout, which runs before any element's start,
    // re-places the element from the size the scene was laid out for.
    public int lastScreenWidth = -1;
    public int lastScreenHeight = -1;

    // The hover effect's state.
    internal bool hovered;
    internal float hoverScale = 1f;

    // The rectangle in GUI pixels.
    public Rect Rect
    {
        get { return rect; }
    }

    public bool Picked
    {
        get { return picked; }
    }

    // Edit mode only: the manager's selected element is this one.
    public bool IsSelected
    {
        get { return InterfaceManager.SelectedElement == this; }
    }

    // ---- The id ---------------------------------------------------------------------------------
    public string Id
    {
        get { return id; }
        set
        {
            if (value == id)
                return;
            id = value;
            gameObject.name = ObjectName(value);
        }
    }

    // The name an element's object carries for the id.
    public static string ObjectName(string elementId)
    {
        if (elementId == GameConstants.Elements.Default)
            return GameConstants.Objects.DefaultElement;
        return GameConstants.Objects.ElementPrefix + elementId + GameConstants.Objects.ElementSuffix;
    }

    // ---- Layout ---------------------------------------------------------------------------------
    // Position and size to whole pixels (ties to even), the size at least 1;
    // a change re-places the child elements, and theirs in turn.
    public void SetRect(float x, float y, float width, float height)
    {
        Rect next = new Rect(Mathf.Round(x), Mathf.Round(y), Mathf.Round(Mathf.Max(width, 1f)),
                             Mathf.Round(Mathf.Max(height, 1f)));
        if (SameRect(next, rect))
            return;
        Rect old = rect;
        rect = next;
        Transform own = transform;
        int children = own.childCount;
        for (int i = 0; i < children; ++i)
        {
            InterfaceElement child = own.GetChild(i).GetComponent<InterfaceElement>();
            if (child != null)
                child.ApplyLayout(old, next);
        }
        // Marks the object changed for the editor.
        own.position = own.position;
    }

    static bool SameRect(Rect a, Rect b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    public void SetRect(Rect r)
    {
        SetRect(r.x, r.y, r.width, r.height);
    }

    // After a change of screen size: from the screen of the last layout to
    // the current one. A last size that is not positive (never recorded)
    // counts as the current one, so the element stays where it is instead of
    // being placed against an empty screen.
    public void Relayout()
    {
        int width = GameScreen.width();
        int height = GameScreen.height();
        Rect oldParent = new Rect(0f, 0f, lastScreenWidth > 0 ? lastScreenWidth : width,
                                  lastScreenHeight > 0 ? lastScreenHeight : height);
        ApplyLayout(oldParent, new Rect(0f, 0f, width, height));
    }

    public void ApplyLayout(Rect oldParent, Rect newParent)
    {
        SetRect(layout.Relayout(rect, oldParent, newParent));
        lastScreenWidth = GameScreen.width();
        lastScreenHeight = GameScreen.height();
    }

    // ---- Rotation and hover -----------------------------------------------------------------------
    public Vector2 AnchorPoint
    {
        get { return ElementLayout.Denormalize(anchor.point, rect); }
    }

    public Vector2 PivotPoint
    {
        get { return ElementLayout.Denormalize(layout.pivot.point, rect); }
    }

    public void ApplyRotation()
    {
        if (anchor.rotation != 0f)
            GUIUtility.RotateAroundPivot(anchor.rotation, AnchorPoint);
    }

    public void ApplyHoverScale()
    {
        if (hoverScale != 1f)
            GUIUtility.ScaleAroundPivot(new Vector2(hoverScale, hoverScale), AnchorPoint);
    }

    // In a screen's GUI pass, before the element is drawn: turned, grown, and its hover state kept.
    public void UpdateHover(float scale, float duration)
    {
        ApplyRotation();
        ApplyHoverScale();
        UpdateHoverState(scale, duration);
    }

    public void UpdateHoverState(float scale, float duration)
    {
        bool inside = rect.Contains(Event.current.mousePosition);
        bool state = inside ? (InterfaceManager.hoverOverrideActive ? InterfaceManager.hoverOverrideValue : true)
                            : InterfaceManager.hoverOverrideValue;
        SetHovered(state, scale, duration);
    }

    // A change of state starts the growth towards the scale (back to 1 when
    // left); the growth's first step runs in this call.
    void SetHovered(bool state, float scale, float duration)
    {
        if (state == hovered)
            return;
        hovered = state;
        StopAllCoroutines();
        StartCoroutine(HoverScaleRoutine(state ? scale : 1f, duration));
    }

    IEnumerator HoverScaleRoutine(float target, float duration)
    {
        Timer timer = new Timer(duration, true);
        float start = hoverScale;
        do
        {
            hoverScale = Mathf.Lerp(start, target, timer.Progress);
            yield return null;
        } while (timer);
        hoverScale = target;
    }

    // ---- Start and the GUI message ------------------------------------------------------------------
    void Start()
    {
        if (lastScreenWidth < 0)
            lastScreenWidth = GameScreen.width();
        if (lastScreenHeight < 0)
            lastScreenHeight = GameScreen.height();
        // While playing the element only answers calls; its messages stop.
        if (GameApplication.isPlaying())
            enabled = false;
    }

    void OnGUI()
    {
        if (!GameApplication.isPlaying())
            EditModeGUI();
    }

    void EditModeGUI()
    {
        if (InterfaceManager.EditOverlayHidden || hidden)
            return;
        if (!locked)
            HandleEditEvent();
        DrawContent();
        DrawEditOverlay();
        if (!locked)
            transform.position = transform.position;
    }

    // ---- Edit-mode events ------------------------------------------------------------------------------
    void HandleEditEvent()
    {
        Event current = Event.current;
        Vector2 pointer = current.mousePosition;
        altHeld = current.alt;
        if (!altHeld && current.type == EventType.MouseDown && current.button == 1)
            secondaryDrag = true;
        if (IsSelected && secondaryDrag && layout.pivot.mode != 0)
            DragPivot(pointer);
        else if (IsSelected && altHeld)
            DragAnchorOrRotation(current, pointer);
        else
        {
            if (current.type == EventType.MouseDown)
                PickAt(pointer);
            if (IsSelected && current.type == EventType.MouseDrag)
                DragRect(pointer);
        }
        if (current.type == EventType.MouseUp)
            secondaryDrag = false;
    }

    void PickAt(Vector2 pointer)
    {
        picked = rect.Contains(pointer);
        if (picked)
        {
            grabOffset = pointer - new Vector2(rect.x, rect.y);
            dragStartRect = rect;
        }
        InterfaceManager.RefreshSelection();
    }

    // The handles are the selected outline's border widths; an edge never
    // comes closer to the opposite one than the two handles together.
    void DragRect(Vector2 pointer)
    {
        RectOffset handles = InterfaceManager.SelectedOutlineStyle.border;
        SetRect(DraggedRect(rect, dragStartRect, grabOffset, pointer, handles.left, handles.right, handles.top,
                            handles.bottom));
    }

    // g: the grab offset, s: the rectangle at the press, m: the pointer, r:
    // the current rectangle. A grabbed edge moves by as much as the pointer
    // has since the press (at s.x + g.x), so it stays under the pointer
    // wherever the element lies, not only at the screen's origin.
    public static Rect DraggedRect(Rect r, Rect s, Vector2 g, Vector2 m, float left, float right, float top,
                                   float bottom)
    {
        Vector2 moved = m - (new Vector2(s.x, s.y) + g);
        Rect result = r;
        bool horizontalEdge = true;
        if (g.x <= left)
            result.xMin = Mathf.Min(r.xMax - left - right, s.x + moved.x);
        else if (g.x >= s.width - right)
            result.xMax = Mathf.Max(r.x + left + right, s.xMax + moved.x);
        else
            horizontalEdge = false;
        bool verticalEdge = true;
        if (g.y <= top)
            result.yMin = Mathf.Min(r.yMax - top - bottom, s.y + moved.y);
        else if (g.y >= s.height - bottom)
            result.yMax = Mathf.Max(r.y + top + bottom, s.yMax + moved.y);
        else
            verticalEdge = false;
        if (!horizontalEdge && !verticalEdge)
        {
            result.x = m.x - g.x;
            result.y = m.y - g.y;
        }
        return result;
    }

    void DragPivot(Vector2 pointer)
    {
        layout.pivot.point = SnapPoint(ElementLayout.Normalize(pointer, rect), layout.pivot.mode);
    }

    // Mode 1 clamps to 0..1 and snaps to 0, 0.5 or 1; mode 2 leaves the point; any other gives (0, 0).
    public static Vector2 SnapPoint(Vector2 p, int mode)
    {
        if (mode == 1)
            return new Vector2(SnapHalf(Mathf.Clamp01(p.x)), SnapHalf(Mathf.Clamp01(p.y)));
        if (mode == 2)
            return p;
        return Vector2.zero;
    }

    public static float SnapHalf(float value)
    {
        if (value <= 0.25f)
            return 0f;
        return value < 0.75f ? 0.5f : 1f;
    }

    // With Alt: the right button snaps the anchor point; another button
    // turns the element about it, by the angle the pointer has swept since
    // the press, measured in the element's normalised coordinates.
    void DragAnchorOrRotation(Event current, Vector2 pointer)
    {
        if (current.type != EventType.MouseDown && current.type != EventType.MouseDrag)
            return;
        Vector2 n = ElementLayout.Normalize(pointer, rect);
        if (current.button == 1)
        {
            anchor.point = SnapPoint(n, anchor.mode);
            return;
        }
        Vector2 direction = UnitOrZero(n - anchor.point);
        if (current.type == EventType.MouseDown)
        {
            dragStartDirection = direction;
            dragStartNormal = UnitOrZero(new Vector2(direction.y, -direction.x));
            dragStartRotation = anchor.rotation;
            return;
        }
        anchor.rotation = RotationAfterDrag(dragStartRotation, dragStartDirection, dragStartNormal, direction);
    }

    // The start rotation turned by the angle (0 to 180 degrees) between the
    // directions, against the start normal's side.
    public static float RotationAfterDrag(float startRotation, Vector2 startDirection, Vector2 startNormal,
                                          Vector2 direction)
    {
        float sign = Vector2.Dot(startNormal, direction) > 0f ? -1f : 1f;
        return startRotation + sign * AngleBetween(direction, startDirection);
    }

    static Vector2 UnitOrZero(Vector2 v)
    {
        float length = v.magnitude;
        return length > 1e-5f ? v / length : Vector2.zero;
    }

    const float DegreesPerRadian = (float)(180.0 / System.Math.PI);

    static float AngleBetween(Vector2 a, Vector2 b)
    {
        float cosine = Mathf.Clamp(Vector2.Dot(UnitOrZero(a), UnitOrZero(b)), -1f, 1f);
        return Mathf.Acos(cosine) * DegreesPerRadian;
    }

    // ---- Edit-mode drawing ------------------------------------------------------------------------------
    void DrawContent()
    {
        GUI.depth = depth;
        ApplyRotation();
        if (styleKind != 0)
            GUI.Label(rect, content, InterfaceManager.GetEditorElementStyle(this));
        else if (content.image != null)
            GUI.DrawTexture(rect, content.image);
        if (anchor.rotation != 0f)
            GUI.matrix = Matrix4x4.identity;
    }

    void DrawEditOverlay()
    {
        bool selected = IsSelected;
        if (!selected || locked)
        {
            if (locked)
                GUI.color = selected ? new Color(1f, 0f, 0f, 0.4f) : new Color(1f, 1f, 1f, 0.2f);
            GUI.Box(rect, GUIContent.none, InterfaceManager.OutlineStyle);
        }
        else
        {
            GUI.Box(rect, GUIContent.none, InterfaceManager.SelectedOutlineStyle);
            if (anchor.mode != 0)
                DrawHandle(InterfaceManager.AnchorHandleTexture, InterfaceManager.AnchorHandleColor, AnchorPoint);
            if (layout.pivot.mode != 0)
                DrawHandle(InterfaceManager.PivotHandleTexture, InterfaceManager.PivotHandleColor, PivotPoint);
        }
        DrawGridOverlay();
    }

    // At the texture's own size, its top-left corner half of it (whole pixels) before the point.
    static void DrawHandle(Texture2D texture, Color tint, Vector2 point)
    {
        GUI.color = tint;
        int width = texture.width;
        int height = texture.height;
        GUI.DrawTexture(new Rect(point.x - width / 2, point.y - height / 2, width, height), texture);
    }

    void DrawGridOverlay()
    {
        if (grid.columns < 1 && grid.rows < 1)
            return;
        GUI.color = new Color(1f, 1f, 1f, 0.3f);
        grid.Validate();
        GUIStyle line = InterfaceManager.GridLineStyle;
        Texture2D lineTexture = line.normal.background;
        int thickness = lineTexture.width;
        foreach (float position in grid.columnLines)
        {
            Vector2 top = ElementLayout.Denormalize(new Vector2(position, 0f), rect);
            Vector2 bottom = ElementLayout.Denormalize(new Vector2(position, 1f), rect);
            GUI.Box(new Rect(top.x - thickness / 2, top.y, thickness, bottom.y - top.y), GUIContent.none, line);
        }
        thickness = lineTexture.height;
        foreach (float position in grid.rowLines)
        {
            Vector2 left = ElementLayout.Denormalize(new Vector2(0f, position), rect);
            Vector2 right = ElementLayout.Denormalize(new Vector2(1f, position), rect);
            GUI.Box(new Rect(left.x, left.y - thickness / 2, right.x - left.x, thickness), GUIContent.none, line);
        }
    }
}
