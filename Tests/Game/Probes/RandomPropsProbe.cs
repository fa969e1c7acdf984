using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The randomised props in the player, each case made by the probe on
// copies of the builder's templates (AddComponent, its fields set before
// its start): one-element arrays, two-element arrays drawn over many
// copies, a destroyed variant, an empty variant or material array, the
// character model picker over many characters, its failures, and the spawn
// group with a null entry. The exceptions the engine logs while a case's
// behaviours start are counted by type under the case's name.
public class RandomPropsProbe : MonoBehaviour
{
    // Set by the builder.
    public GameObject propTemplate;
    public Material firstMaterial;
    public Material secondMaterial;
    public GameObject slenderModel;
    public GameObject sturdyModel;
    public GameObject unlinkedModel;
    public GameObject[] stalls;

    readonly SortedDictionary<string, int> errors = new SortedDictionary<string, int>();

    void Awake()
    {
        Application.RegisterLogCallback(OnLog);
    }

    void OnLog(string text, string stackTrace, LogType type)
    {
        if (type != LogType.Exception)
            return;
        int colon = text.IndexOf(':');
        string kind = colon > 0 ? text.Substring(0, colon) : text;
        int count;
        errors.TryGetValue(kind, out count);
        errors[kind] = count + 1;
    }

    // The exceptions since the last call, "none" for none.
    string TakeErrors()
    {
        List<string> kinds = new List<string>();
        foreach (KeyValuePair<string, int> entry in errors)
            kinds.Add(entry.Key + " x" + entry.Value);
        errors.Clear();
        return kinds.Count == 0 ? "none" : string.Join(", ", kinds.ToArray());
    }

    class Prop
    {
        public GameObject root;
        public Renderer wall, roof;
        public GameObject sign, flag;
        public Material wallBefore;
    }

    Prop MakeProp(int i)
    {
        Prop prop = new Prop();
        prop.root = (GameObject)Object.Instantiate(propTemplate, new Vector3(i * 3f, 0f, 20f), Quaternion.identity);
        Transform t = prop.root.transform;
        prop.wall = t.Find("Prop Wall").renderer;
        prop.roof = t.Find("Prop Roof").renderer;
        prop.sign = t.Find("Prop Sign").gameObject;
        prop.flag = t.Find("Prop Flag").gameObject;
        prop.wallBefore = prop.wall.sharedMaterial;
        return prop;
    }

    RandomAppearance Appearance(Prop prop, Material[] materials, GameObject[] variants)
    {
        RandomAppearance appearance = prop.root.AddComponent<RandomAppearance>();
        appearance.renderers = new Renderer[] { prop.wall, prop.roof };
        appearance.materials = materials;
        appearance.variants = variants;
        return appearance;
    }

