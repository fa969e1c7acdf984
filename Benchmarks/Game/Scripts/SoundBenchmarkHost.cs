using System;
using OvanaEngine;

// A random sound player over eight assets of script-made clips, and a bare
// source of the first clip; plays either many times a frame and counts the
// bytes each loop allocates.
public class SoundBenchmarkHost : MonoBehaviour
{
    const int AssetCount = 8;
    RandomSoundPlayer randomPlayer;
    AudioSource bareSource;
    long allocated;

    public bool Make()
    {
        randomPlayer = gameObject.AddComponent<RandomSoundPlayer>();
        randomPlayer.player = gameObject.AddComponent<AudioPlayer>();
        randomPlayer.playOnStart = false;
        // Every call takes the whole way: pick, record, play.
        randomPlayer.allowRapidRepeats = true;
        for (int i = 0; i < AssetCount; ++i)
        {
            AudioAsset asset = new AudioAsset();
            asset.clip = AudioClip.Create("Benchmark Clip " + i, 4410, 1, 44100, false, false);
            if (asset.clip == null)
                return false;
            randomPlayer.assets.Add(asset);
        }
        bareSource = new GameObject("Bare Source").AddComponent<AudioSource>();
        bareSource.clip = randomPlayer.assets[0].clip;
        return true;
    }

    public void PlayRandom(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
            randomPlayer.Play();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }

    public void PlayBare(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        for (int i = 0; i < count; ++i)
            bareSource.Play();
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
    }

    // The bytes the last loop allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
