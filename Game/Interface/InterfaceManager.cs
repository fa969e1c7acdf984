using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The registry of the scene's interface elements, by id. When it wakes the
// manager collects the elements by their tag; screens and the HUD then call
// its static operations with an element's id to read its rectangle, the
// rectangles of its grid's cells, rows and columns, to move it, to get the
// style its kind selects and to draw its content or outlined text in it. It
// re-lays out the elements whenever the screen size changes. In edit mode
// (the application not playing) the elements' editing overlay reads its
// outline styles, handle textures and colours and the selected element
// through static properties that find the manager by its tag.
//
// Sections: fields; waking and the size check; the registry; rectangles;
// content and styles; drawing; relayout; edit mode.
public class InterfaceManager : MonoBehaviour
{
    // ---- Fields --------------------------------------------------------------------------------
    // Saved with the scene.
    // Its border widths are also the widths of the element's drag handles.
    public GUIStyle selectedOutlineStyle;
    public GUIStyle outlineStyle;
    public GUIStyle gridLineStyle;
    public Texture2D pivotHandleTexture;
    public Texture2D anchorHandleTexture;
    // The skin whose styles the style kinds select; unset, the current GUI skin.
    public GUISkin skin;
    // Told the layout-changed message after each relayout.
    public List<Component> listeners = new List<Component>();
    [NonSerialized] public InterfaceElement selectedElement;
    Dictionary<string, InterfaceElement> elements;
    readonly ElementDepthComparer depthComparer = new ElementDepthComparer();
    public Color pivotHandleColor = Color.white;
    public Color anchorHandleColor = Color.white;
    public bool hideEditOverlay;
    public int lastScreenWidth;
    public int lastScreenHeight;

    // The manager of the running game, through which every playing-time operation goes.
    static InterfaceManager instance;

    // While the first is set, an element's hover state is the second instead
    // of the pointer test. Nothing sets them: both stay false.
    internal static bool hoverOverrideActive;
    internal static bool hoverOverrideValue;

    // ---- Waking and the size check --------------------------------------------------------------------
    void Awake()
    {
        lastScreenWidth = GameScreen.width();
        lastScreenHeight = GameScreen.height();
        bool playing = GameApplication.isPlaying();
        if (playing && instance != null)
        {
            // A second manager: the first keeps its registry.
            Destroy(gameObject);
            return;
        }
        instance = this;
        elements = new Dictionary<string, InterfaceElement>();
        if (playing)
            RegisterTaggedElements();
        StartRelayout();
    }

