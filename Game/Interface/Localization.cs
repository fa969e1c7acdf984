using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// The game's texts in the device's language: when the behaviour wakes it
// loads the text table of the language the player preferences hold (the
// default language's when that one has none) and installs it for every
// later lookup, across level loads.
public class Localization : MonoBehaviour
{
    // Null until a table has been loaded; replaced whole, never changed in place.
    static TextTable table;

    internal static TextTable Table
    {
        get { return table; }
    }

    // The language the player preferences hold; raises when they hold none.
    public static string StoredLanguage
    {
        get
        {
            if (!GamePreferences.hasKey(GameConstants.Resources.LanguageKey))
                throw new GameDataException(GameConstants.Logs.NoLanguage);
            return GamePreferences.getString(GameConstants.Resources.LanguageKey);
        }
    }

    // The key's text; the no-table text while no table is installed or for a null key.
    public static string Get(string key)
    {
        if (table == null || key == null)
            return GameConstants.Resources.NoTableText;
        return table.Get(key);
    }

    // The key's text with its numbered placeholders filled from the arguments.
    public static string Get(string key, params string[] arguments)
    {
        if (table == null)
            return GameConstants.Resources.NoTableText;
        return table.Format(key, arguments);
    }

    // Installs the table read from the text asset; an invalid one raises
    // before the replacement, so the installed table stays.
    public static void Load(Object asset)
    {
        table = new TextTable(asset);
    }

    // Installs a table read elsewhere (tests).
    internal static void Install(TextTable loaded)
    {
        table = loaded;
    }

    // The resource path of a language's table.
    internal static string TablePath(string language)
    {
        return string.Format(CultureInfo.InvariantCulture, GameConstants.Resources.TextTablePath, language);
    }

    void Awake()
    {
        LoadStoredLanguage();
    }

    // The start-up load: the stored language's table, else the default one's.
    public void LoadStoredLanguage()
    {
        GameLog.info(GameConstants.Logs.LoadingTextTable + StoredLanguage);
        Object asset = Resources.Load(TablePath(StoredLanguage));
        if (asset == null)
        {
            GameLog.info(string.Format(GameConstants.Logs.MissingLanguage, StoredLanguage,
                                       GameConstants.Resources.DefaultLanguage));
            asset = Resources.Load(TablePath(GameConstants.Resources.DefaultLanguage));
        }
        if (asset == null)
            throw new GameDataException(GameConstants.Logs.NoTextTable);
        Load(asset);
    }
}
