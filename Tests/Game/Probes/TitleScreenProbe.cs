using System.Collections;
using OvanaEngine;

// The menu scene's title screen in the player (the level's own data),
// frames of 0.02 s on both clocks: a row a frame of its entrance,
// "title <seconds since Show>=<background y> <logo x, y> <button y>
// <footer y> <content alpha> <footer alpha> <fader alpha> <music volume>
// <button scale>", for the scene's first showing and for a second one
// begun from black (rows "again ..."); then its background texture taken
// away, after which each repaint's draw fails and a tap still works.
public class TitleScreenProbe : MonoBehaviour
{
    TitleScreen title;
    float origin = -1f;
    string rowName = "title";
    bool sampling = true;

    static float Now()
    {
        return Time.realtimeSinceStartup;
    }

    static string Y(string id)
    {
        return Rounding.Of(InterfaceManager.get_LayoutRect(id).y);
    }

    static string MusicVolume()
    {
        GameObject player = GameObject.Find(string.Format(GameConstants.Objects.MusicPlayerFormat, "TitleMusic"));
        return player == null ? "none" : Rounding.Of(player.GetComponent<AudioPlayer>().volume);
    }

    void LateUpdate()
    {
        if (title == null)
            title = (TitleScreen)Object.FindObjectOfType(typeof(TitleScreen));
        if (origin < 0f && ScreenController.currentScreen == title)
            origin = Now();
        if (origin < 0f || !sampling)
            return;
        Rect logo = InterfaceManager.get_LayoutRect(GameConstants.Elements.ScreenLogo);
        Probe.Log(rowName + " " + Rounding.Of(Now() - origin),
                  Y(GameConstants.Elements.ScreenBackground) + " (" + Rounding.Of(logo.x) + ", " + Rounding.Of(logo.y) +
                  ") " + Y(GameConstants.Elements.StartButton) + " " + Y(GameConstants.Elements.Footer) + " " +
                  Rounding.Of(title.contentAlpha) + " " + Rounding.Of(title.footerStyle.normal.textColor.a) + " " +
                  Rounding.Of(ScreenFader.Instance.alpha) + " " + MusicVolume() + " " + Rounding.Of(title.buttonScale));
    }

    IEnumerator Until(float seconds)
    {
        while (origin < 0f || Now() - origin < seconds - 1e-4f)
            yield return null;
    }

    IEnumerator Start()
    {
        Probe.Log("screen", Screen.width + "x" + Screen.height);
        yield return StartCoroutine(Until(2.2f));
        sampling = false;
        Probe.Log("menu active", title.sceneRoot.activeInHierarchy);
        Probe.Log("targets as authored", Rounding.Of(title.backgroundTarget) + " " + Rounding.Of(title.logoTarget));

        // ---- A second showing, from black, 2.5 s after the first ----
        yield return StartCoroutine(Until(2.5f));
        ScreenFader.SetBlack();
        origin = Now();
        rowName = "again";
        sampling = true;
        title.Show();
        yield return StartCoroutine(Until(2.2f));
        sampling = false;
        Probe.Log("targets after two showings", Rounding.Of(title.backgroundTarget) + " " + Rounding.Of(title.logoTarget));

        // ---- Without its background texture, 5 s after the first showing ----
        yield return StartCoroutine(Until(2.5f));
        title.backgroundTexture = null;
        yield return StartCoroutine(Until(3f));
        Probe.Log("current at the end", ScreenController.currentScreen == title);
        Probe.Log("done", true);
    }
}
