using System.Collections;
using OvanaEngine;

// The world labels in the player, frames of 0.02 s: a label over a point
// that projects into the upper half of the view, drawn there in green
// (frame 10 captured); a rise of -100 a second over the label's 1.5 s at
// time scales 1 and 0; a two-line label, untinted and tinted; the holder's
// style left as it was by a coloured label; the HUD switched off; a spawner
// destroyed while its labels live; and the playable level's spawner as the
// builder stored it. The probe keeps its object across the last load.
public class WorldLabelsProbe : MonoBehaviour
{
    WorldLabelSpawner spawner;
    int labelDraws;

    static string Of(Color c)
    {
        return "(" + Rounding.Of(c.r) + ", " + Rounding.Of(c.g) + ", " + Rounding.Of(c.b) + ", " + Rounding.Of(c.a) + ")";
    }

    static float Now()
    {
        return Time.realtimeSinceStartup;
    }

    static IEnumerator Wait(float seconds)
    {
        float start = Now();
        while (Now() - start < seconds - 1e-4f)
            yield return null;
    }

    static int Labels()
    {
        return Object.FindObjectsOfType(typeof(WorldLabel)).Length;
    }

    // The labels the spawner made since it had that many children, by text.
    WorldLabel Child(string text)
    {
        for (int i = 0; i < spawner.transform.childCount; ++i)
        {
            WorldLabel label = spawner.transform.GetChild(i).GetComponent<WorldLabel>();
            if (label != null && label.text == text)
                return label;
        }
        return null;
    }

    IEnumerator Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        GameGui.label = (r, text, style) =>
        {
            ++labelDraws;
            GUI.Label(r, text, style);
        };
        spawner = GameObject.Find(GameConstants.Objects.LabelSpawner).GetComponent<WorldLabelSpawner>();
        Probe.Log("label size element", InterfaceManager.Contains(GameConstants.Elements.WorldLabelSize));

        // ---- Over the upper half of the view ----
        Vector2 projected = spawner.ProjectToScreen(new Vector3(0f, 0.5f, 0f));
        Probe.Log("(0, 0.5, 0) projects into the upper half", projected.y < Screen.height * 0.5f);
        spawner.SpawnSimple("UP", new Vector3(0f, 0.5f, 0f), new Color(0f, 1f, 0f, 1f), 0f, 1.5f);
        while (Time.frameCount < 12)
            yield return null;
        yield return StartCoroutine(Wait(1.5f));

        // ---- Rising at -100 a second, at time scales 1 and 0 ----
        foreach (float scale in new[] { 1f, 0f })
        {
            Time.timeScale = scale;
            WorldLabel label = spawner.SpawnAtWorldPoint("rise", Vector3.zero, null, -100f, 1f, spawner.textPrefab);
            float start = Now();
            float rise = 0f, alpha = 1f, seen = 0f;
            Probe.Log("rise at scale " + scale + " in the call", Rounding.Of(label.rise) + " " + Rounding.Of(label.alpha));
            while (label != null)
            {
                rise = label.rise;
                alpha = label.alpha;
                seen = Now() - start;
                yield return null;
            }
            Probe.Log("rise at scale " + scale + " last seen",
                      Rounding.Of(seen) + " s rise " + Rounding.Of(rise) + " alpha " + Rounding.Of(alpha));
            Probe.Log("rise at scale " + scale + " gone after", Rounding.Of(Now() - start));
            Time.timeScale = 1f;
        }

        // ---- Two lines, untinted and tinted; the holders' styles untouched ----
        StyleHolder textHolder = spawner.textPrefab.GetComponent<StyleHolder>();
        StyleHolder captionHolder = spawner.captionPrefab.GetComponent<StyleHolder>();
        Color textColor = textHolder.style.normal.textColor;
        Color captionColor = captionHolder.style.normal.textColor;
        Color blue = new Color(0.2f, 0.4f, 1f, 1f);
        spawner.Spawn("Caption", "Main", Vector3.zero, blue, 0f, 1.2f, false);
        WorldLabel main = Child("Main"), caption = Child("Caption");
        Probe.Log("caption below the main line by", Rounding.Of(caption.position.y - main.position.y) + " of " +
                                                    Screen.height);
        Probe.Log("caption x is the main line's", caption.position.x == main.position.x);
        Probe.Log("untinted caption shares its holder's style", (object)caption.style == (object)caption.styleHolder.style);
        Probe.Log("untinted caption colour is its prefab's", Of(caption.style.normal.textColor) == Of(captionColor));
        Probe.Log("main line colour", Of(main.style.normal.textColor));
        Probe.Log("main line has a style of its own", (object)main.style != (object)main.styleHolder.style);
        spawner.Spawn("Tinted caption", "Tinted main", Vector3.zero, blue, 0f, 1f, true);
        Probe.Log("tinted caption colour", Of(Child("Tinted caption").style.normal.textColor));
        Probe.Log("the prefabs' styles after coloured labels", Of(textHolder.style.normal.textColor) == Of(textColor) &&
                                                              Of(captionHolder.style.normal.textColor) == Of(captionColor));
        WorldLabel plain = spawner.SpawnAtWorldPoint("Plain", Vector3.zero, null, 0f, 1f, spawner.textPrefab);
        Probe.Log("an uncoloured label's colour is its holder's", Of(plain.style.normal.textColor) == Of(textColor));
        yield return StartCoroutine(Wait(1.6f));
        Probe.Log("labels after 1.6 s", Labels());

        // ---- The HUD off: nothing drawn, the labels still expire ----
        StaticSwitch.showHud = false;
        WorldLabel hidden = spawner.SpawnAtWorldPoint("hidden", Vector3.zero, blue, -100f, 1f, spawner.textPrefab);
        labelDraws = 0;
        float hiddenStart = Now();
        while (hidden != null)
            yield return null;
        Probe.Log("hidden: draws", labelDraws);
        Probe.Log("hidden: gone after", Rounding.Of(Now() - hiddenStart));
        StaticSwitch.showHud = true;

        // ---- The spawner destroyed while its labels live ----
        for (int i = 0; i < 3; ++i)
            spawner.SpawnSimple("doomed " + i, Vector3.zero, blue, -100f, 1f);
        yield return StartCoroutine(Wait(0.5f));
        Probe.Log("labels before the spawner's end", Labels());
        Destroy(spawner.gameObject);
        yield return null;
        Probe.Log("labels after the spawner's end", Labels());
        yield return StartCoroutine(Wait(1.2f));

        // ---- The playable level's spawner ----
        Application.LoadLevel(1);
        while (Application.loadedLevel != 1)
            yield return null;
        yield return null;
        GameObject levelObject = GameObject.Find(GameConstants.Objects.LabelSpawner);
        WorldLabelSpawner levelSpawner = levelObject != null ? levelObject.GetComponent<WorldLabelSpawner>() : null;
        Probe.Log("level 1 spawner", levelSpawner != null);
        foreach (GameObject prefab in new[] { levelSpawner.captionPrefab, levelSpawner.textPrefab })
        {
            WorldLabel label = prefab.GetComponent<WorldLabel>();
            StyleHolder holder = prefab.GetComponent<StyleHolder>();
            Probe.Log("level 1 prefab " + prefab.name, (label != null) + " " + (holder != null) + " " +
                      (label != null && label.styleHolder == holder) + " " + holder.style.name + " " +
                      holder.style.fontSize + " " + prefab.activeInHierarchy);
        }
        GameGui.Restore();
        Probe.Log("done", true);
    }
}
