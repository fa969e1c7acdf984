using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The sequence commands in the player (frames of 0.02 s), each sent by name
// to the scene's "Commands" object as a timeline's event or a message would
// call it. A log callback takes a snapshot at the moment each command's
// line is written (the HUD switch, a key's text, whether level
// 1 is in, whether the music fades), so the lines show that every command
// logs before it acts; the effects are logged after each call: the time
// scale alone and beside another requester's 0.5, the world labels and the
// hint queue's panel drawn or not, a key's text after a new table, the next level added at once,
// and the return to the menu with every track fading out over a second.
// The probe keeps its object across the loads; the copy that the
// returned-to level 0 brings steps aside.
public class SequenceCommandsProbe : MonoBehaviour
{
    // Set by the builder.
    public TextAsset table;
    public string key;

    static SequenceCommandsProbe first;
    readonly List<string> snapshots = new List<string>();
    readonly Dictionary<string, string> commandOfText = new Dictionary<string, string>();
    GameObject commands;
    WorldLabelSpawner spawner;
    HintQueue hints;
    int labelDraws;
    int hintDraws;

    const string LevelMusic = "Music: LevelMusic";
    const float FrameSeconds = 0.02f;

    void Awake()
    {
        if (first != null)
        {
            Destroy(gameObject);
            return;
        }
        first = this;
        DontDestroyOnLoad(gameObject);
        commandOfText[GameConstants.Logs.CommandLogNote] = GameConstants.Messages.LogNote;
        commandOfText[GameConstants.Logs.CommandLoadTextTable] = GameConstants.Messages.LoadTextTable;
        commandOfText[GameConstants.Logs.CommandSwitchOn] = GameConstants.Messages.SwitchOn;
        commandOfText[GameConstants.Logs.CommandSwitchOff] = GameConstants.Messages.SwitchOff;
        commandOfText[GameConstants.Logs.CommandLoadNextLevelAdditive] = GameConstants.Messages.LoadNextLevelAdditive;
        commandOfText[GameConstants.Logs.CommandTimeNormal] = GameConstants.Messages.TimeNormal;
        commandOfText[GameConstants.Logs.CommandTimeStop] = GameConstants.Messages.TimeStop;
        commandOfText[GameConstants.Logs.CommandTimeResume] = GameConstants.Messages.TimeResume;
        commandOfText[GameConstants.Logs.CommandReturnToMenu] = GameConstants.Messages.ReturnToMenu;
        Application.RegisterLogCallback(OnLog);
    }

    // No log line may be written from here: the snapshot waits for the next update.
    void OnLog(string text, string stackTrace, LogType type)
    {
        string command;
        if (!commandOfText.TryGetValue(text, out command))
            return;
        snapshots.Add(command + "=hud " + StaticSwitch.showHud + ", text " +
                      Localization.Get(key) + ", level 1 in " + (GameObject.Find("Path 1") != null) + ", fading " +
                      (GameObject.Find(LevelMusic + GameConstants.Objects.MusicFadingSuffix) != null));
    }

    void LateUpdate()
    {
        foreach (string snapshot in snapshots)
            Debug.Log("probe at " + snapshot);
        snapshots.Clear();
    }

    // The scale applied from the next frame on.
    IEnumerator Measure(string name)
    {
        yield return null;
        Probe.Log("scale " + name, Rounding.Of(Time.deltaTime / FrameSeconds));
    }

    void Send(string command)
    {
        commands.SendMessage(command, SendMessageOptions.RequireReceiver);
    }

