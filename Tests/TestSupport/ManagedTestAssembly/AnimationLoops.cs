using OvanaEngine;

// Loops of the animation benchmarks: a state's normalizedTime read from
// script code against a managed field read as often.
namespace OvanaTests
{
    public static class AnimationLoops
    {
        static AnimationState state;
        static float field = 0.25f;

        // A component playing a one-second clip, a quarter through.
        public static void Prepare(int unused)
        {
            GameObject owner = new GameObject("Animation benchmark");
            Animation animation = owner.AddComponent<Animation>();
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 1, 1));
            animation.AddClip(clip, "Slide");
            animation.Play("Slide");
            state = animation["Slide"];
            state.normalizedTime = 0.25f;
        }

        public static float NormalizedTimeReads(int count)
        {
            AnimationState s = state;
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += s.normalizedTime;
            return sum;
        }

        public static float FieldReads(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
                sum += field;
            return sum;
        }
    }
}
