using OvanaEngine;

// A key-value data document among the resources, loaded once by name.
public class KeyValueDataFile
{
    public static readonly string pathPrefix = GameConstants.Resources.KeyValueDataPrefix;

    KeyValueData data;

    public KeyValueDataFile(string name)
    {
        data = Load(PathFor(name));
    }

    public static string PathFor(string name)
    {
        return pathPrefix + name;
    }

    // The text asset at the resource path, read; raises when there is none.
    public static KeyValueData Load(string path)
    {
        TextAsset asset = Resources.Load(path) as TextAsset;
        if (asset == null)
            throw new GameDataException(string.Format(GameConstants.Logs.KeyValueFileMissing, path));
        return new KeyValueData(asset.text);
    }

    public KeyValueData Data
    {
        get { return data; }
        set { data = value; }
    }
}
