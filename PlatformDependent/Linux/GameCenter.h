#pragma once
// The Game Center service: the native side of the script platform
// GameCenterPlatform over the installed game-services kit. Requests start
// kit work; the kit's handlers hand data to scripts at once (on their own
// thread, through GameCenterScripts) and queue the completion notices, which
// the player loop delivers on the main thread, one per frame, through
// ProcessGameCenterCallbacks. A handler's step that makes a texture (a photo,
// a placeholder) runs on the main thread instead, at the start of the next
// delivery: engine objects are made there only.
//
// Sections: the callback queue; leaderboard records; the service; the process's service.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PlatformDependent/Linux/GameCenterScripts.h"
#include "PlatformDependent/Linux/GameServicesKit.h"

// ---- The callback queue --------------------------------------------------------------------
// Entries of (static method name, value), oldest first. The mutex is
// recursive and held during a delivery, so a script run from it may queue again.
class GameCenterCallbackQueue
{
public:
    void Queue(const char* method) { QueueWithValue(method, GameCenterScripts::kNoArgument); }
    void QueueWithValue(const char* method, int value);
    // Delivers the oldest entry, if any; true when one was taken.
    bool DeliverOne(GameCenterScripts& scripts);
    int GetCount();

private:
    struct Entry
    {
        const char* method;
        int value;
    };
    std::recursive_mutex m_Mutex;
    std::deque<Entry> m_Entries;
};

// ---- Leaderboard records -------------------------------------------------------------------
// The owner of a record as its pending loads see it: released by Dispose, so
// a load that ends later no longer calls the script object.
struct GcLeaderboardOwner
{
    std::recursive_mutex mutex;
    std::uintptr_t handle = 0;
    bool released = false;
};

// The native side of one script GcLeaderboard.
struct GcLeaderboardRecord
{
    std::shared_ptr<GameServicesLeaderboard> leaderboard;
    std::shared_ptr<GcLeaderboardOwner> owner;
};

// ---- The service ---------------------------------------------------------------------------
class GameCenter
{
public:
    // Checks availability at once: the kit's local-player class and a
    // system of at least 4.1 (IsOSVersionAtLeast), else the warning is printed.
    // The calling thread is the main thread.
    GameCenter(GameServicesKit& kit, GameCenterScripts& scripts);
    ~GameCenter();
    GameCenter(const GameCenter&) = delete;
    GameCenter& operator=(const GameCenter&) = delete;

    bool IsAvailable() const { return m_Available; }
    GameCenterCallbackQueue& GetQueue() { return m_Queue; }
    // The player loop's delivery: the handlers' main-thread work, then the
    // oldest queued notice, if any (true when one was delivered).
    bool ProcessCallbacks();

    // -- The local player.
    void AuthenticateLocalPlayer();
    bool IsLocalPlayerAuthenticated();
    std::string GetLocalPlayerAlias();
    std::string GetLocalPlayerID();
    bool IsLocalPlayerUnderage();
    // The cached image while authenticated (made on first use); a new placeholder otherwise.
    int GetLocalPlayerImage();

    // -- Friends and users.
    void LoadFriends();
    // Null: the users callback is triggered at once.
    void LoadUsers(const std::vector<std::string>* playerIDs);

    // -- Achievements.
    void LoadAchievementDescriptions();
    void LoadAchievements();
    void ReportAchievementProgress(const std::string& identifier, double progress);
    void ResetAllAchievements();
    void SetShowDefaultAchievementBanner(bool show);

    // -- Scores and leaderboards.
    void ReportScore(std::int64_t value, const std::string& category);
    void LoadLeaderboardScores(const std::string& category);
    // A new record of a new kit leaderboard (for the players when given) owned by owner.
    GcLeaderboardRecord* CreateLeaderboardRecord(std::uintptr_t owner, const std::vector<std::string>* playerIDs);
    void SetLeaderboardQuery(GcLeaderboardRecord& record, const std::string& category, int from, int count,
                             int playerScope, int timeScope);
    bool IsLeaderboardLoading(GcLeaderboardRecord& record);
    // Releases the kit leaderboard and the owner's handle, and frees the record.
    void ReleaseLeaderboard(GcLeaderboardRecord* record);

    // -- Screens.
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    void ShowSpecificLeaderboardUI(const std::string& category, int timeScope);
    // Screens shown and not yet closed.
    int GetOpenScreenCount();

private:
    bool IsAtLeast50() const { return m_AtLeast50; }
    // At once on the main thread, else at the start of the next delivery.
    void OnMainThread(std::function<void()> work);
    void RunMainThreadWork();
    int TextureFromPlayerPhoto(const GameServicesImage* photo, const GameServicesError* error);
    void OnLocalPlayerAuthenticated(const GameServicesError* error);
    void LoadPlayers(const std::vector<std::string>* playerIDs, bool friends);
    void ProcessPlayers(const std::vector<GameServicesPlayer>& players, bool friends);
    void TriggerPlayersCallback(bool friends);
    void OnAchievementDescriptionsLoaded(const std::vector<GameServicesAchievementDescription>* descriptions,
                                         const GameServicesError* error);
    void ReportCached(const std::string& identifier, double progress);
    void Report(const GameServicesAchievement& achievement);
    void OnScoresLoaded(const GameServicesLeaderboardResult* result, const GameServicesError* error,
                        const std::shared_ptr<GcLeaderboardOwner>& owner);
    void OpenScreen();
    void CloseScreen();

    GameServicesKit& m_Kit;
    GameCenterScripts& m_Scripts;
    bool m_Available;
    bool m_AtLeast50;
    std::thread::id m_MainThread;
    GameCenterCallbackQueue m_Queue;
    std::mutex m_WorkMutex;
    std::deque<std::function<void()>> m_MainThreadWork;

    // Shared with the kit's handlers; never held across a script call.
    std::mutex m_Mutex;
    int m_LocalPlayerImage = 0;
    bool m_ShowCompletionBanner = false;
    bool m_HasAchievementCache = false;
    std::map<std::string, GameServicesAchievement> m_AchievementCache;
    int m_OpenScreens = 0;
};

// ---- The process's service -------------------------------------------------------------------
// Made on first use over the installed kit and script bridge.
GameCenter& GetGameCenter();
// Tests and the module's uninstall: the next GetGameCenter makes a new one.
void DestroyGameCenter();
// The player loop's last step: one queued notice of the process's service.
void ProcessGameCenterCallbacks();
// The bridge GetGameCenter hands the service (the caller keeps ownership).
void SetGameCenterScripts(GameCenterScripts* scripts);
