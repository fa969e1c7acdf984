using System.Collections;
using System.Runtime.CompilerServices;
using OvanaEngine;

// A span of time on one of the two engine clocks: the scaled game clock,
// which stands while the time scale is 0, or real time since start-up,
// which always runs. Nothing is stored but the start and the span: every
// query reads the clock afresh, so a timer needs no update, allocates
// nothing and stays valid across level loads (both clocks count from the
// start of the application). Its truth value is true while it runs. The
// default value uses the scaled clock and is finished from the start.
//
// Callers poll it: while (timer) { use timer.Progress; yield return null; }
// then apply progress 1 once.
public struct Timer
{
    public float startTime;
    public float duration;
    public bool useRealTime;
    // Added to the span after construction; negative when shortened.
    public float extension;

    public Timer(float duration) : this(duration, false) {}

    public Timer(float duration, bool useRealTime)
    {
        this.useRealTime = useRealTime;
        startTime = useRealTime ? GameClock.RealTime() : GameClock.GameTime();
        this.duration = duration;
        extension = 0f;
    }

    public float CurrentTime
    {
        get { return useRealTime ? GameClock.RealTime() : GameClock.GameTime(); }
    }

    // Keeps growing after the end.
    public float Elapsed
    {
        get { return CurrentTime - startTime; }
    }

    // Negative after the end.
    public float Remaining
    {
        get { return duration + extension - Elapsed; }
    }

    // 0 to 1; 1 for a span of exactly 0. A span below 0 divides by a
    // negative number, so any positive elapsed time gives 0.
    //
    // Read many times a frame, almost always from a scaled timer while the
    // engine's clock is installed: that case asks the engine itself and is
    // laid out so the JIT runs it straight through (one clock read, one
    // division, two compares); everything else is a call away. Its answers
    // are those of ProgressOnAnyClock bit for bit: a span of exactly 0
    // divides to +infinity (the first compare gives 1), or to -infinity or
    // NaN (sent on to ProgressBelowRange, which gives 1); a quotient within
    // 0..1 comes only from a span that is not 0.
    public float Progress
    {
        get
        {
            float progress;
            if (!useRealTime && (object)GameClock.gameTime == (object)GameClock.engineGameTime)
            {
                progress = (Time.time - startTime) / (duration + extension);
                if (progress > 1f)
                    progress = 1f;
                else if (!(progress >= 0f))
                    progress = ProgressBelowRange(progress);
            }
            else
                progress = ProgressOnAnyClock();
            return progress;
        }
    }

    // The progress on whichever clock the timer reads, through the seam.
    [MethodImpl(MethodImplOptions.NoInlining)]
    float ProgressOnAnyClock()
    {
        float span = duration + extension;
        if (span == 0f)
            return 1f;
        float progress = (CurrentTime - startTime) / span;
        if (progress < 0f)
            return 0f;
        return progress > 1f ? 1f : progress;
    }

    // A quotient below 0, -infinity or NaN: 1 for a span of exactly 0, 0
    // below 0, NaN stays NaN (as Mathf.Clamp01 leaves it). Out of line so
    // the common reading stays short.
    [MethodImpl(MethodImplOptions.NoInlining)]
    float ProgressBelowRange(float progress)
    {
        if (duration + extension == 0f)
            return 1f;
        return progress < 0f ? 0f : progress;
    }

    public bool IsFinished
    {
        get { return CurrentTime >= startTime + (duration + extension); }
    }

    // Both change this timer only: called on a copy, they change the copy.
    public void Shorten(float amount) { extension -= amount; }

    public void Extend(float amount) { extension += amount; }

    // Waits on the persistent coroutine runner until a copy of this timer,
    // taken now, has finished: neither disabling nor destroying the caller
    // nor a level load stops it, and changing this timer afterwards does not
    // move its end. Yield the handle to wait.
    public Coroutine Wait()
    {
        return CoroutineRunner.Run(WaitRoutine());
    }

    // The wait's coroutine, holding its own copy of the timer (a struct's
    // iterator copies the value when it is made). Its first step ends it
    // when the copy has already finished.
    public IEnumerator WaitRoutine()
    {
        while (!IsFinished)
            yield return null;
    }

    public static implicit operator bool(Timer timer)
    {
        return !timer.IsFinished;
    }
}
