using OvanaEngine;

// The level-flow actions a scripted moment needs, called by name by the
// engine (an animation event of a timeline, or a message): pause and resume
// game time, flip the HUD switch, load a text table, add the next level to
// this one, and go back to the first level with the music stopped. Every
// command logs its own text before it acts, so a timeline's log reads as
// its script. The behaviour holds no state: the time commands replace this
// object's one request at the time-scale manager, and the smallest request
// of any requester still wins.
public class SequenceCommands : MonoBehaviour
{
    public void LogNote()
    {
        GameLog.info(GameConstants.Logs.CommandLogNote);
    }

    // An invalid table raises from the load and leaves the installed one.
    public void LoadTextTable(TextAsset table)
    {
        GameLog.info(GameConstants.Logs.CommandLoadTextTable);
        Localization.Load(table);
    }

    public void SwitchOn()
    {
        GameLog.info(GameConstants.Logs.CommandSwitchOn);
        StaticSwitch.showHud = true;
    }

    public void SwitchOff()
    {
        GameLog.info(GameConstants.Logs.CommandSwitchOff);
        StaticSwitch.showHud = false;
    }

    // The level after this one in the build order, added at once; an index
    // past the last level is the engine's to refuse.
    public void LoadNextLevelAdditive()
    {
        GameLog.info(GameConstants.Logs.CommandLoadNextLevelAdditive);
        Application.LoadLevelAdditive(Application.loadedLevel + 1);
    }

    public void TimeNormal()
    {
        GameLog.info(GameConstants.Logs.CommandTimeNormal);
        TimeScaleManager.SetScale(this, 1f);
    }

    public void TimeStop()
    {
        GameLog.info(GameConstants.Logs.CommandTimeStop);
        TimeScaleManager.SetScale(this, 0f);
    }

    public void TimeResume()
    {
        GameLog.info(GameConstants.Logs.CommandTimeResume);
        TimeScaleManager.SetScale(this, 1f);
    }

    // No music asset: every track fades out over a second.
    public void ReturnToMenu()
    {
        GameLog.info(GameConstants.Logs.CommandReturnToMenu);
        MusicManager.PlayMusic(null, 1f, 1f);
        Application.LoadLevel(0);
    }
}