    IEnumerator Start()
    {
        yield return null;
        TakeErrors();

        // ---- One-element arrays, 20 copies ----
        List<Prop> props = new List<Prop>();
        for (int i = 0; i < 20; ++i)
        {
            Prop prop = MakeProp(i);
            Appearance(prop, new[] { firstMaterial }, new[] { prop.sign });
            props.Add(prop);
        }
        List<Renderer> walls = new List<Renderer>();
        for (int i = 0; i < 20; ++i)
        {
            Prop prop = MakeProp(i);
            prop.wall.gameObject.AddComponent<RandomMaterial>().materials = new[] { secondMaterial };
            walls.Add(prop.wall);
        }
        yield return null;
        int right = 0;
        foreach (Prop prop in props)
            if (prop.wall.sharedMaterial == firstMaterial && prop.roof.sharedMaterial == firstMaterial &&
                prop.sign.activeSelf && !prop.flag.activeSelf)
                ++right;
        Probe.Log("one material, one variant: copies with both renderers in it and the variant on", right + " of 20");
        right = 0;
        foreach (Renderer wall in walls)
            if (wall.sharedMaterial == secondMaterial)
                ++right;
        Probe.Log("RandomMaterial of one: copies in it", right + " of 20");
        Probe.Log("errors of the one-element cases", TakeErrors());

        // ---- Two of each over 60 copies ----
        props.Clear();
        for (int i = 0; i < 60; ++i)
        {
            Prop prop = MakeProp(i);
            Appearance(prop, new[] { firstMaterial, secondMaterial }, new[] { prop.sign, prop.flag });
            props.Add(prop);
        }
        yield return null;
        int first = 0, second = 0, signs = 0, flags = 0, mixed = 0;
        foreach (Prop prop in props)
        {
            if (prop.wall.sharedMaterial != prop.roof.sharedMaterial)
                ++mixed;
            if (prop.wall.sharedMaterial == firstMaterial)
                ++first;
            else if (prop.wall.sharedMaterial == secondMaterial)
                ++second;
            if (prop.sign.activeSelf == prop.flag.activeSelf)
                ++mixed;
            signs += prop.sign.activeSelf ? 1 : 0;
            flags += prop.flag.activeSelf ? 1 : 0;
        }
        Probe.Log("two of each: copies whose renderers differ or whose variants are not one", mixed);
        Probe.Log("two of each: both materials and both variants drawn", first > 0 && second > 0 && signs > 0 && flags > 0);
        Probe.Log("two of each: every copy drawn", first + second + " " + (signs + flags));

        // ---- A destroyed variant ----
        Prop dead = MakeProp(0);
        Object.Destroy(dead.sign);
        yield return null;
        Appearance(dead, new[] { secondMaterial }, new[] { dead.sign });
        yield return null;
        Probe.Log("a destroyed variant: materials applied, the other decoration still off",
                  (dead.wall.sharedMaterial == secondMaterial && dead.roof.sharedMaterial == secondMaterial) + " " +
                  !dead.flag.activeSelf);
        Probe.Log("errors of the destroyed variant", TakeErrors());

        // ---- No variants: the draw fails after the materials ----
        Prop bare = MakeProp(1);
        Appearance(bare, new[] { secondMaterial }, new GameObject[0]);
        yield return null;
        Probe.Log("no variants: materials applied before the failure",
                  bare.wall.sharedMaterial == secondMaterial && bare.roof.sharedMaterial == secondMaterial);
        Probe.Log("errors of no variants", TakeErrors());

        // ---- No materials: nothing changes ----
        Prop plain = MakeProp(2);
        Appearance(plain, new Material[0], new[] { plain.sign });
        plain.wall.gameObject.AddComponent<RandomMaterial>().materials = new Material[0];
        yield return null;
        Probe.Log("no materials: renderers as they were, the variant off",
                  (plain.wall.sharedMaterial == plain.wallBefore) + " " + !plain.sign.activeSelf);
        Probe.Log("errors of no materials", TakeErrors());

        yield return StartCoroutine(Pickers());
        yield return StartCoroutine(SpawnGroups());
        Probe.Log("the scene goes on", true);
    }

