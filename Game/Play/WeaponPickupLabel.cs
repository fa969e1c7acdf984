using OvanaEngine;

// The bonus label at the giant's weapon whenever the giant takes one up.
// It only shows the bonus: no score is recorded here. The spawner
// subscription is left in place at the end: the spawner lives in the same
// level and ends with it.
public class WeaponPickupLabel : MonoBehaviour
{
    public const int BonusPoints = 500;
    public const float RiseSpeed = -100f;

    public WorldLabelSpawner labelSpawner;
    public PrefabSpawner giantSpawner;
    // Set when the giant is spawned.
    public GiantCombat combat;

    void Start()
    {
        giantSpawner.Spawned += OnGiantSpawned;
        GameEvents.WeaponPickedUp += OnWeaponPickedUp;
    }

    void OnDestroy()
    {
        GameEvents.WeaponPickedUp -= OnWeaponPickedUp;
    }

    public void OnGiantSpawned(GameObject spawned)
    {
        combat = spawned.GetComponent<GiantCombat>();
    }

    // Whatever weapon was taken up, the same label.
    public void OnWeaponPickedUp(GiantCombat.WeaponMode mode)
    {
        labelSpawner.Spawn(Localization.Get(GameConstants.TextKeys.WeaponBonus), BonusText(),
                           combat.weaponRenderer.transform.position, ScoreLabelSpawner.GainColour, RiseSpeed, 1f,
                           false);
    }

    public static string BonusText()
    {
        return ScoreLabelSpawner.ScoreText(BonusPoints);
    }
}
