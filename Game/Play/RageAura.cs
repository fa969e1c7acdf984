using System.Collections;
using OvanaEngine;

// While the giant is in rage its normal look fades out and an aura fades
// in; when rage ends the aura fades out and the normal look returns. It
// watches the rage flag of the giant's relay every frame. The giant does
// not exist when the level starts (its spawner makes it), so the relay is
// found through the giant spawner (Tags.Spawner): at once when the spawner
// has spawned already, else when it spawns.
//
// Every fade moves only the alpha of one colour of a material
// (Properties.AuraColor); red, green and blue stay.
//
// Sections: fields; start; watching; fades.
public class RageAura : MonoBehaviour
{
    // ---- Fields -------------------------------------------------------------------------------------
    public Animation auraAnimation;
    // The normal look.
    public Renderer firstRenderer;
    public Renderer secondRenderer;
    public Renderer auraRenderer;
    // Taken at start: the material of this object's own renderer.
    public Material auraMaterial;
    // The giant's relay, set when the giant is spawned.
    public EventRelay relay;
    // Taken at start: the normal look's alphas, which the fade out returns to.
    public float firstAlpha;
    public float secondAlpha;
    // Seconds.
    public float fadeInTime;
    public float fadeOutTime;
    // The aura is shown or fading in.
    public bool active;
    // A cross-fade runs.
    public bool fading;

    // The aura's alpha while it is shown.
    public const float AuraAlpha = 0.5f;

    // ---- Start --------------------------------------------------------------------------------------
    void Start()
    {
        auraMaterial = renderer.material;
        firstAlpha = firstRenderer.material.GetColor(GameConstants.Properties.AuraColor).a;
        secondAlpha = secondRenderer.material.GetColor(GameConstants.Properties.AuraColor).a;
        SetAlpha(auraMaterial, 0f);
        PrefabSpawner spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        if (spawner.Instance == null)
            spawner.Spawned += OnSpawned;
        else
            OnSpawned(spawner.Instance);
    }

    public void OnSpawned(GameObject spawned)
    {
        relay = spawned.GetComponent<EventRelay>();
    }

    // ---- Watching -----------------------------------------------------------------------------------
    // A change of rage during a fade is taken up once the fade has ended.
    void Update()
    {
        if (relay == null || fading)
            return;
        if (!relay.rageActive && active)
            StartCoroutine(FadeOutRoutine());
        else if (relay.rageActive && !active)
            StartCoroutine(FadeInRoutine());
    }

    // ---- Fades --------------------------------------------------------------------------------------
    // The two fades beside the awaited one are as long, so all three end in one frame.
    public IEnumerator FadeInRoutine()
    {
        fading = true;
        active = true;
        StartCoroutine(FadeAlpha(0f, fadeInTime, firstRenderer));
        StartCoroutine(FadeAlpha(0f, fadeInTime, secondRenderer));
        yield return StartCoroutine(FadeAlpha(AuraAlpha, fadeInTime, auraRenderer));
        firstRenderer.enabled = false;
        secondRenderer.enabled = false;
        auraAnimation.Play();
        fading = false;
    }

    public IEnumerator FadeOutRoutine()
    {
        fading = true;
        active = false;
        auraAnimation.Blend(GameConstants.Clips.RageAura, 0f, 0f);
        firstRenderer.enabled = true;
        secondRenderer.enabled = true;
        StartCoroutine(FadeAlpha(firstAlpha, fadeOutTime, firstRenderer));
        StartCoroutine(FadeAlpha(secondAlpha, fadeOutTime, secondRenderer));
        yield return StartCoroutine(FadeAlpha(0f, fadeOutTime, auraRenderer));
        fading = false;
    }

    // The colour of the renderer's material from where it stands to the alpha.
    public IEnumerator FadeAlpha(float target, float seconds, Renderer r)
    {
        Timer timer = new Timer(seconds);
        Material material = r.material;
        Color from = material.GetColor(GameConstants.Properties.AuraColor);
        Color to = from;
        to.a = target;
        while (timer)
        {
            material.SetColor(GameConstants.Properties.AuraColor, Color.Lerp(from, to, timer.Progress));
            yield return null;
        }
        material.SetColor(GameConstants.Properties.AuraColor, to);
    }

    static void SetAlpha(Material material, float alpha)
    {
        Color color = material.GetColor(GameConstants.Properties.AuraColor);
        color.a = alpha;
        material.SetColor(GameConstants.Properties.AuraColor, color);
    }
}
