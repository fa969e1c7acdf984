using OvanaEngine;

// Dresses a character when it starts: one of two body models, with an even
// chance each, is made at the character's place under its transform, told
// its owner through its model link, and named for the model; the character
// itself takes a first name drawn from the names. A model that is no game
// object fails with the cast error, one without a model link with the
// null-reference error, both after the model was made.
public class CharacterModelPicker : MonoBehaviour
{
    const int NameCount = 16;

    public Object firstModel;
    public Object secondModel;
    public string[] names = {
        GameConstants.FirstNames.First, GameConstants.FirstNames.Second, GameConstants.FirstNames.Third,
        GameConstants.FirstNames.Fourth, GameConstants.FirstNames.Fifth, GameConstants.FirstNames.Sixth,
        GameConstants.FirstNames.Seventh, GameConstants.FirstNames.Eighth, GameConstants.FirstNames.Ninth,
        GameConstants.FirstNames.Tenth, GameConstants.FirstNames.Eleventh, GameConstants.FirstNames.Twelfth,
        GameConstants.FirstNames.Thirteenth, GameConstants.FirstNames.Fourteenth, GameConstants.FirstNames.Fifteenth,
        GameConstants.FirstNames.Sixteenth,
    };

    void Start()
    {
        bool first = GameRandom.range(0, 2) == 0;
        Transform owner = transform;
        GameObject model = (GameObject)Object.Instantiate(first ? firstModel : secondModel, owner.position,
                                                          owner.rotation);
        model.transform.parent = owner;
        model.GetComponent<ModelLink>().ownerTransform = owner;
        // Sixteen, whatever the scene left in the array, as the names were made.
        gameObject.name = names[GameRandom.range(0, NameCount)];
        model.name = first ? GameConstants.ModelNames.First : GameConstants.ModelNames.Second;
    }
}
