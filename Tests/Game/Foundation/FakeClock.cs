namespace GameTests.Foundation
{
    // The game's two clocks as numbers a test sets: the scaled game clock
    // and real time, installed through the clock seam.
    sealed class FakeClock
    {
        public float game;
        public float real;

        public FakeClock(float game = 0f, float real = 0f)
        {
            this.game = game;
            this.real = real;
            GameClock.gameTime = () => this.game;
            GameClock.realTime = () => this.real;
        }

        // Both clocks on by seconds, as at time scale 1.
        public void Advance(float seconds)
        {
            game += seconds;
            real += seconds;
        }
    }
}
