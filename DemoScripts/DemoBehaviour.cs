using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;
using OvanaEngine.SocialPlatforms;

// The demo behaviour's mood, stored in one byte.
public enum DemoMood : byte
{
    Calm,
    Curious,
    Cheerful,
}

// Settings the demo behaviour keeps in a class of its own.
[Serializable]
public class DemoSettings
{
    public int level;
    public string title = "";
}

// The demo's script: logs each step of its life so a run of the player shows
// the order the engine calls a script in.
public class DemoBehaviour : MonoBehaviour
{
    const float WaitSeconds = 0.5f;

    int framesSeen;
    bool updateLogged;

    // Set by the data builder and stored with the scene.
    public int count;
    public float speed;
    public bool loud;
    public string greeting;
    public Vector3 offset;
    public Color tint;
    public DemoMood mood;
    public int[] steps;
    public List<string> tags;
    public DemoSettings settings;
    public Transform anchor;

    protected virtual string Label
    {
        get { return GetType().Name; }
    }

    void Awake()
    {
        Debug.Log(Label + ": Awake");
    }

    void OnEnable()
    {
        Debug.Log(Label + ": OnEnable");
    }

    IEnumerator Start()
    {
        Debug.Log(Label + ": Start");
        if (GetType() == typeof(DemoBehaviour))
        {
            ReportStoredFields();
            MeetTheTarget();
            ReportMainCamera();
            BuildMeshAndTexture();
            ReportCompressedMesh();
            ReportSkinnedBar();
            MeetTheSocialPlatform();
        }
        int before = framesSeen;
        yield return new WaitForSeconds(WaitSeconds);
        Debug.Log(Label + ": waited " + WaitSeconds + " seconds, " + (framesSeen - before) + " frames");
        if (GetType() == typeof(DemoBehaviour))
            ReportServices();
    }

    // The values the scene stored for the fields.
    void ReportStoredFields()
    {
        Debug.Log(Label + ": stored count " + count + ", speed " + speed.ToString("R", CultureInfo.InvariantCulture) +
                  ", loud " + loud + ", greeting " + greeting + ", offset " + Text(offset) + ", tint " + Text(tint) +
                  ", mood " + mood);
        Debug.Log(Label + ": stored steps " + (steps != null ? string.Join(" ", Array.ConvertAll(steps, s => s.ToString(CultureInfo.InvariantCulture))) : "null") +
                  ", tags " + (tags != null ? string.Join(" ", tags.ToArray()) : "null") +
                  ", settings " + (settings != null ? settings.level + " " + settings.title : "null") +
                  ", anchor " + (anchor != null ? anchor.gameObject.name : "null"));
    }

    static string Text(Color c)
    {
        return "(" + c.r.ToString("F2", CultureInfo.InvariantCulture) + ", " + c.g.ToString("F2", CultureInfo.InvariantCulture) +
               ", " + c.b.ToString("F2", CultureInfo.InvariantCulture) + ", " + c.a.ToString("F2", CultureInfo.InvariantCulture) + ")";
    }

    // The level's camera, found by its tag.
    void ReportMainCamera()
    {
        Camera main = Camera.main;
        Debug.Log(Label + ": main camera field of view " +
                  (main != null ? main.fieldOfView.ToString("R", CultureInfo.InvariantCulture) : "none"));
    }

    const string DemoBoard = "demo.distance";
    const long DemoScore = 4200;

    // Signs the local player in, reports a score and opens the leaderboard,
    // logging each answer (the default player has no game services).
    void MeetTheSocialPlatform()
    {
        Social.localUser.Authenticate(authenticated => {
            Debug.Log(Label + ": social authenticated " + authenticated + ", user " + Social.localUser.userName);
            Social.ReportScore(DemoScore, DemoBoard, reported => {
                Debug.Log(Label + ": social score " + DemoScore + " reported " + reported);
                Social.ShowLeaderboardUI();
            });
        });
    }

    const string ResourcePath = "Demo/Greeting";
    const string PreferenceKey = "demo@lastRun";

