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
        // The giant's object: its mover, speed blender and aiming (a built-in tag).
        public const string Player = "Player";
        // The interface: the manager's object (the scene's "Interface" root) and every element's.
        public const string InterfaceManager = "InterfaceManager";
        public const string InterfaceElement = "InterfaceElement";
    }

    public static class Layers
    {
        public const string Ground = "Ground";
        // What the giant can strike, grab or pick up.
        public const string Units = "Units";
    }

    public static class Objects
    {
        // The persistent object that runs coroutines for code that is no behaviour.
        public const string CoroutineRunner = "Coroutine Runner";
        // The root of a scene's interface: the text tables' loader and the interface manager.
        public const string Interface = "Interface";
        // The scene object of the time-scale requests' arbiter.
        public const string TimeScaleManager = "Time Scale Manager";
        // The target selector's stand-in target when nothing is under the pointer.
        public const string FallbackTarget = "Fallback Target";

        // The sounds and music.
        // What AudioPlayer.PlayAtPoint makes to play one sound and go.
        public const string OneShotSound = "One Shot Sound";
        public const string MusicManager = "Music Manager";
        // A track's player under the manager: the asset's name in the slot (composite formatting).
        public const string MusicPlayerFormat = "Music: {0}";
        // Appended to a player's name when its fade-out starts.
        public const string MusicFadingSuffix = " (fading out)";
        // An interface element's object: this name while its id is the default
        // one, else the prefix, the id and the suffix.
        public const string DefaultElement = "Interface Element";
        public const string ElementPrefix = "Element (";
        public const string ElementSuffix = ")";
    }

    // Names of messages sent by name.
    public static class Messages
    {
        // What both spawners send a unit they have just made.
        public const string Spawned = nameof(UnitDescriptor.OnSpawned);

        // The sound triggers and relays that content fires by name.
        public const string PeriodicSound = nameof(PeriodicSoundRelay.PlayPeriodicSound);
        public const string ChanceSound = nameof(ChanceSoundRelay.PlayChanceSound);
        public const string NextSound = nameof(CyclingSoundRelay.PlayNextSound);
        public const string SoundA = nameof(SoundRelayA.PlaySoundA);
        public const string SoundB = nameof(SoundRelayB.PlaySoundB);
        public const string SoundC = nameof(SoundRelayC.PlaySoundC);
        public const string FirstSound = nameof(DualSoundTrigger.PlayFirstSound);
        public const string SecondSound = nameof(DualSoundTrigger.PlaySecondSound);
        public const string AssetSound = nameof(AssetSoundTrigger.PlaySound);
        // What the interface manager sends each of its listeners after a relayout.
        public const string LayoutChanged = "OnLayoutChanged";
    }

    // Names of coroutines started and stopped by name.
    public static class Coroutines
    {
        // An attack target's collider back on after its cooldown.
        public const string Cooldown = nameof(AttackTarget.CooldownRoutine);
        // The sound players'.
        public const string Fade = nameof(AudioPlayer.FadeRoutine);
        public const string DestroyWhenFinished = nameof(AudioPlayer.DestroyWhenFinishedRoutine);
    }

    // The keys every text table holds (the data builder refuses a table that
    // lacks one). Placeholders are numbered from 1 between the delimiters of
    // Resources.
    public static class TextKeys
    {
        public const string Start = "title.start";
        public const string Loading = "loading.caption";
        public const string Continue = "loading.continue";
        public const string PauseTitle = "pause.title";
        public const string Resume = "pause.resume";
        public const string Quit = "pause.quit";
        public const string RageAnnouncement = "hud.rage";
        public const string WeaponBonus = "hud.weaponBonus";
        public const string ResultsTitle = "results.title";
        // {1}: the number of units to reach.
        public const string FirstObjective = "results.objective1";
        // {1}: the points, {2}: the level's name.
        public const string ScoreLine = "results.scoreLine";
    }

    public static class Resources
    {
        // The text table of a language: the resource at this path with the
        // language in the slot (composite formatting).
        public const string TextTablePath = "Texts/{0}";
        // The language whose table is loaded when the stored one has none.
        public const string DefaultLanguage = "en";
        // The player-preferences key the application shell writes the device's language under.
        public const string LanguageKey = "phoneLanguage";
        // A text table document's members: two header members, whose values
        // are not read, and the object of texts.
        public const string TableLanguageMember = "language";
        public const string TableVersionMember = "version";
        public const string TableTextsMember = "texts";
        // A numbered placeholder: opening delimiter, the number from 1, closing delimiter.
        public const string PlaceholderOpening = "{";
        public const string PlaceholderClosing = "}";
        // What a lookup answers while no text table is installed.
        public const string NoTableText = "[no text table]";
        // Key-value data files: the resource at this prefix followed by the file's name.
        public const string KeyValueDataPrefix = "Data/";
    }

    public static class Social
    {
    }

    // The ids of the interface elements the scenes hold, by which screens and
    // the HUD ask the interface manager for rectangles, cells and styles.
    public static class Elements
    {
        // A new element's id, until the scene names it.
        public const string Default = "unnamed";
        // The title screen's caption, drawn in the skin's style of this name.
        public const string Title = "title";
        // The mute button: the rectangle it is drawn in and the one a press hits.
        public const string MuteButton = "mute.button";
        public const string MuteButtonHitArea = "mute.hitArea";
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

        // The text tables. The loading line names the language after it; the
        // missing-language line is composite ({0} the stored language, {1}
        // the default one).
        public const string LoadingTextTable = "Localization: loading the text table of language ";
        public const string MissingLanguage = "Localization: there is no text table for '{0}', loading '{1}' instead";
        public const string NoLanguage = "Localization: the player preferences hold no language under '" +
                                         Resources.LanguageKey + "'";
        public const string NoTextTable = "Localization: there is no text table for the default language '" +
                                          Resources.DefaultLanguage + "'";
        public const string EmptyTextTable = "Text table: the document is empty or not JSON";
        // The invalid-document message: these three around the table's name
        // and the whole document text.
        public const string InvalidTextTable = "Text table '";
        public const string InvalidTextTableText = "' is not a valid text table: ";
        public const string InvalidTextTableEnd = " (the root must be an object with the members '" +
                                                  Resources.TableLanguageMember + "', '" +
                                                  Resources.TableVersionMember + "' and '" +
                                                  Resources.TableTextsMember + "', the last an object of texts)";
        // Composite: {0} the key, {1} the value's type.
        public const string TextNotString = "Text table: the text of '{0}' is a {1}, not a string or null";
        // Composite: {0} the table's name, {1} the position.
        public const string NestedValueFailed = "Text table '{0}': a nested value could not be read at position " +
                                                "{1} and was taken as null; texts after it may be missing";
        public const string NotTextAsset = "Text table: the asset is not a text asset";
        // The key-value data failure line, followed by the whole document text.
        public const string KeyValueDataFailed = "Key-value data: the document could not be read: ";
        // Composite: {0} the resource path.
        public const string KeyValueFileMissing = "Key-value data: there is no text asset at '{0}'";

        // The animation library. Composite: {0} the clip's name.
        public const string UnsetMixingTransform = "AnimationEntry: the exclusive mixing list of clip '{0}' holds an " +
                                                   "item without a transform (or the library's transform list a " +
                                                   "missing transform); it is skipped";
        // The missing-entry error: these three around the clip's name, the
        // library's object name and the lookup's own message.
        public const string MissingEntry = "AnimationLibrary: no entry for clip '";
        public const string MissingEntryObject = "' in the library of '";
        public const string MissingEntryReason = "': ";
        // The interface manager. A tagged object without an element: its name,
        // then this. An id that is not registered, and an id taken twice at
        // wake-up: the first text, the id, the second.
        public const string NotAnElement = " is tagged as an interface element but has no InterfaceElement; skipped";
        public const string UnknownElement = "InterfaceManager: no element has the id '";
        public const string UnknownElementEnd = "'";
        public const string DuplicateElement = "InterfaceManager: the id '";
        public const string DuplicateElementEnd = "' is taken by two elements; the first keeps it";
        public const string EditorInstanceWhilePlaying =
            "InterfaceManager: the editor instance is for edit mode only, not while the game plays";
        public const string NoEditorInstance = "InterfaceManager: no object tagged '" + Tags.InterfaceManager +
                                               "' carries an InterfaceManager";
    }
}
