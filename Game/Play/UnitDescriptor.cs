using OvanaEngine;

// What kind of unit an object is. Scoring and statistics key every table by
// the unit type, never by an object's name, class or tag.
public class UnitDescriptor : MonoBehaviour
{
    // Set in the scene or on the prefab; the meaning of a value is the
    // scene's (which prefabs carry it) and the tables' keyed by it.
    public enum UnitType
    {
        Peasant = 0,
        Farmer = 1,
        Soldier = 2,
        Archer = 3,
        House = 4,
        Cart = 5,
        Fence = 6,
        Tower = 7,
        Barn = 8,
        Windmill = 9,
        Well = 10,
        Haystack = 11,
        Tree = 12,
        // What a chaser's strike reports when it damages its target.
        ChaserStrike = 13,
        Cow = 14,
        Sheep = 15,
        Catapult = 16,
        // Its credited score plays the first sound of the score listener's pair.
        Bell = 17,
        // A unit on the player's side: striking it costs points.
        Friend = 18,
        // What the presentation's damage to the giant reports.
        GiantDamage = 19,
    }

    public UnitType unitType;

    // The spawn message both spawners send a unit they have just made
    // (GameConstants.Messages.Spawned names it); it counts the unit as added
    // after the level started.
    public void OnSpawned()
    {
        GameStats.IncrementCount2(unitType);
    }
}
