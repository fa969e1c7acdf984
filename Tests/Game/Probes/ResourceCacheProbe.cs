using System;
using System.Collections.Generic;
using OvanaEngine;

// The localised pictures through the scene's cache, with French stored: the
// title loaded once for two requests, the badge that French lacks taken from
// the default language and cached, a key in neither language raising twice
// with nothing cached, a text asset at a picture's path cached as null, a
// load that leaves the dictionary alone, a null key, and the paths. Each
// step's information lines are counted. Then it draws the French title and
// the default badge for the captured frame.
public class ResourceCacheProbe : MonoBehaviour
{
    public const string NotAPicture = "notAPicture";
    public const string Absent = "nothing";

    readonly List<string> lines = new List<string>();
    ResourceCache cache;
    Texture2D title;
    Texture2D badge;


    void Step(string name, Func<object> run)
    {
        string result;
        try
        {
            object value = run();
            result = value == null ? "null" : value.ToString();
        }
        catch (Exception e)
        {
            result = e.GetType().Name + ": " + e.Message;
        }
        Probe.Log(name, result);
        Probe.Log(name + " lines", string.Join(" + ", lines.ToArray()));
        lines.Clear();
    }

    static string Describe(Texture2D texture)
    {
        return texture == null ? "null" : texture.name + " " + texture.width + "x" + texture.height;
    }

    void Start()
    {
        Action<string> engineInfo = GameLog.info;
        GameLog.info = message =>
        {
            lines.Add(message);
            engineInfo(message);
        };
        cache = GameObject.Find("Picture Cache").GetComponent<ResourceCache>();
        Probe.Log("stored language", Localization.StoredLanguage);
        Probe.Log("empty at start", cache.textures.Count);

        Texture2D first = null;
        Step("title first", () => Describe(first = cache.Get(GameConstants.Pictures.Title)));
        Step("title again", () => Describe(cache.Get(GameConstants.Pictures.Title)));
        Probe.Log("title twice is one texture", ReferenceEquals(first, cache.Get(GameConstants.Pictures.Title)));
        title = first;

        Step("badge first", () => Describe(badge = cache.Get(GameConstants.Pictures.Badge)));
        Step("badge again", () => Describe(cache.Get(GameConstants.Pictures.Badge)));
        Probe.Log("badge cached", cache.textures.ContainsKey(GameConstants.Pictures.Badge) &&
                                  ReferenceEquals(cache.textures[GameConstants.Pictures.Badge], badge));

        Step("absent first", () => Describe(cache.Get(Absent)));
        Probe.Log("absent cached", cache.textures.ContainsKey(Absent));
        Step("absent again", () => Describe(cache.Get(Absent)));

        Step("not a picture first", () => Describe(cache.Get(NotAPicture)));
        Probe.Log("not a picture cached as null", cache.textures.ContainsKey(NotAPicture) &&
                                                  cache.textures[NotAPicture] == null);
        Step("not a picture again", () => Describe(cache.Get(NotAPicture)));

        ResourceCache other = new GameObject("Other Cache").AddComponent<ResourceCache>();
        Step("load without the dictionary", () => Describe(other.LoadLocalized(GameConstants.Pictures.Title)));
        Probe.Log("the other cache after the load", other.textures.Count);
        Step("null key", () => Describe(cache.Get(null)));
        Probe.Log("entries", cache.textures.Count);
        Probe.Log("path fr title", ResourceCache.PathFor("fr", GameConstants.Pictures.Title));
        Probe.Log("path of a pattern", ResourceCache.ResourcePath("a{0}b{1}c{2}{0}", "F", "L", "K"));
        GameLog.info = engineInfo;
    }

    // The French title and the default badge, side by side in the upper half.
    void OnGUI()
    {
        if (title != null)
            GUI.DrawTexture(new Rect(96f, 96f, 512f, 128f), title);
        if (badge != null)
            GUI.DrawTexture(new Rect(672f, 128f, 192f, 96f), badge);
    }
}