    // The clock after the wait, a text asset of the build's resources and a
    // preference key.
    void ReportServices()
    {
        Debug.Log(Label + ": frame " + Time.frameCount + ", time " + Time.time.ToString("R", CultureInfo.InvariantCulture));
        TextAsset greeting = Resources.Load(ResourcePath) as TextAsset;
        Debug.Log(Label + ": resource " + ResourcePath + " says " + (greeting != null ? greeting.text : "nothing"));
        Debug.Log(Label + ": preference " + PreferenceKey + " stored: " + PlayerPrefs.HasKey(PreferenceKey));
    }

    // Finds the second game object by name and by tag, asks it for its
    // script, sends it a message and destroys a clone of it after a delay.
    void MeetTheTarget()
    {
        GameObject made = new GameObject(DemoTarget.ObjectName, typeof(DemoTarget));
        made.tag = DemoTarget.Tag;
        GameObject byName = GameObject.Find(DemoTarget.ObjectName);
        Debug.Log(Label + ": found " + byName + " by name");
        GameObject byTag = GameObject.FindWithTag(DemoTarget.Tag);
        Debug.Log(Label + ": found " + byTag + " by tag " + DemoTarget.Tag + ", same object: " + (byTag == byName));
        DemoTarget target = byName.GetComponent<DemoTarget>();
        Debug.Log(Label + ": GetComponent gave " + target);
        byName.SendMessage("OnDemoMessage", Label);
        GameObject clone = (GameObject)Instantiate(byName);
        Debug.Log(Label + ": destroying " + clone + " in " + CloneLifetime + " seconds");
        Destroy(clone, CloneLifetime);
    }

    const float CloneLifetime = 0.25f;

    const string CompressedMeshPath = "Demo/CompressedSphere";

    // A quad built from script: its positions and triangles set, its normals
    // recalculated; and a small texture filled pixel by pixel.
    void BuildMeshAndTexture()
    {
        Mesh mesh = new Mesh();
        mesh.name = "Demo Script Quad";
        mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(2, 0, 0), new Vector3(0, 1, 0), new Vector3(2, 1, 0) };
        mesh.triangles = new int[] { 0, 2, 1, 2, 3, 1 };
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        Vector3[] normals = mesh.normals;
        Debug.Log(Label + ": script mesh " + mesh.vertexCount + " vertices, " + mesh.triangles.Length / 3 +
                  " triangles, normal " + Text(normals.Length > 0 ? normals[0] : Vector3.zero) + ", " + Text(mesh.bounds));
        DrawWithTint(mesh);

