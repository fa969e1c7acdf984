using System.Collections;
using OvanaEngine;

// The music manager's requests in the player: a stop with nothing playing;
// the first track asked for while the second plays (the second's player
// renamed at once, faded to 0 over 2 real seconds, then destroyed; the
// first rising from 0 to 1); the first asked again at 0.5 (no new player);
// a fade of no asset; and one manager after a level load. Real times are
// logged for the test to hold against the fade times.
public class MusicManagerProbe : MonoBehaviour
{
    public AudioAsset first;
    public AudioAsset second;
    AudioPlayer watched;
    bool watching;
    float lastVolume = -1f;
    float destroyedAt = -1f;

    static AudioPlayer PlayerOf(AudioAsset asset)
    {
        GameObject holder = GameObject.Find(string.Format(GameConstants.Objects.MusicPlayerFormat, asset.name));
        return holder != null ? holder.GetComponent<AudioPlayer>() : null;
    }

    static int PlayerCount()
    {
        return MusicManager.Instance.transform.childCount;
    }

    IEnumerator Start()
    {
        Object.DontDestroyOnLoad(gameObject);
        Probe.Log("StopMusic with nothing playing", MusicManager.StopMusic(1f) == null ? "null" : "a handle");
        yield return MusicManager.PlayMusic(second, 1f, 0.1f);
        AudioPlayer b = PlayerOf(second);
        Probe.Log("second's player", b.gameObject.name);
        Probe.Log("second's volume", b.Volume);

        float start = Time.realtimeSinceStartup;
        Coroutine rise = MusicManager.PlayMusic(first, 1f, 2f);
        Probe.Log("second's name at once", b.gameObject.name);
        AudioPlayer a = PlayerOf(first);
        Probe.Log("first's player", a.gameObject.name);
        Probe.Log("first's volume at the start", a.Volume);
        watched = b;
        watching = true;
        for (int i = 0; i < 50; ++i)
            yield return null;
        Probe.Log("first's volume after 1 s", a.Volume);
        yield return rise;
        Probe.Log("first's fade took (real s)", Time.realtimeSinceStartup - start);
        Probe.Log("first's volume after its fade", a.Volume);
        while (destroyedAt < 0f)
            yield return null;
        Probe.Log("second's last volume", lastVolume);
        Probe.Log("second destroyed after (real s)", destroyedAt - start);

        int before = PlayerCount();
        Coroutine lower = MusicManager.PlayMusic(first, 0.5f, 1f);
        Probe.Log("players before and after asking again", before + " " + PlayerCount());
        yield return lower;
        Probe.Log("first's volume after asking again", a.Volume);
        Probe.Log("first's player kept", PlayerOf(first) == a);

        float waitStart = Time.realtimeSinceStartup;
        yield return MusicManager.FadeMusic(null, 0.3f, 3f);
        Probe.Log("FadeMusic of no asset waited (real s)", Time.realtimeSinceStartup - waitStart);
        Probe.Log("first's volume after the wait", a.Volume);

        Application.LoadLevel(1);
        while (Application.loadedLevel != 1)
            yield return null;
        yield return null;
        Probe.Log("music managers after the load", Object.FindObjectsOfType(typeof(MusicManager)).Length);
        Probe.Log("manager after the load", MusicManager.Instance.gameObject.name);
    }

    // After the frame's coroutines: the second's volume while its object lives, and when it went.
    void LateUpdate()
    {
        if (!watching)
            return;
        if (watched != null)
            lastVolume = watched.Volume;
        else if (destroyedAt < 0f)
            destroyedAt = Time.realtimeSinceStartup;
    }
}
