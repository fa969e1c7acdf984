/*
 * Logs each request as text at once and puts its answer in the pending queue as a closure, which
 * runs when the test calls RunPending or RunPendingAt. Most closures read the kit's answer fields
 * only then, so a test may still change the outcome after the request was made. A handler gets
 * either a result pointer or an error pointer, the other being null; both point to the kit's
 * fields or to locals of the closure, so what a handler wants to keep it must copy. Leaderboards
 * share the same log and queue through a reference to the kit.
 */
#include "Tests/PlatformDependent/Linux/RecordingGameServicesKit.h"

namespace
{
// The code tells which request was refused: 1 is a leaderboard load, 2 authentication, 4 players,
// 5 achievements, 6 an achievement report and 7 a score.
GameServicesError Failure(int code)
{
    GameServicesError error;
    error.domain = kGameServicesErrorDomain;
    error.code = code;
    error.description = "refused by the test";
    return error;
}

class RecordingLeaderboard : public GameServicesLeaderboard
{
public:
    explicit RecordingLeaderboard(RecordingGameServicesKit& kit) : m_Kit(kit) {}
    void SetQuery(const GameServicesLeaderboardQuery& query) override { m_Query = query; }
    void Load(LoadHandler handler) override
    {
        // Stores a copy of the query as it is at this load, so a later SetQuery does not alter
        // what the test reads.
        m_Kit.queries.push_back(m_Query);
        m_Kit.requests.push_back("LoadLeaderboard " + m_Query.category);
        // A count rather than a flag: with two loads held, IsLoading stays true until both are
        // answered.
        ++*m_Loading;
        // Locals for the closure to capture. Naming m_Kit or m_Loading inside it would capture
        // this, which may be gone when the answer runs.
        RecordingGameServicesKit& kit = m_Kit;
        std::shared_ptr<int> loading = m_Loading;
        // The kit outlives every test's leaderboards; the handler keeps no
        // board alive, so a release during a load frees it at once.
        kit.Hold([&kit, loading, handler] {
            // Lowered before the handler is called, so a handler that asks IsLoading no longer
            // finds its own load counted.
            --*loading;
            const GameServicesError error = Failure(1);
            if (kit.leaderboardFails)
                handler(nullptr, &error);
            else
                handler(&kit.leaderboardResult, nullptr);
        });
    }
    bool IsLoading() override { return *m_Loading > 0; }

private:
    RecordingGameServicesKit& m_Kit;
    GameServicesLeaderboardQuery m_Query;
    std::shared_ptr<int> m_Loading = std::make_shared<int>(0);
};
} // namespace

// The list holds weak pointers and is never pruned, so released boards stay in it as expired
// entries and count as 0.
int RecordingGameServicesKit::LiveLeaderboards() const
{
    int live = 0;
    for (const std::weak_ptr<GameServicesLeaderboard>& board : leaderboards)
        live += board.expired() ? 0 : 1;
    return live;
}

int RecordingGameServicesKit::RunPending()
{
    int run = 0;
    // The queue is checked again after each call, which is how handlers added meanwhile get their
    // turn. A handler that always causes another request would keep this loop running forever.
    while (!m_Pending.empty())
    {
        // Taken out of the queue before it is called, because the handler may itself add to the
        // queue or run it; left in place, it could run twice.
        std::function<void()> next = std::move(m_Pending.front());
        m_Pending.pop_front();
        next();
        ++run;
    }
    return run;
}

// The index must be below PendingCount(). Later entries move down by one: after running 0 of
// three, the former 1 is the new 0.
void RecordingGameServicesKit::RunPendingAt(size_t index)
{
    std::function<void()> chosen = std::move(m_Pending[index]);
    m_Pending.erase(m_Pending.begin() + static_cast<long>(index));
    chosen();
}

void RecordingGameServicesKit::AuthenticateLocalPlayer(DoneHandler handler)
{
    requests.push_back("Authenticate");
    Hold([this, handler] {
        // Set before the handler runs, so the handler already sees the new state. A refused
        // attempt also signs out a player who was authenticated before.
        authenticated = authenticationSucceeds;
        const GameServicesError error = Failure(2);
        handler(authenticationSucceeds ? nullptr : &error);
    });
}

void RecordingGameServicesKit::LoadFriends(IdentifiersHandler handler)
{
    requests.push_back("LoadFriends");
    Hold([this, handler] { handler(&friendIDs, nullptr); });
}