        Texture2D texture = new Texture2D(8, 8);
        for (int y = 0; y < texture.height; ++y)
            for (int x = 0; x < texture.width; ++x)
                texture.SetPixel(x, y, new Color(x / 7f, y / 7f, 0.5f, 1f));
        texture.Apply();
        Debug.Log(Label + ": script texture " + texture.width + "x" + texture.height + ", corner " +
                  Text(texture.GetPixelBilinear(0.875f, 0.875f)));
    }

    // A material made from shader text, tinted by its main colour.
    const string TintShader =
        "Shader \"Demo/Script Tint\" { Properties { _Color (\"Main Color\", Color) = (1,1,1,1) } " +
        "SubShader { Tags { \"ForceSupported\" = \"True\" } " +
        "Pass { Cull Off SetTexture [_Dummy] { constantColor [_Color] combine constant } } } }";

    // The quad's game object gets a filter and a renderer; the renderer
    // shares the tinted material, and asking for its own material copies it.
    void DrawWithTint(Mesh mesh)
    {
        GameObject quad = new GameObject(mesh.name, typeof(MeshRenderer));
        quad.AddComponent("MeshFilter");
        MeshRenderer renderer = quad.GetComponent<MeshRenderer>();
        Material tinted = new Material(TintShader);
        tinted.color = new Color(0.2f, 0.6f, 1f, 1f);
        renderer.material = tinted;
        Debug.Log(Label + ": script material " + tinted.name + " on " + tinted.shader.name + ", color " + Text(tinted.color) +
                  ", shared by the renderer: " + (renderer.sharedMaterial == tinted));
        Material own = renderer.material;
        Debug.Log(Label + ": renderer's own material " + own.name + ", color " + Text(own.color) +
                  ", now shared: " + (renderer.sharedMaterial == own));
    }

    // The level's mesh stored compressed, as the load decoded it.
    void ReportCompressedMesh()
    {
        Mesh mesh = Resources.Load(CompressedMeshPath) as Mesh;
        if (mesh == null)
        {
            Debug.Log(Label + ": compressed mesh " + CompressedMeshPath + " not loaded");
            return;
        }
        Debug.Log(Label + ": compressed mesh " + mesh.name + " " + mesh.vertexCount + " vertices, " + Text(mesh.bounds));
    }

    const string SkinnedBarName = "Skinned Bar";

    // The level's bar skinned on its bones, as its renderer reports it.
    void ReportSkinnedBar()
    {
        GameObject bar = GameObject.Find(SkinnedBarName);
        SkinnedMeshRenderer skinned = bar != null ? bar.GetComponent<SkinnedMeshRenderer>() : null;
        if (skinned == null)
        {
            Debug.Log(Label + ": no skinned renderer on " + SkinnedBarName);
            return;
        }
        Mesh mesh = skinned.sharedMesh;
        Debug.Log(Label + ": skinned " + SkinnedBarName + " " + skinned.bones.Length + " bones, mesh " +
                  (mesh != null ? mesh.name + " " + mesh.bindposes.Length + " bind poses" : "none") +
                  ", skinNormals " + skinned.skinNormals);
    }

    static string Text(Bounds b)
    {
        return "bounds " + Text(b.center) + " " + Text(b.extents);
    }

    const float TurnDegreesPerFrame = 3f;
    const float StepPerFrame = 0.1f;
    const int PoseFrame = 30;
    const string ChildName = "Demo Child";

    void Update()
    {
        framesSeen++;
        if (GetType() == typeof(DemoBehaviour))
            MoveAlong();
        if (updateLogged)
            return;
        updateLogged = true;
        Debug.Log(Label + ": first Update");
    }

    // Turns a little about its own up axis each frame and steps along its
    // own forward; at a fixed frame reports the pose and the children.
    void MoveAlong()
    {
        if (framesSeen == 1)
            new GameObject(ChildName).transform.parent = transform;
        transform.Rotate(0f, TurnDegreesPerFrame, 0f);
        transform.Translate(0f, 0f, StepPerFrame);
        if (framesSeen != PoseFrame)
            return;
        foreach (Transform child in transform)
            Debug.Log(Label + ": child " + child.name);
        Debug.Log(Label + ": pose at frame " + PoseFrame + ", forward " + Text(transform.forward) + ", position " +
                  Text(transform.position));
    }

    static string Text(Vector3 v)
    {
        return "(" + v.x.ToString("F2", CultureInfo.InvariantCulture) + ", " +
               v.y.ToString("F2", CultureInfo.InvariantCulture) + ", " +
               v.z.ToString("F2", CultureInfo.InvariantCulture) + ")";
    }

    // The GUI's first two calls: the layout pass, then the frame's repaint.
    int guiCallsLogged;

    void OnGUI()
    {
        if (guiCallsLogged >= 2)
            return;
        guiCallsLogged++;
        Debug.Log(Label + ": OnGUI " + Event.current.type);
    }

    void OnDestroy()
    {
        Debug.Log(Label + ": OnDestroy");
    }
}

// The same script, disabled in the scene file.
public class DisabledDemoBehaviour : DemoBehaviour
{
}

// The same script in the second level.
public class LevelDemoBehaviour : DemoBehaviour
{
}

// The second game object's script: answers the demo's message and reports
// its end.
public class DemoTarget : MonoBehaviour
{
    public const string ObjectName = "Demo Target";
    public const string Tag = "Player";

    void OnDemoMessage(string sender)
    {
        Debug.Log(name + ": message from " + sender);
    }

    void OnDestroy()
    {
        Debug.Log(name + ": OnDestroy");
    }
}
