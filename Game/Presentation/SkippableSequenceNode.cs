using System.Collections;
using OvanaEngine;

// A camera sequence the player may skip: it starts from black, plays, and
// at its end or on a skip key removes its scene object (the sequence's own
// set pieces) and completes. A skip also enables the delayed enabler's
// target at once. Finish ends it from outside behind a short fade.
public class SkippableSequenceNode : SequenceNode
{
    const float SkipUncoverSeconds = 1f;
    const float FinishCoverSeconds = 0.5f;

    public CameraSequence sequence;
    public GameObject sceneObject;
    public DelayedEnabler delayedEnabler;
    public KeyCode[] skipKeys = { KeyCode.Space };

    void Awake()
    {
        ScreenFader.SetBlack();
    }

    public override void OnActivated()
    {
        ScreenFader.SetBlack();
        StartCoroutine(GameConstants.Coroutines.SkippableMain);
        StartCoroutine(GameConstants.Coroutines.SkippableSkipWatch);
    }

    public override void OnBegin() {}

    internal IEnumerator MainRoutine()
    {
        yield return sequence.Play();
        Object.Destroy(sceneObject);
        Completed = true;
    }

    internal IEnumerator SkipWatchRoutine()
    {
        while (true)
        {
            if (active && SkipKeys.AnyDown(skipKeys))
            {
                StopCoroutine(GameConstants.Coroutines.SkippableMain);
                sequence.Stop();
                Object.Destroy(sceneObject);
                delayedEnabler.Enable();
                ScreenFader.SetBlack();
                ScreenFader.FadeIn(SkipUncoverSeconds);
                Completed = true;
            }
            yield return null;
        }
    }

    public Coroutine Finish()
    {
        return StartCoroutine(GameConstants.Coroutines.SkippableFinish);
    }

    internal IEnumerator FinishRoutine()
    {
        ScreenFader.FadeOut(FinishCoverSeconds);
        yield return new WaitForSeconds(FinishCoverSeconds);
        StopCoroutine(GameConstants.Coroutines.SkippableMain);
        sequence.Stop();
        Object.Destroy(sceneObject);
        ScreenFader.SetBlack();
        ScreenFader.FadeIn(SkipUncoverSeconds);
        Completed = true;
    }
}
