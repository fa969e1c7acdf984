using System.Collections;
using OvanaEngine;

// A short salvo at fixed targets when the giant completes a path: three
// shots, each with the salvo sound, from random launchers at random targets.
public class Bombardment : MonoBehaviour
{
    public const int Shots = 3;

    public AudioPlayer player;
    public AudioAsset salvoSound;
    public ProjectileLauncher[] launchers;
    public Transform[] targets;

    void Start()
    {
        GameEvents.PathCompleted += OnPathCompleted;
    }

    void OnDestroy()
    {
        GameEvents.PathCompleted -= OnPathCompleted;
    }

    void OnPathCompleted()
    {
        StartCoroutine(GameConstants.Artillery.Salvo);
    }

    public void StopSalvo()
    {
        StopCoroutine(GameConstants.Artillery.Salvo);
    }

    public void Fire(ProjectileLauncher launcher, Vector3 point)
    {
        launcher.Launch(point, Vector3.zero);
    }

    IEnumerator SalvoRoutine()
    {
        for (int shot = 0; shot < Shots; ++shot)
        {
            if (player != null)
                player.Play(salvoSound);
            ProjectileLauncher launcher = (ProjectileLauncher)RandomArrayElement.Pick(launchers);
            Transform aim = (Transform)RandomArrayElement.Pick(targets);
            Fire(launcher, aim.position);
            yield return new WaitForSeconds(GameRandom.floatRange(0.2f, 0.3f));
        }
    }
}