    // A duplicate id without destroyDuplicate raises, which ends the wake-up
    // before its relayout; the first element keeps the id.
    void RegisterTaggedElements()
    {
        List<InterfaceElement> found = new List<InterfaceElement>();
        foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(GameConstants.Tags.InterfaceElement))
        {
            InterfaceElement element = tagged.GetComponent<InterfaceElement>();
            if (element == null)
                GameLog.error(tagged.name + GameConstants.Logs.NotAnElement);
            else
                found.Add(element);
        }
        foreach (InterfaceElement element in found)
        {
            if (!elements.ContainsKey(element.id))
                elements.Add(element.id, element);
            else if (element.destroyDuplicate)
                Destroy(element.gameObject);
            else
                throw new InterfaceException(GameConstants.Logs.DuplicateElement + element.id +
                                             GameConstants.Logs.DuplicateElementEnd);
        }
    }

    void Update()
    {
        if (GameScreen.width() != lastScreenWidth || GameScreen.height() != lastScreenHeight)
            StartRelayout();
    }

    // ---- The registry ---------------------------------------------------------------------------------
    public InterfaceElement GetEntry(string id)
    {
        InterfaceElement element;
        if (!elements.TryGetValue(id, out element))
            throw new InterfaceException(GameConstants.Logs.UnknownElement + id + GameConstants.Logs.UnknownElementEnd);
        return element;
    }

    public static InterfaceElement GetElement(string id)
    {
        return instance.GetEntry(id);
    }

    public static bool Contains(string id)
    {
        return instance.elements.ContainsKey(id);
    }

    // An element made after the wake-up; an id already taken leaves the registry as it is.
    public void Register(InterfaceElement element)
    {
        if (elements.ContainsKey(element.id))
            return;
        elements.Add(element.id, element);
        StartRelayout();
    }

    public static void AddListener(Component listener)
    {
        instance.listeners.Add(listener);
    }

    public static void RemoveListener(Component listener)
    {
        instance.listeners.Remove(listener);
    }

    // The smallest depth of the scene's elements, at most 1000.
    public static int GetLowestDepth()
    {
        int lowest = 1000;
        foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(GameConstants.Tags.InterfaceElement))
        {
            InterfaceElement element = tagged.GetComponent<InterfaceElement>();
            if (element != null)
                lowest = Mathf.Min(lowest, element.depth);
        }
        return lowest;
    }

    // ---- Rectangles -------------------------------------------------------------------------------------
    public static Rect ScreenRect
    {
        get { return new Rect(0f, 0f, GameScreen.width(), GameScreen.height()); }
    }

    // The element's rectangle. A C# property takes no argument, so the
    // lookup keeps the getter's name as a method.
    public static Rect get_LayoutRect(string id)
    {
        return GetElement(id).rect;
    }

    public static Rect GetOffsetRect(string id, float dx, float dy)
    {
        Rect r = GetElement(id).rect;
        return new Rect(r.x + dx, r.y + dy, r.width, r.height);
    }

    public static Rect GetCellRect(string id, int column, int row)
    {
        InterfaceElement element = GetElement(id);
        return element.grid.GetCellRect(element.rect, column, row);
    }

    public static Rect GetCellRect(string id, int column, int row, float dx, float dy)
    {
        Rect cell = GetCellRect(id, column, row);
        return new Rect(cell.x + dx, cell.y + dy, cell.width, cell.height);
    }

    public static Rect GetRowRect(string id, int row)
    {
        InterfaceElement element = GetElement(id);
        return element.grid.GetRowRect(element.rect, row);
    }

    public static Rect GetColumnRect(string id, int column)
    {
        InterfaceElement element = GetElement(id);
        return element.grid.GetColumnRect(element.rect, column);
    }

    // The block of cells between two corners, the spacing inside it
    // included. Rows come before columns here, unlike GetCellRect.
    public static Rect GetCellSpanRect(string id, int rowA, int rowB, int columnA, int columnB)
    {
        InterfaceElement element = GetElement(id);
        if (rowA > rowB)
        {
            int swap = rowA;
            rowA = rowB;
            rowB = swap;
        }
        if (columnA > columnB)
        {
            int swap = columnA;
            columnA = columnB;
            columnB = swap;
        }
        Rect first = element.grid.GetCellRect(element.rect, columnA, rowA);
        Rect last = element.grid.GetCellRect(element.rect, columnB, rowB);
        return new Rect(first.x, first.y, (last.x + last.width) - first.x, (last.y + last.height) - first.y);
    }

    public static int GetColumnCount(string id)
    {
        return GetElement(id).grid.columns;
    }

    public static int GetRowCount(string id)
    {
        return GetElement(id).grid.rows;
    }

    // To whole pixels, the size at least 1.
    public static void SetRect(string id, Rect r)
    {
        GetElement(id).SetRect(r);
    }

    public static Rect GetScaledRect(string id, float sx, float sy)
    {
        InterfaceElement element = GetElement(id);
        return element.layout.ScaleAboutPivot(element.rect, sx, sy);
    }

    // Grown about the pivot just enough for the content and the style's
    // border; never smaller than the element.
    public static Rect GetFittedRect(string id, GUIStyle style, GUIContent content)
    {
        InterfaceElement element = GetElement(id);
        Vector2 size = style.CalcSize(content);
        RectOffset border = style.border;
        size.x += border.left + border.right;
        size.y += border.top + border.bottom;
        Rect r = element.rect;
        return element.layout.ScaleAboutPivot(r, Mathf.Max(1f, size.x / r.width), Mathf.Max(1f, size.y / r.height));
    }

    // ---- Content and styles ------------------------------------------------------------------------------
    public static GUIContent GetContent(string id)
    {
        return GetElement(id).content;
    }

    // Kind 0 the shared empty style; 1 to 6 the skin's button, toggle, text
    // field, text area, box and label; 7 the skin's style named as the
    // element's id (the skin warns of a missing one and gives its error
    // style); any other kind none. The skin is this manager's, else the
    // current GUI skin (readable only in a GUI pass).
    public GUIStyle GetElementStyle(InterfaceElement element)
    {
        switch (element.styleKind)
        {
        case 0:
            return GUIStyle.none;
        case 1:
            return Skin.button;
        case 2:
            return Skin.toggle;
        case 3:
            return Skin.textField;
        case 4:
            return Skin.textArea;
        case 5:
            return Skin.box;
        case 6:
            return Skin.label;
        case 7:
            return Skin.GetStyle(element.id);
        default:
            return null;
        }
    }

    GUISkin Skin
    {
        get { return skin != null ? skin : GUI.skin; }
    }

    public static GUIStyle GetStyle(string id)
    {
        return instance.GetElementStyle(GetElement(id));
    }

    public static GUIStyle GetCellStyle(string id, int column, int row)
    {
        return GetElement(id).grid.GetStyle(column, row);
    }

    public static void ApplyElementRotation(string id)
    {
        GetElement(id).ApplyRotation();
    }

    public static void UpdateElementHover(string id, float scale, float duration)
    {
        GetElement(id).UpdateHover(scale, duration);
    }

    // ---- Drawing (in the GUI pass) ----------------------------------------------------------------------
    // The content as a box in the element's style, else in the skin's box style; turned as the element.
    public static void DrawElementBox(string id)
    {
        InterfaceElement element = GetElement(id);
        GUIStyle style = instance.GetElementStyle(element);
        Matrix4x4 saved = GUI.matrix;
        element.ApplyRotation();
        if (style != null)
            GUI.Box(element.rect, element.content, style);
        else
            GUI.Box(element.rect, element.content);
        GUI.matrix = saved;
    }

    // The content's image stretched over the rectangle; nothing without one.
    public static void DrawImage(string id)
    {
        InterfaceElement element = GetElement(id);
        Matrix4x4 saved = GUI.matrix;
        element.ApplyRotation();
        if (element.content.image != null)
            GUI.DrawTexture(element.rect, element.content.image);
        GUI.matrix = saved;
    }

    // The style's background once, the text in the outline colour at each
    // offset, then the text itself on top. The style is changed only during
    // the call.
    public static void DrawOutlinedLabel(Rect r, string text, GUIStyle style, Color outline, IList<Vector2> offsets)
    {
        GUIStyleState normal = style.normal;
        Color textColor = normal.textColor;
        Texture2D background = normal.background;
        GUI.Label(r, string.Empty, style);
        normal.background = null;
        normal.textColor = outline;
        for (int i = 0; i < offsets.Count; ++i)
        {
            Vector2 offset = offsets[i];
            style.contentOffset = style.contentOffset + offset;
            GUI.Label(r, text, style);
            style.contentOffset = style.contentOffset - offset;
        }
        normal.textColor = textColor;
        GUI.Label(r, text, style);
        normal.background = background;
    }

    public static void DrawOutlinedLabel(Rect r, string text, GUIStyle style, Color outline, Vector2 offset)
    {
        DrawOutlinedLabel(r, text, style, outline, new Vector2[] { offset });
    }

    // A black shadow one pixel right and one down.
    public static void DrawShadowedLabel(Rect r, string text, GUIStyle style)
    {
        DrawOutlinedLabel(r, text, style, new Color(0f, 0f, 0f, 1f), new Vector2(1f, 1f));
    }

    public static void DrawElementLabel(string id, string text, GUIStyle style, Color outline, Vector2 offset)
    {
        InterfaceElement element = GetElement(id);
        Matrix4x4 saved = GUI.matrix;
        element.ApplyRotation();
        DrawOutlinedLabel(element.rect, text, style, outline, offset);
        GUI.matrix = saved;
    }

    public static void DrawElementText(string id, string text, Color outline, Vector2 offset)
    {
        DrawElementLabel(id, text, instance.GetElementStyle(GetElement(id)), outline, offset);
    }

    // ---- Relayout -------------------------------------------------------------------------------------------
    // Its first step runs in this call: on every platform but codes 2 and 5
    // the whole relayout does.
    public void StartRelayout()
    {
        StartCoroutine(RelayoutRoutine());
    }

    public IEnumerator RelayoutRoutine()
    {
        int platform = GameApplication.platform();
        if (platform == 2 || platform == 5)
            yield return null;
        RelayoutRoots();
        // A listener without a receiver gets the engine's error; the others are still told.
        for (int i = 0; i < listeners.Count; ++i)
            if (listeners[i] != null)
                listeners[i].SendMessage(GameConstants.Messages.LayoutChanged);
        lastScreenWidth = GameScreen.width();
        lastScreenHeight = GameScreen.height();
    }

    // Root elements only: a nested element's parent re-places it.
    static void RelayoutRoots()
    {
        string elementTag = GameConstants.Tags.InterfaceElement;
        foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(elementTag))
        {
            InterfaceElement element = tagged.GetComponent<InterfaceElement>();
            if (element == null)
                continue;
            Transform parent = element.transform.parent;
            if (parent == null || !parent.gameObject.CompareTag(elementTag))
                element.Relayout();
        }
    }

    // ---- Edit mode --------------------------------------------------------------------------------------------
    // The scene's tagged manager; edit mode only.
    public static InterfaceManager EditorInstance
    {
        get
        {
            if (GameApplication.isPlaying())
                throw new InterfaceException(GameConstants.Logs.EditorInstanceWhilePlaying);
            GameObject holder = GameObject.FindWithTag(GameConstants.Tags.InterfaceManager);
            InterfaceManager manager = holder != null ? holder.GetComponent<InterfaceManager>() : null;
            if (manager == null)
                throw new InterfaceException(GameConstants.Logs.NoEditorInstance);
            return manager;
        }
    }

    public static bool EditOverlayHidden
    {
        get { return EditorInstance.hideEditOverlay; }
        set { EditorInstance.hideEditOverlay = value; }
    }

    public static InterfaceElement SelectedElement
    {
        get { return EditorInstance.selectedElement; }
        set { EditorInstance.selectedElement = value; }
    }

    public static GUIStyle SelectedOutlineStyle
    {
        get { return EditorInstance.selectedOutlineStyle; }
    }

    public static GUIStyle OutlineStyle
    {
        get { return EditorInstance.outlineStyle; }
    }

    public static GUIStyle GridLineStyle
    {
        get { return EditorInstance.gridLineStyle; }
    }

    public static Texture2D PivotHandleTexture
    {
        get { return EditorInstance.pivotHandleTexture; }
    }

    public static Color PivotHandleColor
    {
        get { return EditorInstance.pivotHandleColor; }
    }

    public static Texture2D AnchorHandleTexture
    {
        get { return EditorInstance.anchorHandleTexture; }
    }

    public static Color AnchorHandleColor
    {
        get { return EditorInstance.anchorHandleColor; }
    }

    public static GUIStyle GetEditorElementStyle(InterfaceElement element)
    {
        return EditorInstance.GetElementStyle(element);
    }

    public static void RefreshSelection()
    {
        SelectTopElement();
    }

    // The picked, unlocked element of the lowest depth (the one drawn on top), or none.
    public static void SelectTopElement()
    {
        InterfaceManager manager = EditorInstance;
        List<InterfaceElement> candidates = new List<InterfaceElement>();
        foreach (GameObject tagged in GameObject.FindGameObjectsWithTag(GameConstants.Tags.InterfaceElement))
        {
            InterfaceElement element = tagged.GetComponent<InterfaceElement>();
            if (element != null && element.picked && !element.locked)
                candidates.Add(element);
        }
        candidates.Sort(manager.depthComparer);
        manager.selectedElement = candidates.Count > 0 ? candidates[0] : null;
    }
}