    CharacterModelPicker Picker(string name, Vector3 position, float turn, Object firstModel, Object secondModel)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = Quaternion.Euler(0f, turn, 0f);
        CharacterModelPicker picker = holder.AddComponent<CharacterModelPicker>();
        picker.firstModel = firstModel;
        picker.secondModel = secondModel;
        return picker;
    }

    static bool SameTurn(Quaternion a, Quaternion b)
    {
        return Vector3.Angle(a * Vector3.forward, b * Vector3.forward) < 0.05f &&
               Vector3.Angle(a * Vector3.up, b * Vector3.up) < 0.05f;
    }

    // Which model a model child is, by its body's material.
    static string ModelOf(Transform model)
    {
        foreach (Transform part in model)
        {
            Renderer body = part.renderer;
            string material = body != null ? body.sharedMaterial.name : "";
            if (material == "GameBodySlender")
                return "slender";
            if (material == "GameBodySturdy")
                return "sturdy";
        }
        return "unknown";
    }

    IEnumerator Pickers()
    {
        CharacterModelPicker fresh = Picker("Fresh Picker", Vector3.zero, 0f, slenderModel, sturdyModel);
        Probe.Log("picker names as made", string.Join(" ", fresh.names));
        List<CharacterModelPicker> pickers = new List<CharacterModelPicker> { fresh };
        for (int i = 1; i < 40; ++i)
            pickers.Add(Picker("Picker " + i, new Vector3(i, 0.5f, -i), 9f * i, slenderModel, sturdyModel));
        yield return null;
        HashSet<string> sixteen = new HashSet<string>(fresh.names);
        int named = 0, matching = 0, linked = 0, placed = 0, slender = 0, sturdy = 0;
        foreach (CharacterModelPicker picker in pickers)
        {
            Transform owner = picker.transform;
            if (sixteen.Contains(picker.gameObject.name))
                ++named;
            if (owner.childCount != 1)
                continue;
            Transform model = owner.GetChild(0);
            string kind = ModelOf(model);
            slender += kind == "slender" ? 1 : 0;
            sturdy += kind == "sturdy" ? 1 : 0;
            if ((kind == "slender" && model.name == GameConstants.ModelNames.First) ||
                (kind == "sturdy" && model.name == GameConstants.ModelNames.Second))
                ++matching;
            if (model.GetComponent<ModelLink>().ownerTransform == owner)
                ++linked;
            if ((model.position - owner.position).magnitude < 1e-4f &&
                SameTurn(model.rotation, owner.rotation))
                ++placed;
        }
        Probe.Log("pickers named one of the sixteen", named + " of 40");
        Probe.Log("pickers whose one model child is named for its model", matching + " of 40");
        Probe.Log("models linked to their picker", linked + " of 40");
        Probe.Log("models at their picker's place and turn", placed + " of 40");
        Probe.Log("both models picked", slender > 0 && sturdy > 0 && slender + sturdy == 40);
        Probe.Log("errors of the pickers", TakeErrors());

        CharacterModelPicker unlinked = Picker("Unlinked Picker", Vector3.zero, 0f, unlinkedModel, unlinkedModel);
        yield return null;
        Probe.Log("a model without a link: made under the picker, the picker not renamed",
                  (unlinked.transform.childCount == 1) + " " + unlinked.gameObject.name);
        Probe.Log("errors of the model without a link", TakeErrors());
        Picker("Material Picker", Vector3.zero, 0f, firstMaterial, firstMaterial);
        yield return null;
        Probe.Log("errors of a model that is no game object", TakeErrors());
    }

    static int Clones(string name, Vector3 position, Quaternion rotation, out int placed)
    {
        int count = 0;
        placed = 0;
        foreach (Object found in Object.FindObjectsOfType(typeof(Transform)))
        {
            Transform t = (Transform)found;
            if (t.name != name)
                continue;
            ++count;
            if (t.parent == null && (t.position - position).magnitude < 1e-4f && SameTurn(t.rotation, rotation))
                ++placed;
        }
        return count;
    }

    IEnumerator SpawnGroups()
    {
        Vector3 position = new Vector3(3f, 0f, 2f);
        Quaternion rotation = Quaternion.Euler(0f, 90f, 0f);
        GameObject group = new GameObject("Broken Stall Group");
        group.transform.position = position;
        group.transform.rotation = rotation;
        group.AddComponent<SpawnOnStart>().prefabs = new[] { stalls[0], stalls[1], null, stalls[2] };
        yield return null;
        List<string> made = new List<string>();
        for (int i = 0; i < 3; ++i)
        {
            int placed;
            int count = Clones(stalls[i].name + "(Clone)", position, rotation, out placed);
            made.Add(stalls[i].name + " " + count + "/" + placed);
        }
        Probe.Log("a null third entry: clones (placed, unparented) of each prefab", string.Join(", ", made.ToArray()));
        Probe.Log("errors of the null entry", TakeErrors());

        GameObject single = new GameObject("Single Stall Group");
        single.transform.position = -position;
        single.AddComponent<SpawnOnStart>().prefabs = new[] { stalls[2] };
        yield return null;
        int alone;
        Probe.Log("one prefab: its clones", Clones(stalls[2].name + "(Clone)", -position, Quaternion.identity, out alone) +
                                             "/" + alone);
        Probe.Log("errors of one prefab", TakeErrors());
    }
}
