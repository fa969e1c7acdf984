#pragma once
// The local game-services kit (--game-service local, and tests): one player,
// who signs in at once, with scores and achievements kept in memory for the
// run. There are no friends, no achievement descriptions and no photos (a
// photo load fails with the kit's domain, code 3). Every handler runs on the
// kit's own thread, in request order, as the framework's handlers would; the
// screens print what they list and are closed at once.
//
// Sections: the kit; its thread.

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "PlatformDependent/Linux/GameServicesKit.h"

class LocalGameServicesKit : public GameServicesKit
{
public:
    static const char kPlayerAlias[];
    static const char kPlayerID[];

    LocalGameServicesKit();
    ~LocalGameServicesKit() override;

    bool HasLocalPlayerClass() override { return true; }
    bool IsLocalPlayerAuthenticated() override;
    std::string GetLocalPlayerAlias() override;
    std::string GetLocalPlayerID() override;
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
    std::shared_ptr<GameServicesLeaderboard> CreateLeaderboardForPlayers(const std::vector<std::string>& playerIDs) override;
    void ShowAchievements(std::function<void()> finished) override;
    void ShowLeaderboard(const std::string& category, int timeScope, std::function<void()> finished) override;

    // Ends the kit's thread; requests still queued, and any made later, never
    // run their handlers (as at the end of the process).
    void Stop();
    // Returns once every request made so far has run its handler.
    void WaitUntilIdle();
    // How many achievement reports reached the kit (tests check a report was skipped).
    int GetAchievementReportCount();

    // The scores of a query, best first, ranked from 1 (the kit's leaderboard uses it).
    GameServicesLeaderboardResult Query(const GameServicesLeaderboardQuery& query,
                                        const std::vector<std::string>* playerIDs);

private:
    // ---- Its thread -------------------------------------------------------------------------
    void Post(std::function<void()> task);
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Tasks;
    bool m_Busy = false;
    bool m_Quit = false;
    bool m_Stopped = false;

    // The player's data, under m_Mutex.
    bool m_Authenticated = false;
    std::vector<GameServicesScore> m_Scores;
    std::map<std::string, GameServicesAchievement> m_Achievements;
    int m_AchievementReports = 0;

    std::thread m_Thread;
};