void RecordingGameServicesKit::LoadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler)
{
    requests.push_back("LoadPlayers " + std::to_string(playerIDs.size()));
    // The IDs are captured by copy, since the caller's vector may no longer exist when the answer
    // runs.
    Hold([this, playerIDs, handler] {
        const GameServicesError error = Failure(4);
        if (playersFail)
        {
            handler(nullptr, &error);
            return;
        }
        // The result follows the order of the IDs asked for, skips unknown ones and repeats
        // duplicates: asking for a, x, a when only a is known gives a twice.
        std::vector<GameServicesPlayer> found;
        for (const std::string& id : playerIDs)
            for (const GameServicesPlayer& player : players)
                if (player.playerID == id)
                    found.push_back(player);
        handler(&found, nullptr);
    });
}

// The size index is neither logged nor used; the photo is 2 by 2 for any size.
void RecordingGameServicesKit::LoadPlayerPhoto(const std::string& playerID, int, ImageHandler handler)
{
    requests.push_back("LoadPlayerPhoto " + playerID);
    Hold([this, handler] {
        const GameServicesError error = Failure(kGameServicesErrorNoPhoto);
        GameServicesImage photo;
        photo.width = 2;
        photo.height = 2;
        if (photoFails)
            handler(nullptr, &error);
        else
            handler(&photo, nullptr);
    });
}

void RecordingGameServicesKit::LoadAchievementDescriptions(DescriptionsHandler handler)
{
    requests.push_back("LoadAchievementDescriptions");
    Hold([this, handler] { handler(&descriptions, nullptr); });
}

void RecordingGameServicesKit::LoadAchievementImage(const std::string& identifier, ImageHandler handler)
{
    requests.push_back("LoadAchievementImage " + identifier);
    Hold([handler] {
        GameServicesImage image;
        image.width = 4;
        image.height = 4;
        handler(&image, nullptr);
    });
}

void RecordingGameServicesKit::LoadAchievements(AchievementsHandler handler)
{
    requests.push_back("LoadAchievements");
    Hold([this, handler] {
        const GameServicesError error = Failure(5);
        if (achievementsFail)
            handler(nullptr, &error);
        else
            handler(&achievements, nullptr);
    });
}

void RecordingGameServicesKit::ReportAchievement(const GameServicesAchievement& achievement, DoneHandler handler)
{
    ++achievementReports;
    // The cast drops any fraction of the percentage, so 70.5 would be logged as 70. The report is
    // not entered in achievements, and LoadAchievements keeps answering with the list the test
    // set.
    requests.push_back("ReportAchievement " + achievement.identifier + " " +
                       std::to_string(static_cast<int>(achievement.percentComplete)) +
                       (achievement.showsCompletionBanner ? " banner" : ""));
    Hold([this, handler] {
        const GameServicesError error = Failure(6);
        handler(reportFails ? &error : nullptr);
    });
}

void RecordingGameServicesKit::ResetAchievements(DoneHandler handler)
{
    requests.push_back("ResetAchievements");
    // Always succeeds, and leaves the achievements list as it is.
    Hold([handler] { handler(nullptr); });
}

void RecordingGameServicesKit::ReportScore(const std::string& category, std::int64_t value, DoneHandler handler)
{
    requests.push_back("ReportScore " + category + " " + std::to_string(value));
    Hold([this, handler] {
        const GameServicesError error = Failure(7);
        handler(reportFails ? &error : nullptr);
    });
}

std::shared_ptr<GameServicesLeaderboard> RecordingGameServicesKit::CreateLeaderboard()
{
    std::shared_ptr<GameServicesLeaderboard> board = std::make_shared<RecordingLeaderboard>(*this);
    // Only a weak pointer is kept, so the caller alone owns the board and LiveLeaderboards shows
    // when it lets go.
    leaderboards.push_back(board);
    requests.push_back("CreateLeaderboard");
    return board;
}

std::shared_ptr<GameServicesLeaderboard> RecordingGameServicesKit::CreateLeaderboardForPlayers(
    const std::vector<std::string>& playerIDs)
{
    std::shared_ptr<GameServicesLeaderboard> board = std::make_shared<RecordingLeaderboard>(*this);
    leaderboards.push_back(board);
    // Only the number of players is recorded; the board itself is not told who they are.
    requests.push_back("CreateLeaderboardForPlayers " + std::to_string(playerIDs.size()));
    return board;
}

void RecordingGameServicesKit::ShowAchievements(std::function<void()> finished)
{
    requests.push_back("ShowAchievements");
    // Queued as it is, without a wrapper, so it has to be callable: running an empty std::function
    // throws.
    Hold(finished);
}

void RecordingGameServicesKit::ShowLeaderboard(const std::string& category, int timeScope, std::function<void()> finished)
{
    requests.push_back("ShowLeaderboard " + category + " " + std::to_string(timeScope));
    Hold(finished);
}
