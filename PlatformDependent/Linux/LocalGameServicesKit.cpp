/*
 * Answers game-service requests from memory on one worker thread. A request wraps its work and its
 * handler in a task, Post queues it, and Run takes tasks one at a time from the front, so handlers
 * run in request order and off the caller's thread. m_Mutex guards both the queue and the player's
 * data; tasks run with it released, take it briefly to touch the data, and call their handler
 * after letting go, so a handler may call back into the kit. Leaderboards hold their own query and
 * lock, and use the kit's Post and Query.
 */
#include "PlatformDependent/Linux/LocalGameServicesKit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Runtime/Utilities/LogAssert.h"

const char LocalGameServicesKit::kPlayerAlias[] = "Local Player";
const char LocalGameServicesKit::kPlayerID[] = "L:0001";

namespace
{
double SecondsSince1970()
{
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

GameServicesError NoPhoto()
{
    GameServicesError error;
    error.domain = kGameServicesErrorDomain;
    error.code = kGameServicesErrorNoPhoto;
    error.description = "The player has no photo.";
    return error;
}

// A leaderboard of the kit: its query, and the loads in flight (so IsLoading
// answers true from the request until its handler has run).
class LocalLeaderboard : public GameServicesLeaderboard, public std::enable_shared_from_this<LocalLeaderboard>
{
public:
    // The identifiers are copied, so the caller's list need not outlive the call. m_HasPlayers
    // keeps a missing list, which means no filter, apart from an empty one, which matches nobody.
    LocalLeaderboard(LocalGameServicesKit& kit, std::function<void(std::function<void()>)> post,
                     const std::vector<std::string>* playerIDs)
        : m_Kit(kit), m_Post(std::move(post)), m_HasPlayers(playerIDs != nullptr)
    {
        if (playerIDs != nullptr)
            m_PlayerIDs = *playerIDs;
    }

    void SetQuery(const GameServicesLeaderboardQuery& query) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Query = query;
    }

    void Load(LoadHandler handler) override
    {
        // The task holds this reference, so the leaderboard stays alive until its load has run
        // even if the caller lets go of it. It requires the object to be owned by a shared_ptr, as
        // the kit's create methods arrange.
        std::shared_ptr<LocalLeaderboard> self = shared_from_this();
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // A count and not a flag, so with two loads in flight the first to finish does not
            // make IsLoading answer false.
            ++m_Loading;
        }
        m_Post([self, handler] {
            GameServicesLeaderboardQuery query;
            {
                // The query is read when the task runs, so a SetQuery made between Load and that
                // moment still takes effect. The copy lets the kit's Query run without this lock
                // held.
                std::lock_guard<std::mutex> lock(self->m_Mutex);
                query = self->m_Query;
            }
            const GameServicesLeaderboardResult result =
                self->m_Kit.Query(query, self->m_HasPlayers ? &self->m_PlayerIDs : nullptr);
            {
                // Lowered before the handler is called, so a handler that asks IsLoading hears
                // false unless another load is waiting.
                std::lock_guard<std::mutex> lock(self->m_Mutex);
                --self->m_Loading;
            }
            // The result lives on this task's stack; a handler that needs it later must copy it.
            if (handler)
                handler(&result, nullptr);
        });
    }

    bool IsLoading() override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Loading > 0;
    }

private:
    LocalGameServicesKit& m_Kit;
    std::function<void(std::function<void()>)> m_Post;
    bool m_HasPlayers;
    std::vector<std::string> m_PlayerIDs;
    std::mutex m_Mutex;
    GameServicesLeaderboardQuery m_Query;
    int m_Loading = 0;
};
} // namespace

// ---- The kit -------------------------------------------------------------------------------
LocalGameServicesKit::LocalGameServicesKit() : m_Thread(&LocalGameServicesKit::Run, this) {}

LocalGameServicesKit::~LocalGameServicesKit()
{
    Stop();
}

void LocalGameServicesKit::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Only the first call goes on to the join, since joining a thread twice throws. This also
        // lets the destructor follow an explicit Stop.
        if (m_Stopped)
            return;
        m_Stopped = true;
        m_Quit = true;
    }
    m_Wake.notify_all();
    // Joined with the mutex released, because Run must take it again to see m_Quit. A task already
    // running is finished first, so this can wait on its handler.
    m_Thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Tasks.clear();
}

bool LocalGameServicesKit::IsLocalPlayerAuthenticated()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated;
}

std::string LocalGameServicesKit::GetLocalPlayerAlias()
{
    return IsLocalPlayerAuthenticated() ? kPlayerAlias : "";
}

