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

        // The giant's spawner: the triggers and the defenders find the giant through it.
        public const string Spawner = "Spawner";
        // The giant's strikes and weapon.
        // A weapon lying in the level; also the text of the giant's pick-up clip.
        public const string PickUp = "PickUp";
        // What a hit from this object's collider counts for the player: the giant's hit box.
        public const string FirstHitter = "FirstHitter";
        // What a hit from this object's collider counts for the player: the giant's swung weapon.
        public const string SecondHitter = "SecondHitter";
        // The level's hint queue, on which every hint list queues its hints.
        public const string HintQueue = "HintQueue";
    }

    public static class Layers
    {
        public const string Ground = "Ground";
        // What the giant can strike, grab or pick up.
        public const string Units = "Units";
        // The giant's own colliders: its hit box.
        public const string Giant = "Giant";
        // What only the overlay camera shows: the interface's 3-D pictures.
        public const string Overlay = "Overlay";
        // A camera whose culling mask holds this layer is never tinted by the camera fade.
        public const string FadeExcluded = "NoCameraFade";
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
        // The persistent services of the interface: the screen fader and the rectangle animator.
        public const string ScreenFader = "Screen Fader";
        public const string RectAnimator = "Rect Animator";
        // The playable level's world-label spawner, which the event relay finds by this name.
        public const string LabelSpawner = "World Labels";
        // The level's giant spawner, which carries Tags.Spawner.
        public const string GiantSpawner = "Giant Spawner";

        // The giant's weapon sounds, which its combat finds when it starts.
        public const string WeaponSounds = "Weapon Sounds";
        // The weapon swing's zones beside the giant and the marker of the travel direction.
        public const string SwingZoneForward = "Swing Zone Forward";
        public const string SwingZoneReverse = "Swing Zone Reverse";
        public const string SwingMarker = "Swing Marker";

        // The title screen's own scene objects (its camera and backdrop),
        // activated when the title is shown.
        public const string Menu = "Menu";
        // The score listener's sound pair, whose first sound a credited bell rings.
        public const string ScoreSounds = "Score Sounds";

        // The camera fade's persistent object.
        public const string CameraFader = "Camera Fader";
        // The level's HUD: the progress bar, the rage meter and the score display.
        public const string Hud = "HUD";
        // The playable level's hint queue (Tags.HintQueue) and its two text styles.
        public const string HintQueue = "Hint Queue";
        public const string HintTextStyle = "Hint Text Style";
        public const string HintSubtextStyle = "Hint Subtext Style";
        // The playable level's scripted moments: the timeline whose clip calls
        // the sequence commands, and the orthographic camera of the
        // interface's 3-D pictures with its emblem.
        public const string LevelTimeline = "Level Timeline";
        public const string OverlayCamera = "Overlay Camera";
        public const string Emblem = "Emblem";
    }

    // Names of messages sent by name.
    public static class Messages
    {
        // What both spawners send a unit they have just made.
        public const string Spawned = nameof(UnitDescriptor.OnSpawned);
        // What a timed camera shot tells its object and its parents, with
        // the shot as the value, when it is activated and deactivated.
        public const string ShotActivated = "OnCameraShotActivated";
        public const string ShotDeactivated = "OnCameraShotDeactivated";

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

        // The spawners, triggers and small scene behaviours that content reaches by name.
        public const string Spawn = nameof(PrefabSpawner.Spawn);
        public const string Apply = nameof(SpeedModeTrigger.Apply);
        public const string Run = nameof(RepeatSpawner.Run);
        public const string Strike = nameof(TagFollower.Strike);
        public const string Rise = nameof(Riser.Rise);
        public const string DestroySelf = nameof(SelfDestroyer.DestroySelf);
        public const string DestroyTarget = nameof(TargetDestroyer.DestroyTarget);
        public const string Sink = nameof(Sinker.Sink);
        public const string StrongShake = nameof(ShakingActor.StrongShake);
        public const string LightShake = nameof(ShakingActor.LightShake);
        public const string ExtraMove = nameof(ShakingActor.ExtraMove);
        public const string Act = nameof(ShakingActor.Act);
        public const string React = nameof(ShakingActor.React);
        public const string ChosenFirstSound = nameof(VariantChooser.PlayChosenFirstSound);
        public const string TriggerChosen = nameof(VariantChooser.TriggerChosen);

        // The point spawner and the shake trigger, called by scene events (the bell tower's swing).
        public const string SpawnFirst = nameof(PointSpawner.SpawnFirst);
        public const string SpawnSecond = nameof(PointSpawner.SpawnSecond);
        public const string Shake = nameof(ShakeTrigger.Shake);

        // The peasant spawner's start, sent by the giant spawner's start clip
        // until the level flow calls it.
        public const string StartSpawning = nameof(PeasantSpawner.StartSpawning);

        // What a replacing or model-swap hit receiver sends the replacement
        // it made, with the hit (a HitInfo) as the value.
        public const string Hit = "OnHit";
        // The giant spawner's start clip: the segment listener subscribes after the spawn.
        public const string Subscribe = nameof(SegmentListener.Subscribe);
        // The level flow's relays, sent by content (the giant spawner's start
        // clip sends the manual node's).
        public const string TriggerManualNode = nameof(SequenceTriggerRelayB.TriggerManualNode);
        public const string TriggerPathEndNode = nameof(SequenceTriggerRelayA.TriggerPathEndNode);
        // The sequence commands that timelines and messages call by name, and
        // the level flow's load of the next level.
        public const string LogNote = nameof(SequenceCommands.LogNote);
        public const string LoadTextTable = nameof(SequenceCommands.LoadTextTable);
        public const string SwitchOn = nameof(SequenceCommands.SwitchOn);
        public const string SwitchOff = nameof(SequenceCommands.SwitchOff);
        public const string LoadNextLevelAdditive = nameof(SequenceCommands.LoadNextLevelAdditive);
        public const string TimeNormal = nameof(SequenceCommands.TimeNormal);
        public const string TimeStop = nameof(SequenceCommands.TimeStop);
        public const string TimeResume = nameof(SequenceCommands.TimeResume);
        public const string ReturnToMenu = nameof(SequenceCommands.ReturnToMenu);
        public const string LoadNextLevel = nameof(NextLevelLoader.LoadNextLevel);
    }

    // Names of coroutines started and stopped by name.
    public static class Coroutines
    {
        // An attack target's collider back on after its cooldown.
        public const string Cooldown = nameof(AttackTarget.CooldownRoutine);
        // The camera shots' own: a timed shot's end, a dolly's move and the
        // path-follow shot's settings blend.
        public const string TimedShotEnd = nameof(TimedShot.EndAfterDuration);
        public const string DollyMove = nameof(DollyShot.MoveRoutine);
        public const string BlendSettings = nameof(PathFollowShot.BlendSettingsRoutine);
        // The sound players'.
        public const string Fade = nameof(AudioPlayer.FadeRoutine);
        public const string DestroyWhenFinished = nameof(AudioPlayer.DestroyWhenFinishedRoutine);
        // A world label's life: rise, fade, then its object's end.
        public const string LabelLifetime = nameof(WorldLabel.LifetimeRoutine);
        // One move of an interface element's rectangle, started with its data as the argument.
        public const string RectAnimation = nameof(RectAnimator.AnimateRoutine);

        // The spawners, triggers and small scene behaviours'.
        public const string Repeat = nameof(RepeatSpawner.RepeatRoutine);
        public const string SteeringBlend = nameof(SteeringLimitBlender.BlendRoutine);
        public const string AttackFadeOut = nameof(TagFollower.FadeOutAttackRoutine);
        public const string Rising = nameof(Riser.RiseRoutine);
        public const string Sinking = nameof(Sinker.SinkRoutine);
        public const string Action = nameof(ShakingActor.ActionRoutine);
        public const string Reaction = nameof(ShakingActor.ReactionRoutine);
        // The giant's actions, the carry of a grabbed target, taking a weapon in
        // hand, and a sweep of its hit box.
        public const string Attack = nameof(GiantCombat.AttackRoutine);
        public const string Grab = nameof(GiantCombat.GrabRoutine);
        public const string PickUp = nameof(GiantCombat.PickUpRoutine);
        public const string Carry = nameof(GiantCombat.CarryRoutine);
        public const string TakeWeapon = nameof(GiantCombat.TakeWeaponRoutine);
        public const string Sweep = nameof(GiantSweeper.SweepRoutine);
        // The attack input's sequence, the torso aim's loop and blends, and the weapon swing.
        public const string AttackSequence = nameof(AttackInput.AttackSequenceRoutine);
        public const string AimLoop = nameof(TorsoAim.AimLoopRoutine);
        public const string WeightBlend = nameof(TorsoAim.WeightBlendRoutine);
        public const string BlendOut = nameof(TorsoAim.BlendOutRoutine);
        public const string Swing = nameof(GiantSwing.SwingRoutine);

        // A character's global speed fade and the speed-driven animation's watch.
        public const string SpeedFade = nameof(AnimationSpeedController.FadeGlobalRoutine);
        public const string WatchSpeed = nameof(SpeedAnimator.WatchSpeed);

        // The loading screens' own (both designs carry the same member names).
        public const string LoadingIntro = nameof(LoadingScreen.IntroRoutine);
        public const string LoadingTips = nameof(LoadingScreen.TipRoutine);
        public const string LoadingButtonFadeIn = nameof(LoadingScreen.ButtonFadeInRoutine);
        public const string LoadingContinue = nameof(LoadingScreen.ContinueRoutine);
        public const string LoadingFadeOutAll = nameof(LoadingScreen.FadeOutAllRoutine);
        public const string LoadingFooterFade = nameof(LoadingScreen.FooterFadeRoutine);
        public const string ColumnContentFade = nameof(ColumnLoadingScreen.ContentFadeRoutine);
        public const string ColumnCaptionFade = nameof(ColumnLoadingScreen.CaptionFadeRoutine);
        // The pause screen's.
        public const string Pause = nameof(PauseScreen.PauseRoutine);
        public const string Unpause = nameof(PauseScreen.UnpauseRoutine);
        public const string Resume = nameof(PauseScreen.ResumeRoutine);
        public const string QuitToMenu = nameof(PauseScreen.QuitRoutine);
        // The giant's material flashes and glow, and its rage mode.
        public const string Flash = nameof(MaterialFlash.FlashRoutine);
        public const string FlashGain = nameof(MaterialFlash.FlashGainRoutine);
        public const string Glow = nameof(MaterialFlash.GlowRoutine);
        public const string Rage = nameof(EventRelay.RageRoutine);
        // A level's result announced half a second after it is built.
        public const string AnnounceResult = nameof(ResultsBehaviour.AnnounceResult);
        // The results screen's reveal, score count, dimming, close and continue.
        public const string ResultsReveal = nameof(ResultsScreen.RevealRoutine);
        public const string ResultsScoreCount = nameof(ResultsScreen.ScoreCountRoutine);
        public const string ResultsDim = nameof(ResultsScreen.DimRoutine);
        public const string ResultsClose = nameof(ResultsScreen.CloseRoutine);
        public const string ResultsContinue = nameof(ResultsScreen.ContinueRoutine);
        // The giant's short additive reaction to a damage, restarted by each reacting one.
        public const string HitReaction = nameof(DamageReceiver.HitReaction);
        // The camera sequences' and the sequence nodes'.
        public const string SequencePlay = nameof(CameraSequence.PlayRoutine);
        public const string SequenceFadeIn = nameof(CameraSequence.FadeInRoutine);
        public const string SequenceFadeOut = nameof(CameraSequence.FadeOutRoutine);
        public const string NodeStart = nameof(SequenceNode.StartRoutine);
        public const string CameraNodePlay = nameof(CameraSequenceNode.PlayRoutine);
        public const string IntroMain = nameof(IntroSequenceNode.MainRoutine);
        public const string IntroSide = nameof(IntroSequenceNode.SideRoutine);
        public const string IntroSkipWatch = nameof(IntroSequenceNode.SkipWatchRoutine);
        public const string SkippableMain = nameof(SkippableSequenceNode.MainRoutine);
        public const string SkippableSkipWatch = nameof(SkippableSequenceNode.SkipWatchRoutine);
        public const string SkippableFinish = nameof(SkippableSequenceNode.FinishRoutine);
    }

    // The giant's animation clips, on the Animation of its root. The named
    // points of the front swings, the front grab and the pick-up call its
    // combat's clip-event operations.
    public static class Clips
    {
        public const string UnarmedRightSide = "StrikeRightSide";
        public const string UnarmedRightFront = "StrikeRightFront";
        public const string UnarmedLeftSide = "StrikeLeftSide";
        public const string UnarmedLeftFront = "StrikeLeftFront";
        public const string ArmedRightSide = "WeaponStrikeRightSide";
        public const string ArmedRightFront = "WeaponStrikeRightFront";
        public const string ArmedLeftSide = "WeaponStrikeLeftSide";
        public const string ArmedLeftFront = "WeaponStrikeLeftFront";
        public const string GrabRight = "GrabRight";
        public const string GrabLeft = "GrabLeft";
        public const string GrabFront = "GrabFront";
        public const string PickUp = Tags.PickUp;
        public const string WeaponHold = "WeaponHold";
        // The upper body's aim clips and the rest clips faded out at start,
        // and the weapon swings of the two travel directions.
        public const string TorsoAimRight = "TorsoAimRight";
        public const string TorsoAimLeft = "TorsoAimLeft";
        public const string TorsoAimCentre = "TorsoAimCentre";
        public const string TorsoRestRight = "TorsoRestRight";
        public const string TorsoRestLeft = "TorsoRestLeft";
        public const string TorsoRestCentre = "TorsoRestCentre";
        public const string SwingForward = "SwingForward";
        public const string SwingReverse = "SwingReverse";
        // The rage aura's own clip, on its Animation.
        public const string RageAura = "RageAuraPulse";
        // The giant's additive hit reaction, in its AnimationLibrary.
        public const string HitReaction = "HitReaction";
    }

    // The names at which the giant's clips call its combat's clip-event operations.
    public static class ClipEvents
    {
        public const string StrikeCentre = nameof(GiantCombat.StrikeCentre);
        // The same strike under its second name, on the armed swings.
        public const string StrikeMiddle = nameof(GiantCombat.StrikeMiddle);
        public const string EndAction = nameof(GiantCombat.EndAction);
        public const string BeginCarry = nameof(GiantCombat.BeginCarry);
        public const string FinishCarry = nameof(GiantCombat.FinishCarry);
        public const string TakeWeapon = nameof(GiantCombat.TakeWeapon);
        public const string WeaponHoldIn = nameof(GiantCombat.BlendWeaponHoldIn);
        public const string WeaponHoldOut = nameof(GiantCombat.BlendWeaponHoldOut);
        // The swing clips' early end.
        public const string EndSwing = nameof(GiantSwing.EndSwing);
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
        // The HUD's caption over the score.
        public const string ScoreCaption = "hud.score";
        // The title screens' line under the start button.
        public const string Footer = "title.footer";
        // The playable level's hints: steering (two lines), tapping (two lines), grabbing (one line).
        public const string HintSteer = "hint.steer";
        public const string HintSteerDetail = "hint.steer.detail";
        public const string HintTap = "hint.tap";
        public const string HintTapDetail = "hint.tap.detail";
        public const string HintGrab = "hint.grab";
        // The loading screens: the line above the legends, the two legends'
        // texts and the tips the scenes list, shown in turn.
        public const string LoadingLegendCaption = "loading.legendCaption";
        public const string LoadingSteerLegend = "loading.legend.steer";
        public const string LoadingStrikeLegend = "loading.legend.strike";
        public const string LoadingTip1 = "loading.tip1";
        public const string LoadingTip2 = "loading.tip2";
        public const string LoadingTip3 = "loading.tip3";
        // The results screen: the second heading, the table's three
        // headings, the bottom buttons' texts (the submit button's first,
        // after a success and after a failure), and the objectives' texts
        // (Results.DescriptionKeyPrefix and Results.StatusKeyPrefix followed
        // by the objective's number from 1: a description holds {1}, the
        // threshold; a status {1}, the measured value). The first
        // description is FirstObjective.
        public const string ResultsSubtitle = "results.subtitle";
        public const string ResultsHeadingA = "results.heading.struck";
        public const string ResultsHeadingB = "results.heading.grabbed";
        public const string ResultsHeadingC = "results.heading.buildings";
        public const string ResultsContinue = "results.continue";
        public const string ResultsLeaderboard = "results.leaderboard";
        public const string ResultsSubmit = "results.submit";
        public const string ResultsSubmitted = "results.submit.done";
        public const string ResultsSubmitFailed = "results.submit.failed";
        public const string ResultsObjective2 = "results.objective2";
        public const string ResultsObjective3 = "results.objective3";
        public const string ResultsObjective4 = "results.objective4";
        public const string ResultsStatus1 = "results.status1";
        public const string ResultsStatus2 = "results.status2";
        public const string ResultsStatus3 = "results.status3";
        public const string ResultsStatus4 = "results.status4";
        // The score labels' captions: the titles of 150, 100 and 50 points and
        // more, the rage title, and the loss warnings (a friend's, any other).
        public const string FirstTitle = "score.title1";
        public const string SecondTitle = "score.title2";
        public const string ThirdTitle = "score.title3";
        public const string RageTitle = "score.rage";
        public const string Loss = "score.loss";
        public const string SpecialLoss = "score.lossFriend";
    }

    // The signs of the score labels and the weapon bonus; the number follows without one.
    public static class ScoreTexts
    {
        public const string PositivePrefix = "+";
        public const string NegativePrefix = "-";
    }

    // The name under which a chaser model's strike clip calls its strike.
    public static class ChaserEvents
    {
        public const string Strike = nameof(ChaserStrike.Strike);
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

        // The localised pictures (ResourceCache): the resource at the pattern
        // with {0} the folder, {1} the language and {2} the picture's key.
        public const string PicturePath = "{0}/{1}/{2}";
        public const string PictureFolder = "Pictures";
    }

    public static class Social
    {
        // The one leaderboard the results screen reports the level's score to.
        public const string LeaderboardId = "game.levelScore";
    }

    // The HUD's own texts.
    public static class Hud
    {
        // Goes into a score once, before its last three digits.
        public const string ThousandsSeparator = ",";
    }

    // The keys of the localised pictures among the resources
    // (ResourceCache.PathFor): the builder draws each for its languages.
    public static class Pictures
    {
        // The title image, drawn in the default language and in French.
        public const string Title = "title";
        // A badge drawn in the default language only: other languages fall back to it.
        public const string Badge = "badge";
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
        // The rectangle whose size every world label takes, centred on its point.
        public const string WorldLabelSize = "worldLabel.size";
        // The HUD: the progress bar's frame, fill, track and marker, the rage
        // meter's fill and bar, the score's caption and value.
        public const string ProgressFrame = "hud.progress.frame";
        public const string ProgressFill = "hud.progress.fill";
        public const string ProgressTrack = "hud.progress.track";
        public const string ProgressMarker = "hud.progress.marker";
        public const string RageFill = "hud.rage.fill";
        public const string RageBar = "hud.rage.bar";
        public const string ScoreCaption = "hud.score.caption";
        public const string ScoreValue = "hud.score.value";
        // The screens' elements, shared by the screens that give them the
        // same role: the artwork, the start button and the line under it; the
        // column design's full-screen background and its title picture.
        public const string ScreenBackground = "screen.background";
        public const string ScreenLogo = "screen.logo";
        public const string StartButton = "screen.startButton";
        public const string Footer = "screen.footer";
        public const string FullScreen = "screen.fullScreen";
        public const string TitleImage = "screen.titleImage";
        // The hint queue's panel, its main line and its second line, at their
        // places when fully shown.
        public const string HintBackground = "hint.background";
        public const string HintText = "hint.text";
        public const string HintSubtext = "hint.subtext";
        // The loading screens': the loading line, the progress bar, the line
        // above the legends, the two legends (each a grid, its icon in row 0,
        // its text in row 1) and the tip line. The continue button is the
        // start button's element.
        public const string LoadingText = "loading.text";
        public const string ProgressBar = "loading.progressBar";
        public const string LegendCaption = "loading.legendCaption";
        public const string FirstLegend = "loading.legend1";
        public const string SecondLegend = "loading.legend2";
        public const string TipLine = "loading.tip";
        // The in-game and pause screens': the pause button's hit area and
        // icon, the pause panel, its title and its two buttons.
        public const string PauseHitArea = "pause.hitArea";
        public const string PauseIcon = "pause.icon";
        public const string PausePanel = "pause.panel";
        public const string PauseTitle = "pause.title";
        public const string ResumeButton = "pause.resume";
        public const string QuitButton = "pause.quit";
        // The results screen's: the frame, its title, second heading and
        // score, the statistics table (a grid of three columns: the headings
        // in row 0, the values in row 1), the objectives area and the
        // objective buttons (each a grid of four columns), the selected
        // objective's description and status, and the three bottom buttons.
        public const string ResultsFrame = "results.frame";
        public const string ResultsTitle = "results.title";
        public const string ResultsSubtitle = "results.subtitle";
        public const string ResultsScore = "results.score";
        public const string ResultsTable = "results.table";
        public const string ResultsObjectives = "results.objectives";
        public const string ResultsObjectiveButtons = "results.objectiveButtons";
        public const string ResultsDescription = "results.description";
        public const string ResultsStatus = "results.status";
        public const string ResultsContinue = "results.continue";
        public const string ResultsSubmit = "results.submit";
        public const string ResultsLeaderboard = "results.leaderboard";
        // The rectangle the overlay camera's emblem covers.
        public const string Emblem = "emblem";
    }

    // The frame-rate counter's texts: the run-number prefix, the report's
    // captions and the three one-character texts of its fixed-point numbers.
    public static class FpsTexts
    {
        public const string RunPrefix = "Run ";
        public const string Average = "Average";
        public const string Minimum = "Minimum";
        public const string Maximum = "Maximum";
        public const string Separator = ".";
        public const string LeadingZero = "0";
        public const string Minus = "-";
    }

    // Material property names: those a scrolling material carries, as the
    // game's scrolling shader names them, and the two colour names tried in turn.
    public static class Properties
    {
        public const string ScrollSpeed = "_ScrollSpeed";
        public const string ScrollScale = "_ScrollScale";
        public const string ScrollOffset = "_ScrollOffset";
        public const string FirstScrollMatrix = "_ScrollMatrix1";
        public const string SecondScrollMatrix = "_ScrollMatrix2";
        // The colour a material carries, under the first of these names it has.
        public const string FirstColor = "_Color";
        public const string SecondColor = "_TintColor";
        // The loading screens' progress material: the bar is filled up to this value, 0 to 1.
        public const string Progress = "_Progress";
        // The game's flash shader: the strength of a flash (its falloff
        // exponent: high at rest, 1 at a flash's height) and its tint, of
        // which the flashes change only the alpha.
        public const string FlashStrength = "_FlashStrength";
        public const string FlashColor = "_FlashColor";
        // The colour whose alpha the rage aura fades on every renderer it fades.
        public const string AuraColor = "_Color";
        // The HUD's fill shader: how much of the bar shows, 0 to 1 from the bottom.
        public const string Fill = "_Fill";
    }

    // Log and error texts.
    public static class Logs
    {
        public const string TakeFromNullList = "TakeRandom: the list is null";
        public const string TakeFromEmptyList = "TakeRandom: the list is empty";
        // The camera shots. Followed by the shot's object name.
        public const string ShotWithoutSpawner = "PathFollowShot: no giant spawner is set, so the shot stays " +
                                                 "where it is; on ";
        // The sequence nodes. Followed by the node's object name; the failure
        // is composite ({0} the node, {1} the exception's type, {2} its message).
        public const string NodeCompleted = "SequenceNode: completed ";
        public const string NodeActivationFailed = "SequenceNode: the activation of '{0}' failed ({1}: {2}); " +
                                                   "the rest of the graph goes on";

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

        // The spawners and the small scene behaviours. Composite: {0} the
        // spawner's object, {1} the prefab (its type and name, or null).
        public const string PrefabNotGameObject = "PrefabSpawner '{0}': the prefab {1} is not a game object; nothing is spawned";
        // Composite: {0} the holder's object, {1} the name two authored entries share.
        public const string DuplicateGroup = "MessageGroups '{0}': two authored groups are named '{1}'; the first is kept";
        public const string DuplicateAnchor = "AnchorRegistry '{0}': two anchors are named '{1}' (case aside); the first is kept";
        // The giant's combat.
        public const string MissingCarryTarget = "GiantCombat: the grabbed target's object is missing; there is nothing to carry";
        public const string MissingTargetObject = "GiantCombat: the target has no object";

        // The peasants. A mover without a cell: after the object's name.
        public const string MoverWithoutCell = ": the peasant has no current cell and waits";
        // The travel direction's error, followed by the behaviour's object name.
        public const string NoTravelLink = "PeasantBehaviour: no link leads from the previous cell to the current one " +
                                           "(moved past the grid?) on ";
        public const string NoWeightedChoice = "WeightedChoice: the weights sum to 0, there is nothing to choose";

        // The screen controller. Composite: {0} the requested screen id.
        public const string NoScreenController = "ScreenController: there is no screen controller in the scene, " +
                                                 "so screen {0} is not shown";
        public const string UnknownScreen = "ScreenController: no screen has the id {0}; nothing is switched";
        // The column title screen's picture, once a showing; followed by the cache's failure.
        public const string TitleImageFailed = "ColumnTitleScreen: the title picture could not be loaded, so the " +
                                               "screen draws without it: ";
        // The hit receivers. A unit without a descriptor: these two around
        // its object's name. A replacing receiver without its prefab: after
        // this, the object's name.
        public const string MissingDescriptor = "HitReceiver: the unit '";
        public const string MissingDescriptorEnd = "' has no UnitDescriptor; its hit is raised as it was built";
        public const string MissingReplacement = "ReplacingHitReceiver: no replacement prefab is set, the unit stays: ";
        // The results. Composite: {0} the results behaviour's object.
        public const string IncompleteResults = "ResultsBehaviour '{0}': a result needs four objectives and the three " +
                                                "unit lists; none is built";

        // The localised pictures. The loading line names the path after it;
        // the missing-language line and the missing-picture error put the
        // language and the key between their two texts.
        public const string LoadingPicture = "ResourceCache: loading ";
        public const string MissingPictureLanguage = "ResourceCache: language '";
        public const string MissingPictureLanguageEnd = "' has no such picture; trying the default language";
        public const string MissingPicture = "ResourceCache: there is no picture '";
        public const string MissingPictureEnd = "' in the stored language nor in the default one (" +
                                                Resources.DefaultLanguage + ")";
        // The loading screens, when the first press of their continue button lets the level in.
        public const string Continuing = "LoadingScreen: continue pressed; the level is let in once the screen has cleared";

        // The sequence commands, each logged before it acts.
        public const string CommandLogNote = "Sequence: a note from the timeline";
        public const string CommandLoadTextTable = "Sequence: loading a text table";
        public const string CommandSwitchOn = "Sequence: the HUD switch turned on";
        public const string CommandSwitchOff = "Sequence: the HUD switch turned off";
        public const string CommandLoadNextLevelAdditive = "Sequence: adding the next level to this one";
        public const string CommandTimeNormal = "Sequence: game time at its normal pace";
        public const string CommandTimeStop = "Sequence: game time stopped";
        public const string CommandTimeResume = "Sequence: game time resumed";
        public const string CommandReturnToMenu = "Sequence: back to the menu, the music stopped";
    }

    // A level's result as the log shows it: the prefix of its line, the
    // result (composite: {0} the score, {1} to {3} the sums A, B and C, {4}
    // to {7} the four outcomes) and one outcome ({0} its points, {1} the
    // measured value, {2} the threshold).
    public static class Results
    {
        public const string LogPrefix = "Level result: ";
        public const string ResultFormat = "score {0}, sums A {1} B {2} C {3}, objectives {4} | {5} | {6} | {7}";
        public const string OutcomeFormat = "{0} points ({1} against {2})";
        // The results screen: the shown score's number format (read in the
        // invariant culture: digits grouped by commas), the one character
        // before a met objective's points, and the two prefixes of the
        // objectives' text keys (followed by the objective's number from 1).
        public const string ScoreFormat = "#,0";
        public const string PointsPrefix = "+";
        public const string DescriptionKeyPrefix = "results.objective";
        public const string StatusKeyPrefix = "results.status";
    }

    // The input axes the game reads by name (the input manager's defaults).
    public static class Input
    {
        // The debug walker's turn, in degrees a frame.
        public const string TurnAxis = "Horizontal";
    }

    // Animation clips played by name.
    public static class Animations
    {
        // The debug walker's walk.
        public const string Walk = "walk";
    }

    // The custom styles of the skin that CroppedTextureDrawer prepares, in its order.
    public static class Styles
    {
        public const string CroppedFirst = "Cropped Window";
        public const string CroppedSecond = "Cropped Picture";
        public const string CroppedThird = "Cropped Frame";
    }

    // The first names a character model picker gives its character, in the
    // order its names array holds them.
    public static class FirstNames
    {
        public const string First = "Ada";
        public const string Second = "Bertram";
        public const string Third = "Clara";
        public const string Fourth = "Dietmar";
        public const string Fifth = "Edda";
        public const string Sixth = "Florian";
        public const string Seventh = "Greta";
        public const string Eighth = "Hubert";
        public const string Ninth = "Ilse";
        public const string Tenth = "Jakob";
        public const string Eleventh = "Kunigunde";
        public const string Twelfth = "Lorenz";
        public const string Thirteenth = "Mechthild";
        public const string Fourteenth = "Nikolaus";
        public const string Fifteenth = "Ottilie";
        public const string Sixteenth = "Pankraz";
    }

    // What a character model picker names the body model it made.
    public static class ModelNames
    {
        public const string First = "Slender Body";
        public const string Second = "Sturdy Body";
    }

    // The artillery and the tossed unit.
    public static class Artillery
    {
        // What a projectile hurts: the giant's colliders.
        public const string TargetTag = Tags.Player;
        // What the giant's strike tells a tossed unit, with its HitInfo.
        public const string HitMessage = Messages.Hit;
        // The layer a tossed unit lands on besides the ground layers.
        public const int LandingLayer = 22;
        // The coroutines started and stopped by name.
        public const string Barrage = "BarrageRoutine";
        public const string Salvo = "SalvoRoutine";
        public const string Hop = "HopRoutine";
        // A launcher's prefab without a Projectile; the launcher's object name follows.
        public const string NotAProjectile = "ProjectileLauncher: the spawned prefab has no Projectile: ";
    }
}
