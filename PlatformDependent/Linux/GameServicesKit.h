#pragma once
// GameServicesKit: the platform's game-services framework as the Game Center
// service (GameCenter.h) calls it: the local player, friends and other
// players, their photos, achievements and their descriptions, scores and
// leaderboards, and the two screens. Every request answers through its
// handler, which the kit may run on a thread of its own.
//
// Installed by the player when a kit is asked for (--game-service local);
// until then the NullGameServicesKit stands for a system without the
// framework: it has no local-player class, so the service reports Game Center
// as unsupported and never asks it for anything.
//
// Sections: records; the leaderboard; the interface; the absent kit; the installer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// ---- Records -------------------------------------------------------------------------------
// The framework's own error domain; code 3 there means the request reached a
// player who has nothing to give (a photo load of a player without one).
extern const char kGameServicesErrorDomain[];
enum : int { kGameServicesErrorNoPhoto = 3 };

struct GameServicesError
{
    std::string domain;
    int code = 0;
    std::string description;
};

// A photo or achievement image: PNG bytes and the size the framework reports.
struct GameServicesImage
{
    float width = 0;
    float height = 0;
    std::vector<std::uint8_t> png;
};

struct GameServicesPlayer
{
    std::string alias;
    std::string playerID;
    bool isFriend = false;
};

struct GameServicesAchievement
{
    std::string identifier;
    double percentComplete = 0;
    bool completed = false;
    bool hidden = false;
    double lastReportedDate = 0; // seconds since 1970-01-01 UTC
    bool showsCompletionBanner = false;
};

struct GameServicesAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;
};

struct GameServicesScore
{
    std::string category;
    std::int64_t value = 0;
    double date = 0; // seconds since 1970-01-01 UTC
    std::string formattedValue;
    std::string playerID;
    int rank = 0;
};

// ---- The leaderboard -----------------------------------------------------------------------
struct GameServicesLeaderboardQuery
{
    std::string category;
    int timeScope = 2;
    int playerScope = 0;
    int from = 1;
    int count = 1;
};

struct GameServicesLeaderboardResult
{
    std::vector<GameServicesScore> scores;
    bool hasLocalPlayerScore = false;
    GameServicesScore localPlayerScore;
    std::uint32_t maxRange = 0;
    std::string title;
};

// One leaderboard query object of the framework; shared with its pending
// handler, so it outlives a release during a load.
class GameServicesLeaderboard
{
public:
    // The result, or null with an error.
    using LoadHandler = std::function<void(const GameServicesLeaderboardResult*, const GameServicesError*)>;
    virtual ~GameServicesLeaderboard() = default;
    virtual void SetQuery(const GameServicesLeaderboardQuery& query) = 0;
    virtual void Load(LoadHandler handler) = 0;
    virtual bool IsLoading() = 0;
};

// ---- The interface -------------------------------------------------------------------------
class GameServicesKit
{
public:
    using DoneHandler = std::function<void(const GameServicesError*)>;
    using ImageHandler = std::function<void(const GameServicesImage*, const GameServicesError*)>;
    using IdentifiersHandler = std::function<void(const std::vector<std::string>*, const GameServicesError*)>;
    using PlayersHandler = std::function<void(const std::vector<GameServicesPlayer>*, const GameServicesError*)>;
    using AchievementsHandler =
        std::function<void(const std::vector<GameServicesAchievement>*, const GameServicesError*)>;
    using DescriptionsHandler =
        std::function<void(const std::vector<GameServicesAchievementDescription>*, const GameServicesError*)>;

    virtual ~GameServicesKit() = default;

    // -- The local player.
    // False when the framework has no local-player class at all.
    virtual bool HasLocalPlayerClass() = 0;
    virtual bool IsLocalPlayerAuthenticated() = 0;
    virtual std::string GetLocalPlayerAlias() = 0;
    virtual std::string GetLocalPlayerID() = 0;
    virtual bool IsLocalPlayerUnderage() = 0;
    virtual void AuthenticateLocalPlayer(DoneHandler handler) = 0;
    virtual void LoadFriends(IdentifiersHandler handler) = 0;

    // -- Players and photos.
    virtual void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) = 0;
    virtual void LoadPlayerPhoto(const std::string& playerID, int sizeIndex, ImageHandler handler) = 0;

    // -- Achievements.
    virtual void LoadAchievementDescriptions(DescriptionsHandler handler) = 0;
    virtual void LoadAchievementImage(const std::string& identifier, ImageHandler handler) = 0;
    virtual void LoadAchievements(AchievementsHandler handler) = 0;
    virtual void ReportAchievement(const GameServicesAchievement& achievement, DoneHandler handler) = 0;
    virtual void ResetAchievements(DoneHandler handler) = 0;

    // -- Scores and leaderboards.
    virtual void ReportScore(const std::string& category, std::int64_t value, DoneHandler handler) = 0;
    virtual std::shared_ptr<GameServicesLeaderboard> CreateLeaderboard() = 0;
    virtual std::shared_ptr<GameServicesLeaderboard> CreateLeaderboardForPlayers(
        const std::vector<std::string>& playerIDs) = 0;

    // -- Screens; finished runs when the player closes one.
    virtual void ShowAchievements(std::function<void()> finished) = 0;
    // An empty category shows the framework's default leaderboard.
    virtual void ShowLeaderboard(const std::string& category, int timeScope, std::function<void()> finished) = 0;
};

// ---- The absent kit ------------------------------------------------------------------------
// No local-player class: the service never gets past its availability check,
// so every request here is refused at once with an error and no handler is kept.
class NullGameServicesKit : public GameServicesKit
{
public:
    bool HasLocalPlayerClass() override { return false; }
    bool IsLocalPlayerAuthenticated() override { return false; }
    std::string GetLocalPlayerAlias() override { return std::string(); }
    std::string GetLocalPlayerID() override { return std::string(); }
    bool IsLocalPlayerUnderage() override { return false; }
    void AuthenticateLocalPlayer(DoneHandler handler) override;
    void LoadFriends(IdentifiersHandler handler) override;
    void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) override;
    void LoadPlayerPhoto(const std::string& playerID, int sizeIndex, ImageHandler handler) override;
    void LoadAchievementDescriptions(DescriptionsHandler handler) override;
    void LoadAchievementImage(const std::string& identifier, ImageHandler handler) override;
    void LoadAchievements(AchievementsHandler handler) override;
    void ReportAchievement(const GameServicesAchievement& achievement, DoneHandler handler) override;
    void ResetAchievements(DoneHandler handler) override;
    void ReportScore(const std::string& category, std::int64_t value, DoneHandler handler) override;
    std::shared_ptr<GameServicesLeaderboard> CreateLeaderboard() override;
    std::shared_ptr<GameServicesLeaderboard> CreateLeaderboardForPlayers(const std::vector<std::string>&) override;
    void ShowAchievements(std::function<void()> finished) override;
    void ShowLeaderboard(const std::string& category, int timeScope, std::function<void()> finished) override;
};

// ---- The installer -------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullGameServicesKit back.
void SetGameServicesKit(GameServicesKit* kit);
GameServicesKit& GetGameServicesKit();
bool IsGameServicesKitInstalled();
