using System;
using System.Threading;
using OvanaEngine;

namespace OvanaTests
{
    // A script filter that halves what it is given and counts its blocks
    // (the kit may call it on its mixer thread).
    public class HalvingFilter : MonoBehaviour
    {
        public static int blocks;
        public static int lastChannels;
        public static int lastLength;

        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; i++)
                data[i] *= 0.5f;
            lastChannels = channels;
            lastLength = data.Length;
            Interlocked.Increment(ref blocks);
        }
    }

    // A filter that ruins the block, then throws: the block must pass as it came.
    public class ThrowingFilter : MonoBehaviour
    {
        public static int blocks;

        void OnAudioFilterRead(float[] data, int channels)
        {
            Interlocked.Increment(ref blocks);
            for (int i = 0; i < data.Length; i++)
                data[i] = 9.0f;
            throw new InvalidOperationException("filter failed");
        }
    }

    // A filter played by a source without a clip: a constant 0.25 on every channel.
    public class ConstantFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; i++)
                data[i] = 0.25f;
        }
    }

    // Script-made clips: each reader call's array length, the position calls.
    public static class ScriptClipCases
    {
        static string calls = "";
        static int position;

        public static string TakeCalls()
        {
            string text = calls;
            calls = "";
            return text;
        }

        static void Reader(float[] data)
        {
            calls += "read " + data.Length + ";";
            for (int i = 0; i < data.Length; i++)
                data[i] = (position + i) * 0.0001f;
            position += data.Length;
        }

        static void SetPosition(int newPosition)
        {
            calls += "position " + newPosition + ";";
            position = newPosition;
        }

        public static AudioClip Make(int lengthSamples, int channels, int frequency, bool stream)
        {
            position = 0;
            return AudioClip.Create("ScriptClip", lengthSamples, channels, frequency, false, stream, Reader, SetPosition);
        }

        public static AudioClip MakeWithoutCallbacks(int lengthSamples, int channels)
        {
            return AudioClip.Create("Silent", lengthSamples, channels, 44100, false, false);
        }

        public static AudioClip MakeThrowing()
        {
            return AudioClip.Create("Throwing", 100, 1, 44100, false, false, data => { throw new InvalidOperationException("reader failed"); });
        }

        // The exception's class name, or "no exception".
        public static string CreateWithNullName()
        {
            try
            {
                AudioClip.Create(null, 100, 1, 44100, false, false, Reader);
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
        }
    }

    // The audio bindings from script code.
    public static class AudioBindingCases
    {
        public static void Play(AudioSource source, long delay)
        {
            source.Play((ulong)delay);
        }

        public static string ClearClip(AudioSource source)
        {
            source.clip = null;
            return "playing " + source.isPlaying + " clip " + (source.clip == null ? "null" : source.clip.name);
        }

        public static void SetFive(AudioClip clip, float value)
        {
            clip.SetData(new float[] { value, value, value, value, value }, 0);
        }

        public static float[] Get(AudioClip clip, int count, int offset)
        {
            float[] data = new float[count];
            clip.GetData(data, offset);
            return data;
        }

        public static void SetListenerVolume(float volume)
        {
            AudioListener.volume = volume;
        }
    }
}
