// The engine seeds its generator from the clock, so a level laid out or
// populated at random differs from run to run. A probe that reads frames of
// such a level installs a generator of fixed seed in the game's random seams
// before the level loads: the layout and the spawns are then the same every
// run, and a frame check does not pass or fail by the draw.
static class SeededGameRandom
{
    internal static void Install(int seed)
    {
        System.Random seeded = new System.Random(seed);
        GameRandom.range = (min, max) => min < max ? seeded.Next(min, max) : min;
        GameRandom.value = () => (float)seeded.NextDouble();
        GameRandom.floatRange = (min, max) => min + (max - min) * (float)seeded.NextDouble();
        // Uniform on the sphere: a uniform height and a uniform turn about it.
        GameRandom.onUnitSphere = () =>
        {
            double z = 2.0 * seeded.NextDouble() - 1.0, turn = 2.0 * System.Math.PI * seeded.NextDouble();
            double across = System.Math.Sqrt(1.0 - z * z);
            return new OvanaEngine.Vector3((float)(across * System.Math.Cos(turn)), (float)(across * System.Math.Sin(turn)), (float)z);
        };
        CommonUtil.shared = seeded;
    }
}