std::string LocalGameServicesKit::GetLocalPlayerID()
{
    return IsLocalPlayerAuthenticated() ? kPlayerID : "";
}

void LocalGameServicesKit::AuthenticateLocalPlayer(DoneHandler handler)
{
    Post([this, handler] {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Authenticated = true;
        }
        if (handler)
            handler(nullptr);
    });
}

void LocalGameServicesKit::LoadFriends(IdentifiersHandler handler)
{
    // Success with an empty list: the handler gets a valid pointer to no identifiers and a null
    // error, which differs from the null result of a failed load.
    Post([handler] {
        const std::vector<std::string> none;
        if (handler)
            handler(&none, nullptr);
    });
}

void LocalGameServicesKit::LoadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler)
{
    Post([playerIDs, handler] {
        std::vector<GameServicesPlayer> players;
        // Unknown identifiers are left out without an error, and a repeated one is answered
        // repeatedly: the local identifier asked for twice gives two players.
        for (const std::string& id : playerIDs)
            if (id == kPlayerID)
                players.push_back(GameServicesPlayer{kPlayerAlias, kPlayerID, false});
        if (handler)
            handler(&players, nullptr);
    });
}

void LocalGameServicesKit::LoadPlayerPhoto(const std::string&, int, ImageHandler handler)
{
    Post([handler] {
        const GameServicesError error = NoPhoto();
        if (handler)
            handler(nullptr, &error);
    });
}

void LocalGameServicesKit::LoadAchievementDescriptions(DescriptionsHandler handler)
{
    Post([handler] {
        const std::vector<GameServicesAchievementDescription> none;
        if (handler)
            handler(&none, nullptr);
    });
}

void LocalGameServicesKit::LoadAchievementImage(const std::string&, ImageHandler handler)
{
    Post([handler] {
        const GameServicesError error = NoPhoto();
        if (handler)
            handler(nullptr, &error);
    });
}

void LocalGameServicesKit::LoadAchievements(AchievementsHandler handler)
{
    Post([this, handler] {
        std::vector<GameServicesAchievement> all;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Copied under the lock so that the handler can run without it. The map hands the
            // entries over sorted by identifier.
            for (const auto& entry : m_Achievements)
                all.push_back(entry.second);
        }
        if (handler)
            handler(&all, nullptr);
    });
}

void LocalGameServicesKit::ReportAchievement(const GameServicesAchievement& achievement, DoneHandler handler)
{
    {
        // Counted on the caller's thread before the task is queued, so the count rises at once,
        // and also for a report that Post then drops after Stop.
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_AchievementReports;
    }
    Post([this, achievement, handler] {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Creates the entry on a first report and replaces it on later ones, even when the new
            // percentage is lower. The completed flag is worked out here and not taken from the
            // caller: 99.9 is incomplete, 100 is complete.
            GameServicesAchievement& stored = m_Achievements[achievement.identifier];
            stored = achievement;
            stored.completed = achievement.percentComplete >= 100.0;
            stored.lastReportedDate = SecondsSince1970();
        }
        if (handler)
            handler(nullptr);
    });
}

void LocalGameServicesKit::ResetAchievements(DoneHandler handler)
{
    Post([this, handler] {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Achievements.clear();
        }
        if (handler)
            handler(nullptr);
    });
}

void LocalGameServicesKit::ReportScore(const std::string& category, std::int64_t value, DoneHandler handler)
{
    Post([this, category, value, handler] {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            GameServicesScore score;
            score.category = category;
            score.value = value;
            score.date = SecondsSince1970();
            score.formattedValue = std::to_string(value);
            score.playerID = kPlayerID;
            // Appended without replacing earlier scores, so one player can hold several places on
            // a board.
            m_Scores.push_back(score);
        }
        if (handler)
            handler(nullptr);
    });
}

