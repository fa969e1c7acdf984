using System.Collections;
using OvanaEngine;

// Runs coroutines for code that is no behaviour: one runner on a game object
// of its own, made on first use and kept across level loads, so that its
// coroutines outlive whoever started them.
public class CoroutineRunner : MonoBehaviour
{
    static CoroutineRunner instance;

    // The runner; a new one when there is none yet or its object was destroyed.
    public static CoroutineRunner Instance
    {
        get
        {
            if (instance == null)
            {
                GameObject holder = new GameObject(GameConstants.Objects.CoroutineRunner);
                instance = holder.AddComponent<CoroutineRunner>();
                Object.DontDestroyOnLoad(holder);
            }
            return instance;
        }
    }

    // Starts the routine on the runner; its first step runs before this returns.
    public static Coroutine Run(IEnumerator routine)
    {
        return Instance.StartCoroutine(routine);
    }

    // Stops every coroutine of this runner.
    public void StopAll()
    {
        StopAllCoroutines();
    }
}
