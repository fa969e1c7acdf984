#pragma once
// A game-services kit for tests: each request is logged ("ReportAchievement
// a 70") and its handler held until the test runs it (RunPending, oldest
// first), with answers the test sets beforehand: the local player, the
// friends, players, achievements, descriptions, scores, and which requests fail.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/GameServicesKit.h"

class RecordingGameServicesKit : public GameServicesKit
{
public:
    // -- Answers.
    bool hasLocalPlayerClass = true;
    bool authenticated = false;
    bool authenticationSucceeds = true;
    std::vector<std::string> friendIDs;
    std::vector<GameServicesPlayer> players;
    bool playersFail = false;
    bool photoFails = true;
    std::vector<GameServicesAchievement> achievements;
    bool achievementsFail = false;
    std::vector<GameServicesAchievementDescription> descriptions;
    bool reportFails = false;
    GameServicesLeaderboardResult leaderboardResult;
    bool leaderboardFails = false;

    // -- What happened.
    std::vector<std::string> requests;
    int achievementReports = 0;
    std::vector<GameServicesLeaderboardQuery> queries;
    std::vector<std::weak_ptr<GameServicesLeaderboard>> leaderboards;
    int LiveLeaderboards() const;

    // Runs the held handlers, oldest first, also those they add; the count run.
    int RunPending();
    // Runs only the held handler at position index.
    void RunPendingAt(size_t index);
    size_t PendingCount() const { return m_Pending.size(); }

    bool HasLocalPlayerClass() override { return hasLocalPlayerClass; }
    bool IsLocalPlayerAuthenticated() override { return authenticated; }
    std::string GetLocalPlayerAlias() override { return authenticated ? "Tester" : ""; }
    std::string GetLocalPlayerID() override { return authenticated ? "T:1" : ""; }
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

    void Hold(std::function<void()> handler) { m_Pending.push_back(std::move(handler)); }

private:
    std::deque<std::function<void()>> m_Pending;
};