// Filters under the lock into a private copy, then sorts and ranks that copy with the lock
// released. It takes m_Mutex itself, so it must not be called with the mutex held.
GameServicesLeaderboardResult LocalGameServicesKit::Query(const GameServicesLeaderboardQuery& query,
                                                          const std::vector<std::string>* playerIDs)
{
    std::vector<GameServicesScore> board;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const GameServicesScore& score : m_Scores)
        {
            if (!query.category.empty() && score.category != query.category)
                continue;
            if (playerIDs != nullptr && std::find(playerIDs->begin(), playerIDs->end(), score.playerID) == playerIDs->end())
                continue;
            board.push_back(score);
        }
    }
    // Stable, so equal values keep the order in which they were reported, and the earlier one gets
    // the better rank.
    std::stable_sort(board.begin(), board.end(),
                     [](const GameServicesScore& a, const GameServicesScore& b) { return a.value > b.value; });
    GameServicesLeaderboardResult result;
    result.title = query.category;
    // Counts the scores that passed the filters, before the from and count window narrows them.
    result.maxRange = static_cast<std::uint32_t>(board.size());
    for (size_t i = 0; i < board.size(); ++i)
    {
        board[i].rank = static_cast<int>(i) + 1;
        // The board is sorted by now, so the first match is the local player's best score. It is
        // recorded even when its rank lies outside the window asked for.
        if (board[i].playerID == kPlayerID && !result.hasLocalPlayerScore)
        {
            result.hasLocalPlayerScore = true;
            result.localPlayerScore = board[i];
        }
        // The window is half-open: from 2 with count 2 takes ranks 2 and 3. The sum is made in 64
        // bits so that a large from plus count does not wrap.
        if (board[i].rank >= query.from && board[i].rank < static_cast<std::int64_t>(query.from) + query.count)
            result.scores.push_back(board[i]);
    }
    return result;
}

std::shared_ptr<GameServicesLeaderboard> LocalGameServicesKit::CreateLeaderboard()
{
    // The leaderboard keeps a plain reference to the kit, and its post function a plain pointer,
    // so the kit must outlive it.
    return std::make_shared<LocalLeaderboard>(*this, [this](std::function<void()> task) { Post(std::move(task)); },
                                              nullptr);
}

std::shared_ptr<GameServicesLeaderboard> LocalGameServicesKit::CreateLeaderboardForPlayers(
    const std::vector<std::string>& playerIDs)
{
    return std::make_shared<LocalLeaderboard>(*this, [this](std::function<void()> task) { Post(std::move(task)); },
                                              &playerIDs);
}

void LocalGameServicesKit::ShowAchievements(std::function<void()> finished)
{
    Post([this, finished] {
        std::vector<GameServicesAchievement> all;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            for (const auto& entry : m_Achievements)
                all.push_back(entry.second);
        }
        PrintfConsole("Achievements screen: %d achievements\n", static_cast<int>(all.size()));
        for (const GameServicesAchievement& achievement : all)
            PrintfConsole("  %s %.1f%%\n", achievement.identifier.c_str(), achievement.percentComplete);
        if (finished)
            finished();
    });
}

void LocalGameServicesKit::ShowLeaderboard(const std::string& category, int timeScope, std::function<void()> finished)
{
    Post([this, category, timeScope, finished] {
        GameServicesLeaderboardQuery query;
        query.category = category;
        query.timeScope = timeScope;
        query.count = 100;
        const GameServicesLeaderboardResult result = Query(query, nullptr);
        PrintfConsole("Leaderboard screen %s: %d scores\n", category.empty() ? "(default)" : category.c_str(),
                      static_cast<int>(result.scores.size()));
        for (const GameServicesScore& score : result.scores)
            PrintfConsole("  %d. %s %s %s\n", score.rank, score.playerID.c_str(), score.category.c_str(),
                          score.formattedValue.c_str());
        if (finished)
            finished();
    });
}

void LocalGameServicesKit::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // m_Busy covers the task that has left the queue but is still running. m_Stopped ends the wait
    // too, as tasks dropped by Stop would never run.
    m_Idle.wait(lock, [this] { return m_Stopped || (m_Tasks.empty() && !m_Busy); });
}

int LocalGameServicesKit::GetAchievementReportCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AchievementReports;
}

// ---- Its thread ----------------------------------------------------------------------------
void LocalGameServicesKit::Post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Stopped)
            return;
        m_Tasks.push_back(std::move(task));
    }
    m_Wake.notify_one();
}

// Started by the constructor. m_Thread is the last member declared, so the mutex, the conditions
// and the queue exist before this touches them.
void LocalGameServicesKit::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Quit || !m_Tasks.empty(); });
        // Requests still queued at the end are dropped, as a framework drops
        // the handlers of a process that exits.
        if (m_Quit)
            break;
        std::function<void()> task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        m_Busy = true;
        // The tasks lock m_Mutex themselves and handlers may post more work; holding it here would
        // deadlock.
        lock.unlock();
        task();
        // Releases what the task captured while the mutex is free and m_Busy is still set, so
        // WaitUntilIdle returns only after those objects have been let go.
        task = nullptr;
        lock.lock();
        m_Busy = false;
        if (m_Tasks.empty())
            m_Idle.notify_all();
    }
    m_Busy = false;
    m_Idle.notify_all();
}
