using System.Collections.Generic;
using OvanaEngine;

// Loads the playable level and reports its market and overlay: once the
// props have started, each house's drawn wall and roof materials and
// decoration, each villager's name, model and body material, and the
// emblem's layout rectangle; then, every 10th frame of the player's count
// (as its captures are numbered), each house wall and villager body whose
// middle the main camera sees, with its screen point (origin top left, as
// the captures' rows run) and its material. Each sound of the creaking
// barn's loop is logged with its time and whether the camera shakes then.
// The level's intro covers the screen at its start and the game-play camera
// follows the giant away from the market: the giant is held where it
// appears, so that the camera still looks over the market once the intro
// (skipped by the test) has uncovered the level.
public class MarketLevelProbe : MonoBehaviour
{
    SpeedBlender heldGiant;
    bool uncovered;

    readonly List<Renderer> walls = new List<Renderer>();
    readonly List<Renderer> bodies = new List<Renderer>();
    int loadedFrame = -1;
    AudioPlayer barn;
    ShakeEffect shake;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        // The level's villagers and shells from a generator of fixed seed: the
        // same draws every run.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        loadedFrame = Time.frameCount;
        barn = GameObject.Find("Creaking Barn").GetComponent<AudioPlayer>();
        shake = GameObject.FindWithTag(GameConstants.Tags.Camera).GetComponent<ShakeEffect>();
    }

    static string Decoration(Transform house)
    {
        List<string> on = new List<string>();
        foreach (string part in new[] { "Sign", "Flag", "Chimney" })
            if (house.Find(house.name + " " + part).gameObject.activeSelf)
                on.Add(part);
        return string.Join(" ", on.ToArray());
    }

    static string BodyMaterial(Transform model)
    {
        foreach (Transform part in model)
            if (part.renderer != null && part.renderer.sharedMaterial.name.StartsWith("GameBody") &&
                part.renderer.sharedMaterial.name != "GameBodyHead")
                return part.renderer.sharedMaterial.name;
        return "none";
    }

    void Report()
    {
        foreach (string name in new[] { "House 1", "House 2", "House 3" })
        {
            Transform house = GameObject.Find(name).transform;
            Renderer wall = house.Find(name + " Walls").renderer;
            Renderer roof = house.Find(name + " Roof").renderer;
            walls.Add(wall);
            Probe.Log("house " + name, wall.sharedMaterial.name + " " + roof.sharedMaterial.name + " " +
                                       Decoration(house));
        }
        foreach (Object found in Object.FindObjectsOfType(typeof(CharacterModelPicker)))
        {
            CharacterModelPicker picker = (CharacterModelPicker)found;
            Transform model = picker.transform.GetChild(0);
            foreach (Transform part in model)
                if (part.renderer != null && part.renderer.sharedMaterial.name == BodyMaterial(model))
                    bodies.Add(part.renderer);
            Probe.Log("villager", picker.name + " " + model.name + " " + BodyMaterial(model));
        }
        Rect r = InterfaceManager.get_LayoutRect(GameConstants.Elements.Emblem);
        Probe.Log("emblem rectangle", r.x + " " + r.y + " " + r.width + " " + r.height + " on " + Screen.width + "x" +
                                      Screen.height);
        Probe.Log("stall clones", GameObject.Find("Fruit Stall(Clone)") != null && GameObject.Find("Cloth Stall(Clone)") != null &&
                                  GameObject.Find("Crate Stack(Clone)") != null);
    }

    // A house's walls are seen beside its door (which faces -z), below its
    // sign; a villager's body at its middle.
    static readonly Vector3 BesideTheDoor = new Vector3(-0.3f, -0.1f, -0.52f);

    void OnScreen(string kind, Renderer part)
    {
        Camera view = Camera.main;
        Vector3 seen = kind == "wall" ? part.transform.TransformPoint(BesideTheDoor) : part.transform.position;
        Vector3 point = view.WorldToScreenPoint(seen);
        if (point.z <= 0f || point.x < 2f || point.y < 2f || point.x > Screen.width - 3 || point.y > Screen.height - 3)
            return;
        Debug.Log("probe market on screen in frame " + Time.frameCount + "=" + kind + " " + part.name.Replace(' ', '_') +
                  " " + Mathf.RoundToInt(point.x) + " " + Mathf.RoundToInt(Screen.height - 1 - point.y) + " " +
                  part.sharedMaterial.name);
    }

    void HoldGiant()
    {
        if (heldGiant != null)
            return;
        GameObject giant = GameObject.FindWithTag(GameConstants.Tags.Player);
        if (giant == null)
            return;
        heldGiant = giant.GetComponent<SpeedBlender>();
        heldGiant.enabled = false;
        heldGiant.Speed = 0f;
        Probe.Log("giant held in frame", Time.frameCount);
    }

    void LateUpdate()
    {
        if (loadedFrame < 0)
            return;
        HoldGiant();
        if (!uncovered && LevelUncovered.Now())
        {
            uncovered = true;
            Probe.Log("level uncovered in frame", Time.frameCount);
        }
        // The player's current asset is taken away once read, so each sound shows once.
        if (barn.currentAsset != null)
        {
            Probe.Log("barn sound at (s)", Rounding.Of(Mathf.Round(Time.realtimeSinceStartup * 100f) / 100f) + " " +
                                           barn.currentAsset.name + ", camera shaken " + (shake.Displacement != 0f));
            barn.currentAsset = null;
        }
        if (Time.frameCount == loadedFrame + 2)
            Report();
        if (walls.Count == 0 || Time.frameCount % 10 != 0)
            return;
        foreach (Renderer wall in walls)
            OnScreen("wall", wall);
        foreach (Renderer body in bodies)
            OnScreen("body", body);
    }
}
