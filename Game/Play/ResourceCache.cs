using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// Pictures that carry text, one per language among the resources: each key
// is loaded once per cache from the stored language's folder, else from the
// default language's, and kept. A key found in neither raises, adding
// nothing, so a later request tries (and logs) again; the screen that asks
// decides what to show then.
public class ResourceCache : MonoBehaviour
{
    // Never removed or replaced; a key whose asset is no texture holds null.
    public Dictionary<string, Texture2D> textures;

    public ResourceCache()
    {
        textures = new Dictionary<string, Texture2D>();
    }

    // The cached texture of the key, loaded on its first request.
    public Texture2D Get(string key)
    {
        Texture2D texture;
        if (!textures.TryGetValue(key, out texture))
        {
            texture = LoadLocalized(key);
            textures.Add(key, texture);
        }
        return texture;
    }

    // The key's texture in the stored language, else in the default one;
    // leaves the dictionary alone.
    public Texture2D LoadLocalized(string key)
    {
        string language = Localization.StoredLanguage;
        string path = PathFor(language, key);
        GameLog.info(GameConstants.Logs.LoadingPicture + path);
        Object asset = Resources.Load(path);
        if (asset != null)
            return asset as Texture2D;
        GameLog.info(GameConstants.Logs.MissingPictureLanguage + language + GameConstants.Logs.MissingPictureLanguageEnd);
        asset = Resources.Load(PathFor(GameConstants.Resources.DefaultLanguage, key));
        if (asset != null)
            return asset as Texture2D;
        throw new GameDataException(GameConstants.Logs.MissingPicture + key + GameConstants.Logs.MissingPictureEnd);
    }

    // Where the builder puts a language's picture of the key.
    public static string PathFor(string language, string key)
    {
        return ResourcePath(GameConstants.Resources.PicturePath, GameConstants.Resources.PictureFolder, language, key);
    }

    // The pattern's placeholders {0}, {1} and {2} filled with the folder, the
    // language and the key; the rest of the pattern stays as written.
    public static string ResourcePath(string pattern, string folder, string language, string key)
    {
        return string.Format(CultureInfo.InvariantCulture, pattern, folder, language, key);
    }
}