    IEnumerator Start()
    {
        if (first != this)
            yield break;
        commands = GameObject.Find("Commands");
        spawner = GameObject.Find(GameConstants.Objects.LabelSpawner).GetComponent<WorldLabelSpawner>();
        GameGui.label = (r, text, style) =>
        {
            ++labelDraws;
            GUI.Label(r, text, style);
        };
        hints = GameObject.Find(GameConstants.Objects.HintQueue).GetComponent<HintQueue>();
        GameGui.drawTexture = (r, texture) =>
        {
            if (texture == hints.background)
                ++hintDraws;
            GUI.DrawTexture(r, texture);
        };
        yield return null;
        Send(GameConstants.Messages.LogNote);

        // ---- Game time, read as the next frame's game step over its real one ----
        Send(GameConstants.Messages.TimeStop);
        yield return StartCoroutine(Measure("after TimeStop"));
        Send(GameConstants.Messages.TimeResume);
        yield return StartCoroutine(Measure("after TimeResume"));
        TimeScaleManager.SetScale(this, 0.5f);
        Send(GameConstants.Messages.TimeStop);
        yield return StartCoroutine(Measure("after TimeStop beside 0.5"));
        Send(GameConstants.Messages.TimeResume);
        yield return StartCoroutine(Measure("after TimeResume beside 0.5"));
        Send(GameConstants.Messages.TimeStop);
        Send(GameConstants.Messages.TimeNormal);
        yield return StartCoroutine(Measure("after TimeStop, TimeNormal beside 0.5"));
        TimeScaleManager.ClearScale(this);
        yield return StartCoroutine(Measure("after the 0.5 is withdrawn"));

        // ---- The HUD switch ----
        // A hint on screen throughout: its panel is drawn every frame the HUD shows.
        hints.Show(GameConstants.TextKeys.HintSteer, null, 60f);
        for (int i = 0; i < 5; ++i)
            yield return null;
        Probe.Log("hint draws in 5 frames before SwitchOff", hintDraws > 0);
        Send(GameConstants.Messages.SwitchOff);
        spawner.SpawnSimple("off", Vector3.zero, Color.white, 0f, 1f);
        labelDraws = 0;
        hintDraws = 0;
        for (int i = 0; i < 5; ++i)
            yield return null;
        Probe.Log("label draws in 5 frames while off", labelDraws);
        Probe.Log("hint draws in 5 frames while off", hintDraws);
        Probe.Log("hint still current while off", hints.current != null);
        Send(GameConstants.Messages.SwitchOn);
        labelDraws = 0;
        hintDraws = 0;
        for (int i = 0; i < 5; ++i)
            yield return null;
        Probe.Log("label draws in 5 frames while on", labelDraws > 0);
        Probe.Log("hint draws in 5 frames while on", hintDraws > 0);

        // ---- A text table ----
        Probe.Log("text before LoadTextTable", Localization.Get(key));
        commands.SendMessage(GameConstants.Messages.LoadTextTable, table, SendMessageOptions.RequireReceiver);
        Probe.Log("text after LoadTextTable", Localization.Get(key));
        yield return null;

        // ---- The next level, added ----
        Probe.Log("level 1 in before LoadNextLevelAdditive", GameObject.Find("Path 1") != null);
        Send(GameConstants.Messages.LoadNextLevelAdditive);
        int frames = 0;
        while (GameObject.Find("Path 1") == null && frames < 100)
        {
            yield return null;
            ++frames;
        }
        Probe.Log("frames until level 1 is in", frames);
        Probe.Log("level 0 still in", GameObject.Find("Commands") == commands);
        Probe.Log("loaded level after the addition", Application.loadedLevel);

        // ---- Back to the menu ----
        // The added level's music cue has started its track.
        frames = 0;
        while (GameObject.Find(LevelMusic) == null && frames < 100)
        {
            yield return null;
            ++frames;
        }
        for (int i = 0; i < 60; ++i)
            yield return null;
        AudioPlayer track = GameObject.Find(LevelMusic).GetComponent<AudioPlayer>();
        float volume = track.volume;
        Probe.Log("level music volume before ReturnToMenu", Rounding.Of(volume));
        float sent = Time.realtimeSinceStartup;
        Send(GameConstants.Messages.ReturnToMenu);
        Probe.Log("track renamed in the call", track.gameObject.name);
        yield return null;
        Probe.Log("loaded level after ReturnToMenu", Application.loadedLevel);
        Probe.Log("level 1 in after ReturnToMenu", GameObject.Find("Path 1") != null);
        Probe.Log("level 0 anew", GameObject.Find("Commands") != null && GameObject.Find("Commands") != commands);
        bool halfway = false;
        while (track != null)
        {
            float elapsed = Time.realtimeSinceStartup - sent;
            if (!halfway && elapsed >= 0.5f - 1e-4f)
            {
                halfway = true;
                Probe.Log("track volume after 0.5 s, of the start", Rounding.Of(track.volume / volume));
            }
            yield return null;
        }
        Probe.Log("track gone after (s)", Rounding.Of(Mathf.Round((Time.realtimeSinceStartup - sent) * 50f) / 50f));
    }
}
