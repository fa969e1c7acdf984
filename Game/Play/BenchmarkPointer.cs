using OvanaEngine;

// The pointer of a benchmark run: a sweep across the screen from left to
// right once every 5 seconds of game time, 100 pixels above the bottom edge.
public static class BenchmarkPointer
{
    const float SweepsPerSecond = 0.2f;
    const float Height = 100f;

    public static Vector2 Position()
    {
        return new Vector2(Screen.width * ((GameClock.gameTime() * SweepsPerSecond) % 1f), Height);
    }
}
