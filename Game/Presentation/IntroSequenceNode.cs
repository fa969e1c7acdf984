using System.Collections;
using OvanaEngine;

// The level's intro: behind black the spawned giant is slowed and put at
// the start marker, then the camera sequence flies over the level and the
// giant sets off at its third speed with aiming back on. A side coroutine
// fires one projectile over the giant 3 s in, skip or not. While active, a
// skip key cuts the sequence short.
//
// Sections: fields; activation; the main coroutine; the side coroutine; skipping.
public class IntroSequenceNode : SequenceNode
{
    // ---- Fields ----------------------------------------------------------------------------
    const float CoverSeconds = 0.5f;
    const float PlaceSeconds = 0.5f;
    const float UncoverSeconds = 0.5f;
    const float SkipUncoverSeconds = 1f;
    const float SlowBlendSeconds = 0.1f;
    const float SetOffBlendSeconds = 3f;
    const float LaunchDelaySeconds = 3f;
    const float AfterLaunchSeconds = 5f;
    static readonly Vector3 LaunchAbove = new Vector3(0f, 7f, 0f);

    public CameraSequence sequence;
    public PrefabSpawner giantSpawner;
    // An IProjectileLauncher.
    public MonoBehaviour projectileLauncher;
    public GameObject projectilePrefab;
    public Transform startMarker;
    public KeyCode[] skipKeys = { KeyCode.Space };
    public bool skippable = true;

    // ---- Activation ------------------------------------------------------------------------
    public override void OnActivated()
    {
        StartCoroutine(GameConstants.Coroutines.IntroMain);
        StartCoroutine(GameConstants.Coroutines.IntroSide);
        if (skippable)
            StartCoroutine(GameConstants.Coroutines.IntroSkipWatch);
    }

    public override void OnBegin() {}

    GameObject Giant { get { return giantSpawner.Instance; } }

    // ---- The main coroutine ----------------------------------------------------------------
    internal IEnumerator MainRoutine()
    {
        AimController.controlEnabled = false;
        yield return ScreenFader.FadeOut(CoverSeconds);
        ScreenFader.SetBlack();
        Giant.GetComponent<SpeedBlender>().BlendToMode0(SlowBlendSeconds);
        Giant.GetComponent<GiantMover>().SamplePath(startMarker.position, 0f);
        yield return new WaitForSeconds(PlaceSeconds);
        ScreenFader.FadeIn(UncoverSeconds);
        yield return sequence.Play();
        ScreenFader.FadeIn(UncoverSeconds);
        Finish();
        AimController.controlEnabled = true;
    }

    void Finish()
    {
        Completed = true;
        Giant.GetComponent<SpeedBlender>().BlendToMode2(SetOffBlendSeconds);
    }

    // ---- The side coroutine ----------------------------------------------------------------
    internal IEnumerator SideRoutine()
    {
        yield return new WaitForSeconds(LaunchDelaySeconds);
        ((IProjectileLauncher)projectileLauncher).Launch(Giant.transform.position + LaunchAbove, Vector3.zero,
                                                         projectilePrefab);
        yield return new WaitForSeconds(AfterLaunchSeconds);
    }

    // ---- Skipping --------------------------------------------------------------------------
    internal IEnumerator SkipWatchRoutine()
    {
        while (true)
        {
            if (active && SkipKeys.AnyDown(skipKeys))
            {
                StopCoroutine(GameConstants.Coroutines.IntroMain);
                sequence.Stop();
                ScreenFader.SetBlack();
                ScreenFader.FadeIn(SkipUncoverSeconds);
                Finish();
                AimController.controlEnabled = true;
            }
            yield return null;
        }
    }
}
