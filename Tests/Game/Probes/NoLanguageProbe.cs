using OvanaEngine;

// The application shell writes the language at every launch, so the probe
// hides it from the preferences the game reads, then adds a Localization:
// its wake raises the no-language error, nothing is installed and lookups
// give the no-table text.
public class NoLanguageProbe : MonoBehaviour
{
    void Start()
    {
        string languageKey = GameConstants.Resources.LanguageKey;
        Probe.Log("the shell wrote the language", PlayerPrefs.HasKey(languageKey));
        GamePreferences.hasKey = key => key != languageKey && PlayerPrefs.HasKey(key);
        GamePreferences.getString = key => key != languageKey ? PlayerPrefs.GetString(key) : "";
        try
        {
            Probe.Row("StoredLanguage", () => Localization.StoredLanguage);
            new GameObject(GameConstants.Objects.Interface).AddComponent<Localization>();
            Probe.Log("added", "reached");
            Probe.Log("table installed", Localization.Table != null);
            Probe.Log("text", Localization.Get(GameConstants.TextKeys.Start));
            Probe.Log("text with an argument", Localization.Get(GameConstants.TextKeys.FirstObjective, "12"));
        }
        finally
        {
            GamePreferences.Restore();
        }
    }
}
