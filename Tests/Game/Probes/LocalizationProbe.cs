using System;
using OvanaEngine;

// What the scene's interface root installed: texts in the device's
// language, an absent and a null key, a placeholder; then tables that fail
// loaded over it (a root array, a text that is a number, an asset that is no
// text), each raising while the installed table goes on answering; and a
// key-value document read through its file.
public class LocalizationProbe : MonoBehaviour
{
    static readonly string[] Keys = {
        GameConstants.TextKeys.Start, GameConstants.TextKeys.Continue, GameConstants.TextKeys.ResultsTitle,
    };

    void Start()
    {
        Probe.Log("table installed", Localization.Table != null);
        foreach (string key in Keys)
            Probe.Log("text " + key, Localization.Get(key));
        Probe.Log("text " + GameConstants.TextKeys.FirstObjective + " (12)",
                  Localization.Get(GameConstants.TextKeys.FirstObjective, "12"));
        Probe.Log("text of an absent key", Localization.Get("no.such.key"));
        Probe.Log("text of a null key", Localization.Get(null));

        foreach (string path in new[] { "Tests/RootArrayTable", "Tests/NumberTextTable", "Tests/NotText" })
        {
            try
            {
                Localization.Load(Resources.Load(path));
                Probe.Log("load " + path, "installed");
            }
            catch (Exception e)
            {
                Probe.Log("load " + path, e.GetType().Name + ": " + e.Message);
            }
            Probe.Log("after " + path, Localization.Get(GameConstants.TextKeys.Start));
        }

        KeyValueData values = new KeyValueDataFile("probe-values").Data;
        Probe.Log("count as int", values.Get("count", -1));
        Probe.Log("count as float", values.Get("count", -1f));
        Probe.Log("title", values.Get("title", "none"));
        Probe.Log("nothing", values.Get("nothing", "none"));
        Probe.Row("a key-value file that is not there", () => new KeyValueDataFile("absent"));
        Probe.Row("a key-value file that is no text", () => KeyValueDataFile.Load("Tests/NotText"));
    }
}
