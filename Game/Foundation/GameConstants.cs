// Every literal text the game chooses for itself: tags, layers, object names,
// message and coroutine names, text keys, resource paths, log texts and the
// game-service names. The data builder reads this class through the runtime
// it starts: it registers every Tags and Layers entry with the tag manager
// (a built-in name is kept, any other tag gets the next user tag, any other
// layer the next user layer from 8 on, in the order written here) and
// refuses a build when an entry it asks for is missing or empty, when two
// entries name one tag or layer, or when the layers outgrow the 24 user
// layers. Method names are written with nameof.
public static class GameConstants
{
    public static class Tags
    {
        // The built-in tag of the camera that Camera.main answers.
        public const string Camera = "MainCamera";
        // The level's spawn-point grid.
        public const string SpawnGrid = "SpawnGrid";
        // The level's points table, beside the score listener.
        public const string Scoring = "Scoring";
    }

    public static class Layers
    {
        public const string Ground = "Ground";
    }

    public static class Objects
    {
        // The persistent object that runs coroutines for code that is no behaviour.
        public const string CoroutineRunner = "Coroutine Runner";
    }

    // Names of messages sent by name.
    public static class Messages
    {
        // What both spawners send a unit they have just made.
        public const string Spawned = nameof(UnitDescriptor.OnSpawned);
    }

    // Names of coroutines started and stopped by name.
    public static class Coroutines
    {
    }

    public static class TextKeys
    {
    }

    public static class Resources
    {
    }

    public static class Social
    {
    }

    // The properties a scrolling material carries, as the game's scrolling shader names them.
    public static class Properties
    {
        public const string ScrollSpeed = "_ScrollSpeed";
        public const string ScrollScale = "_ScrollScale";
        public const string ScrollOffset = "_ScrollOffset";
        public const string FirstScrollMatrix = "_ScrollMatrix1";
        public const string SecondScrollMatrix = "_ScrollMatrix2";
    }

    // Log and error texts.
    public static class Logs
    {
        public const string TakeFromNullList = "TakeRandom: the list is null";
        public const string TakeFromEmptyList = "TakeRandom: the list is empty";
    }
}
