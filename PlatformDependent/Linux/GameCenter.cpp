/*
 * Connects a game services kit to script callbacks for login, friends, achievements, scores and
 * screens. Requests go to the kit, whose handlers may run on another thread: work that makes
 * textures is passed through OnMainThread, and most completion calls are put in m_Queue.
 * ProcessCallbacks, run once per frame through ProcessGameCenterCallbacks, first runs the waiting
 * work and then delivers at most one queued call. m_Mutex guards the player image, achievement
 * cache, banner flag and screen count, while each leaderboard owner has its own mutex.
 * GetGameCenter must first be called on the main thread, after SetGameCenterScripts.
 */
#include "PlatformDependent/Linux/GameCenter.h"

#include <atomic>
#include <functional>

#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: the callback queue; availability and the local player; friends
// and users; achievements; scores and leaderboards; screens; the process's service.

namespace
{
// The names the script platform's entry points answer to.
const char kAuthenticateCallback[] = "AuthenticateCallbackWrapper";
// Called directly with 0 when LoadFriends finds no authenticated player; a friend load that gets
// past that check ends with the trigger name below instead.
const char kFriendsCallback[] = "FriendsCallbackWrapper";
const char kTriggerFriendsCallback[] = "TriggerFriendsCallbackWrapper";
const char kTriggerUsersCallback[] = "TriggerUsersCallbackWrapper";
// Takes the number of descriptions about to be set, or 0 when the load failed.
const char kClearAchievementDescriptions[] = "ClearAchievementDescriptions";
const char kTriggerDescriptionCallback[] = "TriggerAchievementDescriptionCallback";
const char kProgressCallback[] = "ProgressCallbackWrapper";
const char kResetCallback[] = "TriggerResetAchievementCallback";
const char kScoreCallback[] = "ScoreCallbackWrapper";
const char kLeaderboardCallback[] = "LeaderboardCallbackWrapper";

// The two lists a player load fills, by its condition.
struct PlayerListNames
{
    // Called first, with the number of players that will follow.
    const char* clear;
    // Called once per player with its index; the image passed is 0 from 5.0 on, where the photo
    // comes later.
    const char* set;
    // Used from 5.0 on to attach a photo to the index that the set call has already filled.
    const char* setImage;
};
const PlayerListNames kUserList = {"ClearUsers", "SetUser", "SetUserImage"};
const PlayerListNames kFriendList = {"ClearFriends", "SetFriends", "SetFriendImage"};

// A handler's image and error, copied so that the work can run after the
// handler has returned.
struct ImageResult
{
    std::shared_ptr<GameServicesImage> image;
    std::shared_ptr<GameServicesError> error;
};

// A null argument stays a null pointer in the result, so callers can still tell a missing image
// from a missing error. Shared pointers let the copies of a std::function that captures the result
// use the same image and error.
ImageResult CopyResult(const GameServicesImage* image, const GameServicesError* error)
{
    ImageResult result;
    if (image != nullptr)
        result.image = std::make_shared<GameServicesImage>(*image);
    if (error != nullptr)
        result.error = std::make_shared<GameServicesError>(*error);
    return result;
}
} // namespace

// ---- The callback queue --------------------------------------------------------------------
void GameCenterCallbackQueue::QueueWithValue(const char* method, int value)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Entries.push_back(Entry{method, value});
}

// Gives true when an entry was taken off, even one without a method, and false when the queue was
// empty. The lock is held during the script call, so other threads that queue wait until the
// script returns; the mutex is recursive so that the script itself can queue on this thread.
bool GameCenterCallbackQueue::DeliverOne(GameCenterScripts& scripts)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (m_Entries.empty())
        return false;
    // Copied: a script run from the call may queue, which can move the front.
    const Entry entry = m_Entries.front();
    if (entry.method != nullptr)
        scripts.CallStatic(entry.method, entry.value);
    // Removed only after the call, so GetCount still includes the entry while its script runs.
    // Whatever the script queued went to the back, so the front is still the delivered entry.
    m_Entries.pop_front();
    return true;
}

int GameCenterCallbackQueue::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return static_cast<int>(m_Entries.size());
}

// ---- Availability and the local player ------------------------------------------------------
GameCenter::GameCenter(GameServicesKit& kit, GameCenterScripts& scripts)
    : m_Kit(kit), m_Scripts(scripts), m_Available(kit.HasLocalPlayerClass() && IsOSVersionAtLeast("4.1")),
      m_AtLeast50(IsOSVersionAtLeast("5.0")), m_MainThread(std::this_thread::get_id())
{
    // The constructing thread has just been recorded as m_MainThread, and OnMainThread compares
    // against it from now on. An unavailable service is still built: its player queries give false
    // or empty strings, and authentication answers 0.
    m_Scripts.RememberCurrentDomain();
    if (!m_Available)
        PrintfConsole("Warning, GameCenter is not supported on this device\n");
}

GameCenter::~GameCenter() = default;

void GameCenter::AuthenticateLocalPlayer()
{
    // The two early answers call the script directly, so it hears 0 or 1 before this method
    // returns. A real login answers through the queue in a later ProcessCallbacks.
    if (!m_Available)
    {
        m_Scripts.CallStatic(kAuthenticateCallback, 0);
        return;
    }
    if (m_Kit.IsLocalPlayerAuthenticated())
    {
        m_Scripts.CallStatic(kAuthenticateCallback, 1);
        return;
    }
    // The error pointer belongs to the kit's handler, and the work may run frames later, so the
    // work holds its own copy.
    m_Kit.AuthenticateLocalPlayer([this](const GameServicesError* error) {
        // Both outcomes may make a texture (the placeholder, the photo's).
        std::shared_ptr<GameServicesError> kept = CopyResult(nullptr, error).error;
        OnMainThread([this, kept] { OnLocalPlayerAuthenticated(kept.get()); });
    });
}

// ---- Work on the main thread ---------------------------------------------------------------
void GameCenter::OnMainThread(std::function<void()> work)
{
    // Work already on the main thread runs inside this call, ahead of anything still waiting in
    // m_MainThreadWork. Callers must therefore not hold m_Mutex here, because work such as the
    // local player's photo takes it.
    if (std::this_thread::get_id() == m_MainThread)
    {
        work();
        return;
    }
    std::lock_guard<std::mutex> lock(m_WorkMutex);
    m_MainThreadWork.push_back(std::move(work));
}

void GameCenter::RunMainThreadWork()
{
    {
        // An idle frame makes nothing (a new deque allocates).
        std::lock_guard<std::mutex> lock(m_WorkMutex);
        if (m_MainThreadWork.empty())
            return;
    }
    // The whole batch is swapped out so that no lock is held while items run. Other threads can
    // keep adding; what they add after the swap waits for the next call.
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_WorkMutex);
        work.swap(m_MainThreadWork);
    }
    for (std::function<void()>& item : work)
        item();
}

bool GameCenter::ProcessCallbacks()
{
    // Work goes first because it often queues the completion call: with an empty queue, a photo
    // that finishes a load here has its callback delivered in the same frame. Only one entry is
    // delivered per call, so three queued callbacks take three frames.
    RunMainThreadWork();
    return m_Queue.DeliverOne(m_Scripts);
}

void GameCenter::OnLocalPlayerAuthenticated(const GameServicesError* error)
{
    // The kit's state decides the outcome, not the error, which serves only for the log text. An
    // error with an authenticated player still counts as success.
    if (!m_Kit.IsLocalPlayerAuthenticated())
    {
        PrintfConsole("Failed to authenticate local user %s\n", error != nullptr ? error->description.c_str() : "");
        m_Queue.QueueWithValue(kAuthenticateCallback, 0);
        return;
    }
    if (IsAtLeast50())
    {
        PrintfConsole("User authenticated (>iOS5)\n");
        // From 5.0 on, success is announced only after the photo load has answered, so the script
        // finds the image in place. A failed photo does not fail the login: it yields a
        // placeholder and the callback still gets 1.
        m_Kit.LoadPlayerPhoto(m_Kit.GetLocalPlayerID(), 0,
                              [this](const GameServicesImage* photo, const GameServicesError* photoError) {
                                  const ImageResult result = CopyResult(photo, photoError);
                                  OnMainThread([this, result] {
                                      // The texture is made before m_Mutex is taken, so the lock
                                      // never covers a call into the script layer.
                                      const int image = TextureFromPlayerPhoto(result.image.get(), result.error.get());
                                      {
                                          std::lock_guard<std::mutex> lock(m_Mutex);
                                          m_LocalPlayerImage = image;
                                      }
                                      m_Queue.QueueWithValue(kAuthenticateCallback, 1);
                                  });
                              });
        return;
    }
    PrintfConsole("User authenticated\n");
    const int image = m_Scripts.MakePlaceholderImage();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_LocalPlayerImage = image;
    }
    m_Queue.QueueWithValue(kAuthenticateCallback, 1);
}

bool GameCenter::IsLocalPlayerAuthenticated()
{
    // The availability test comes first so that the kit is not asked about a player on a system
    // without support for one.
    return m_Available && m_Kit.IsLocalPlayerAuthenticated();
}

std::string GameCenter::GetLocalPlayerAlias()
{
    return m_Available ? m_Kit.GetLocalPlayerAlias() : std::string();
}

std::string GameCenter::GetLocalPlayerID()
{
    return m_Available ? m_Kit.GetLocalPlayerID() : std::string();
}

bool GameCenter::IsLocalPlayerUnderage()
{
    return m_Available && m_Kit.IsLocalPlayerUnderage();
}

int GameCenter::GetLocalPlayerImage()
{
    // Asked before the lock is taken, to keep the kit call outside m_Mutex.
    const bool authenticated = IsLocalPlayerAuthenticated();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (authenticated && m_LocalPlayerImage != 0)
            return m_LocalPlayerImage;
    }
    // Reached when nobody is authenticated or no image is stored, with 0 meaning none. The lock is
    // dropped while the script layer makes the texture and taken again only to store it.
    const int image = m_Scripts.MakePlaceholderImage();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LocalPlayerImage = image;
    return image;
}

int GameCenter::TextureFromPlayerPhoto(const GameServicesImage* photo, const GameServicesError* error)
{
    // An error does not rule out a photo: when both arrive, the photo is used as a cached one.
    // Only an error without a photo returns early with the placeholder. Call this on the main
    // thread, since either result makes a texture.
    if (error != nullptr)
    {
        PrintfConsole("Failed to download image: %s\n", error->description.c_str());
        if (error->domain == kGameServicesErrorDomain && error->code == kGameServicesErrorNoPhoto)
            PrintfConsole("The user probably does not have a profile photo set up\n");
        if (photo == nullptr)
            return m_Scripts.MakePlaceholderImage();
        PrintfConsole("Using cached image\n");
    }
    // A load that reports neither a photo nor an error gets the placeholder too.
    return photo != nullptr ? m_Scripts.MakeImage(*photo) : m_Scripts.MakePlaceholderImage();
}

// ---- Friends and users -----------------------------------------------------------------------
void GameCenter::LoadFriends()
{
    if (!IsLocalPlayerAuthenticated())
    {
        PrintfConsole("Must authenticate first\n");
        m_Scripts.CallStatic(kFriendsCallback, 0);
        return;
    }
    // The error is not looked at: a failed load shows up as a null list, which LoadPlayers turns
    // straight into the completion callback.
    m_Kit.LoadFriends([this](const std::vector<std::string>* identifiers, const GameServicesError*) {
        LoadPlayers(identifiers, true);
    });
}

void GameCenter::LoadUsers(const std::vector<std::string>* playerIDs)
{
    LoadPlayers(playerIDs, false);
}

void GameCenter::LoadPlayers(const std::vector<std::string>* playerIDs, bool friends)
{
    // Without a list there is nothing to ask the kit for, but the script still waits for an
    // answer, so the completion call is queued at once.
    if (playerIDs == nullptr)
    {
        TriggerPlayersCallback(friends);
        return;
    }
    m_Kit.LoadPlayers(*playerIDs, [this, friends](const std::vector<GameServicesPlayer>* players,
                                                  const GameServicesError* error) {
        if (error == nullptr && players != nullptr)
        {
            // Before 5.0 every player gets a placeholder texture at once.
            if (IsAtLeast50())
            {
                ProcessPlayers(*players, friends);
                return;
            }
            // The list belongs to the handler and may be gone when the work runs, so it is copied.
            // The 5.0 path above needs no copy because it uses the list before the handler returns
            // and makes no texture itself.
            std::shared_ptr<std::vector<GameServicesPlayer>> kept =
                std::make_shared<std::vector<GameServicesPlayer>>(*players);
            OnMainThread([this, kept, friends] { ProcessPlayers(*kept, friends); });
            return;
        }
        PrintfConsole("Error while loading user list\n");
        TriggerPlayersCallback(friends);
    });
}

void GameCenter::ProcessPlayers(const std::vector<GameServicesPlayer>& players, bool friends)
{
    const PlayerListNames& names = friends ? kFriendList : kUserList;
    const int count = static_cast<int>(players.size());
    // The order matters: clear with the count, then set each index, then attach photos. A photo
    // handler may run as early as inside LoadPlayerPhoto, so its player has to be set before the
    // request.
    m_Scripts.CallStatic(names.clear, count);
    // Each load counts its own photos: two loads at once must not add up to
    // either's count and trigger it early.
    std::shared_ptr<std::atomic<int>> photos = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i)
    {
        // Before 5.0 the placeholder goes along with the player and no photo is requested. From
        // 5.0 on, 0 is passed and the texture follows through the setImage call.
        const int image = IsAtLeast50() ? 0 : m_Scripts.MakePlaceholderImage();
        m_Scripts.SetPlayer(names.set, players[i], image, i);
        if (!IsAtLeast50())
            continue;
        m_Kit.LoadPlayerPhoto(players[i].playerID, 0,
                              [this, photos, count, i, friends](const GameServicesImage* photo,
                                                                const GameServicesError* error) {
                                  const ImageResult result = CopyResult(photo, error);
                                  OnMainThread([this, photos, count, i, friends, result] {
                                      const PlayerListNames& list = friends ? kFriendList : kUserList;
                                      m_Scripts.SetImage(list.setImage,
                                                         TextureFromPlayerPhoto(result.image.get(), result.error.get()), i);
                                      // Failed photos count too, since they got a placeholder.
                                      // With three players the counter goes 1, 2, 3 and only the
                                      // third photo triggers the callback, in whatever order the
                                      // photos arrive. Comparing with the fixed count also holds
                                      // when handlers run during the loop.
                                      if (++*photos == count)
                                          TriggerPlayersCallback(friends);
                                  });
                              });
    }
    // These are the cases in which no photo handler will trigger the callback: an empty list, or a
    // version before 5.0, where the players are already complete. Together with the counter this
    // gives one callback per load.
    if (count == 0 || !IsAtLeast50())
        TriggerPlayersCallback(friends);
}

void GameCenter::TriggerPlayersCallback(bool friends)
{
    if (friends)
        m_Queue.QueueWithValue(kTriggerFriendsCallback, 1);
    else
        m_Queue.Queue(kTriggerUsersCallback);
}

// ---- Achievements ----------------------------------------------------------------------------
void GameCenter::LoadAchievementDescriptions()
{
    m_Kit.LoadAchievementDescriptions(
        [this](const std::vector<GameServicesAchievementDescription>* descriptions, const GameServicesError* error) {
            OnAchievementDescriptionsLoaded(descriptions, error);
        });
}

void GameCenter::OnAchievementDescriptionsLoaded(const std::vector<GameServicesAchievementDescription>* descriptions,
                                                 const GameServicesError* error)
{
    if (error != nullptr || descriptions == nullptr)
    {
        PrintfConsole("Failed to load achievement descriptions %s\n", error != nullptr ? error->description.c_str() : "");
        // Clear and trigger are both queued, and the queue keeps their order, so the script's list
        // is emptied before it is told that the load is over. They arrive in separate
        // ProcessCallbacks calls.
        m_Queue.QueueWithValue(kClearAchievementDescriptions, 0);
        m_Queue.Queue(kTriggerDescriptionCallback);
        return;
    }
    const int count = static_cast<int>(descriptions->size());
    m_Scripts.CallStatic(kClearAchievementDescriptions, count);
    if (count == 0)
    {
        PrintfConsole("Achievement description loading was successful but none were returned\n");
        // The trigger otherwise comes from the last image handler; with no descriptions the loop
        // requests no image, so it is queued here.
        m_Queue.Queue(kTriggerDescriptionCallback);
        return;
    }
    // Counted per load, as the player photos are.
    std::shared_ptr<std::atomic<int>> images = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i)
    {
        // Set before its image is requested, because the image handler may run within that call
        // and refers to the description by index.
        m_Scripts.SetAchievementDescription((*descriptions)[i], i);
        m_Kit.LoadAchievementImage((*descriptions)[i].identifier,
                                   [this, images, count, i](const GameServicesImage* image, const GameServicesError* e) {
                                       const ImageResult result = CopyResult(image, e);
                                       OnMainThread([this, images, count, i, result] {
                                           // Counted before the result is examined, so a failed
                                           // image still moves the load forward. With three
                                           // descriptions and one failed image the counter still
                                           // reaches 3 and the callback is queued.
                                           const int loaded = ++*images;
                                           if (result.error != nullptr || result.image == nullptr)
                                               PrintfConsole("Failed to load achievement image nr %d\n", i);
                                           else
                                               m_Scripts.SetImage("SetAchievementDescriptionImage",
                                                                  m_Scripts.MakeImage(*result.image), i);
                                           if (loaded == count)
                                               m_Queue.Queue(kTriggerDescriptionCallback);
                                       });
                                   });
    }
}

void GameCenter::LoadAchievements()
{
    m_Kit.LoadAchievements([this](const std::vector<GameServicesAchievement>* achievements,
                                  const GameServicesError* error) {
        if (error != nullptr || achievements == nullptr)
        {
            PrintfConsole("Failed to load achievements %s\n", error != nullptr ? error->description.c_str() : "");
            // The script gets an empty list on failure, and the cache keeps what it held before.
            m_Scripts.DeliverAchievements(std::vector<GameServicesAchievement>());
            return;
        }
        PrintfConsole("Achievements loaded %d\n", static_cast<int>(achievements->size()));
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_AchievementCache.clear();
            // Kept apart from the map's size so that a player with no achievements counts as
            // loaded; otherwise each progress report would load again.
            m_HasAchievementCache = true;
            for (size_t i = 0; i < achievements->size(); ++i)
            {
                const GameServicesAchievement& achievement = (*achievements)[i];
                PrintfConsole("Nr %d: %s - %d - %.0f\n", static_cast<int>(i), achievement.identifier.c_str(),
                              achievement.completed ? 1 : 0, achievement.lastReportedDate);
                m_AchievementCache[achievement.identifier] = achievement;
            }
        }
        // Runs after m_Mutex is released: a script that reports progress from this call takes the
        // same mutex, which is not recursive and would deadlock.
        m_Scripts.DeliverAchievements(*achievements);
    });
}

void GameCenter::ReportAchievementProgress(const std::string& identifier, double progress)
{
    // The flag is copied out under the lock and tested afterwards, because ReportCached takes
    // m_Mutex itself.
    bool cached;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        cached = m_HasAchievementCache;
    }
    if (cached)
    {
        ReportCached(identifier, progress);
        return;
    }
    // The first report needs the known progress to compare with, so the cache is filled before the
    // report goes on. Identifier and progress are captured by value, as the handler may run after
    // the caller's string is gone.
    m_Kit.LoadAchievements([this, identifier, progress](const std::vector<GameServicesAchievement>* achievements,
                                                        const GameServicesError* error) {
        if (error != nullptr || achievements == nullptr)
        {
            PrintfConsole("Failed to populate achievement cache\n");
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_AchievementCache.clear();
            m_HasAchievementCache = true;
            for (const GameServicesAchievement& achievement : *achievements)
            {
                PrintfConsole("Adding to cache %s - %f\n", achievement.identifier.c_str(), achievement.percentComplete);
                m_AchievementCache[achievement.identifier] = achievement;
            }
        }
        ReportCached(identifier, progress);
    });
}

void GameCenter::ReportCached(const std::string& identifier, double progress)
{
    GameServicesAchievement report;
    bool alreadyReported = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        PrintfConsole("Looking for %s, cache count is %d\n", identifier.c_str(),
                      static_cast<int>(m_AchievementCache.size()));
        auto found = m_AchievementCache.find(identifier);
        if (found != m_AchievementCache.end())
        {
            // Progress must rise to be sent. With 50 cached, a report of 40 or 50 is dropped,
            // while 75 is stored and sent; a second 75 is then dropped. Once 100 is cached,
            // nothing more is sent for that identifier.
            alreadyReported = found->second.percentComplete >= 100.0 || found->second.percentComplete >= progress;
            if (!alreadyReported)
                found->second.percentComplete = progress;
            report = found->second;
        }
        else
        {
            // An identifier the cache does not know is sent without a comparison, even with
            // progress 0, and is remembered for the next report. From 5.0 on it takes the current
            // banner setting.
            report.identifier = identifier;
            report.percentComplete = progress;
            if (IsAtLeast50())
                report.showsCompletionBanner = m_ShowCompletionBanner;
            m_AchievementCache[identifier] = report;
        }
    }
    // Queued outside the cache's lock: the drain holds the queue's lock while
    // a script may ask for the cache, so taking both here could deadlock.
    if (alreadyReported)
    {
        PrintfConsole("Already reported %s\n", identifier.c_str());
        // A dropped report still answers the script, with the same 0 that a failed one gives.
        m_Queue.QueueWithValue(kProgressCallback, 0);
        return;
    }
    Report(report);
}

void GameCenter::Report(const GameServicesAchievement& achievement)
{
    PrintfConsole("Reporting achievement %s, with %f\n", achievement.identifier.c_str(), achievement.percentComplete);
    // Queuing is allowed from whatever thread the kit uses, since the queue has its own lock; the
    // script call itself waits for ProcessCallbacks.
    m_Kit.ReportAchievement(achievement, [this](const GameServicesError* error) {
        m_Queue.QueueWithValue(kProgressCallback, error == nullptr ? 1 : 0);
    });
}

void GameCenter::ResetAllAchievements()
{
    m_Kit.ResetAchievements([this](const GameServicesError* error) {
        m_Queue.QueueWithValue(kResetCallback, error == nullptr ? 1 : 0);
    });
}

void GameCenter::SetShowDefaultAchievementBanner(bool show)
{
    // ReportCached reads the flag under the same lock when it adds an identifier; entries already
    // in the cache keep the flag they have.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ShowCompletionBanner = show;
}

// ---- Scores and leaderboards -----------------------------------------------------------------
void GameCenter::ReportScore(std::int64_t value, const std::string& category)
{
    m_Kit.ReportScore(category, value, [this](const GameServicesError* error) {
        m_Queue.QueueWithValue(kScoreCallback, error == nullptr ? 1 : 0);
    });
}

void GameCenter::LoadLeaderboardScores(const std::string& category)
{
    std::shared_ptr<GameServicesLeaderboard> leaderboard = m_Kit.CreateLeaderboard();
    GameServicesLeaderboardQuery query;
    query.category = category;
    query.timeScope = 2;
    // The range starts at 1 and holds one score.
    query.from = 1;
    query.count = 1;
    leaderboard->SetQuery(query);
    // The handler keeps the leaderboard alive until it has run.
    leaderboard->Load([this, leaderboard](const GameServicesLeaderboardResult* result, const GameServicesError* error) {
        OnScoresLoaded(result, error, nullptr);
    });
}

// The caller owns the returned record and gives it back through ReleaseLeaderboard, which also
// releases the owner handle. Null playerIDs select a general leaderboard, while an empty list
// still goes to the player-specific one.
GcLeaderboardRecord* GameCenter::CreateLeaderboardRecord(std::uintptr_t owner, const std::vector<std::string>* playerIDs)
{
    GcLeaderboardRecord* record = new GcLeaderboardRecord;
    record->leaderboard = playerIDs != nullptr ? m_Kit.CreateLeaderboardForPlayers(*playerIDs) : m_Kit.CreateLeaderboard();
    // Shared separately from the record so that a load still running can check the released flag
    // after the record has been deleted.
    record->owner = std::make_shared<GcLeaderboardOwner>();
    record->owner->handle = owner;
    return record;
}

void GameCenter::SetLeaderboardQuery(GcLeaderboardRecord& record, const std::string& category, int from, int count,
                                     int playerScope, int timeScope)
{
    GameServicesLeaderboardQuery query;
    query.category = category;
    query.timeScope = timeScope;
    query.playerScope = playerScope;
    query.from = from;
    query.count = count;
    record.leaderboard->SetQuery(query);
    // The handler captures the owner and not the record, because ReleaseLeaderboard may delete the
    // record before the scores arrive.
    std::shared_ptr<GcLeaderboardOwner> owner = record.owner;
    record.leaderboard->Load([this, owner](const GameServicesLeaderboardResult* result, const GameServicesError* error) {
        OnScoresLoaded(result, error, owner);
    });
}

bool GameCenter::IsLeaderboardLoading(GcLeaderboardRecord& record)
{
    return record.leaderboard != nullptr && record.leaderboard->IsLoading();
}

void GameCenter::ReleaseLeaderboard(GcLeaderboardRecord* record)
{
    if (record == nullptr)
        return;
    {
        // Waits for a score delivery on another thread to finish before the handle is released.
        // The flag then makes a handler that runs later skip the owner calls.
        std::lock_guard<std::recursive_mutex> lock(record->owner->mutex);
        if (!record->owner->released)
            m_Scripts.ReleaseOwner(record->owner->handle);
        record->owner->released = true;
    }
    // Outside the block above on purpose: the record may hold the last reference to the owner, and
    // deleting it would destroy the mutex while it was still locked.
    delete record;
}

void GameCenter::OnScoresLoaded(const GameServicesLeaderboardResult* result, const GameServicesError* error,
                                const std::shared_ptr<GcLeaderboardOwner>& owner)
{
    const std::vector<GameServicesScore> none;
    if (error != nullptr || result == nullptr)
    {
        PrintfConsole("Failed to load scores %s\n", error != nullptr ? error->description.c_str() : "");
        // With an owner, a failure leaves its old scores alone and reports 0 through the queue;
        // without one, the waiting script gets an empty list.
        if (owner != nullptr)
            m_Queue.QueueWithValue(kLeaderboardCallback, 0);
        else
            m_Scripts.DeliverScores(none);
        return;
    }
    for (size_t i = 0; i < result->scores.size(); ++i)
    {
        const GameServicesScore& score = result->scores[i];
        PrintfConsole("Nr %d: %s - %s - %.0f\n", static_cast<int>(i), score.playerID.c_str(),
                      score.formattedValue.c_str(), score.date);
    }
    if (owner == nullptr)
    {
        m_Scripts.DeliverScores(result->scores);
        return;
    }
    {
        // Held across the owner's calls, so a Dispose on another thread waits
        // for them instead of freeing the handle under them; a Dispose from
        // one of the calls themselves (same thread) is seen before the next.
        std::lock_guard<std::recursive_mutex> lock(owner->mutex);
        // The flag is tested anew before each call. If a script run by SetOwnerScores disposes the
        // leaderboard, the flag is set on this same thread and the local score, range and title
        // are skipped.
        if (!owner->released)
            m_Scripts.SetOwnerScores(owner->handle, result->scores);
        if (!owner->released)
        {
            if (result->hasLocalPlayerScore)
                m_Scripts.SetOwnerLocalScore(owner->handle, result->localPlayerScore);
            else
                PrintfConsole("No local player score found\n");
        }
        if (!owner->released)
            m_Scripts.SetOwnerMaxRange(owner->handle, result->maxRange);
        if (!owner->released)
            m_Scripts.SetOwnerTitle(owner->handle, result->title);
    }
    // Queued after the owner has been filled and its lock released, so the script's callback finds
    // the new data. It is queued with 1 even if the owner was released meanwhile.
    m_Queue.QueueWithValue(kLeaderboardCallback, 1);
}

// ---- Screens ---------------------------------------------------------------------------------
void GameCenter::OpenScreen()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_OpenScreens;
}

void GameCenter::CloseScreen()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    --m_OpenScreens;
}

int GameCenter::GetOpenScreenCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_OpenScreens;
}

void GameCenter::ShowAchievementsUI()
{
    // Counted before the kit is asked, in all three show methods, so that a close handler that
    // runs at once cannot take the count below zero. OpenScreen has also released m_Mutex by then,
    // which CloseScreen needs.
    OpenScreen();
    m_Kit.ShowAchievements([this] { CloseScreen(); });
}

void GameCenter::ShowLeaderboardUI()
{
    OpenScreen();
    m_Kit.ShowLeaderboard(std::string(), 2, [this] { CloseScreen(); });
}

void GameCenter::ShowSpecificLeaderboardUI(const std::string& category, int timeScope)
{
    OpenScreen();
    m_Kit.ShowLeaderboard(category, timeScope, [this] { CloseScreen(); });
}

// ---- The process's service -------------------------------------------------------------------
namespace
{
// Used when no script layer has been set: calls are dropped and both image makers give 0, which
// GetLocalPlayerImage treats as no image stored.
class NullGameCenterScripts : public GameCenterScripts
{
public:
    void CallStatic(const char*, int) override {}
    void SetPlayer(const char*, const GameServicesPlayer&, int, int) override {}
    void SetImage(const char*, int, int) override {}
    void SetAchievementDescription(const GameServicesAchievementDescription&, int) override {}
    void DeliverAchievements(const std::vector<GameServicesAchievement>&) override {}
    void DeliverScores(const std::vector<GameServicesScore>&) override {}
    void SetOwnerScores(std::uintptr_t, const std::vector<GameServicesScore>&) override {}
    void SetOwnerLocalScore(std::uintptr_t, const GameServicesScore&) override {}
    void SetOwnerMaxRange(std::uintptr_t, std::uint32_t) override {}
    void SetOwnerTitle(std::uintptr_t, const std::string&) override {}
    void ReleaseOwner(std::uintptr_t) override {}
    int MakePlaceholderImage() override { return 0; }
    int MakeImage(const GameServicesImage&) override { return 0; }
};

NullGameCenterScripts gNullScripts;
GameCenterScripts* gScripts = nullptr;
std::mutex gServiceMutex;
std::unique_ptr<GameCenter> gService;
// Read by the per-frame drain without the lock: no service, no work.
std::atomic<GameCenter*> gServiceForFrames{nullptr};
} // namespace

GameCenter& GetGameCenter()
{
    // Held while the service is built, so two first callers cannot create two. The mutex is not
    // recursive, so nothing that runs in the constructor may call GetGameCenter.
    std::lock_guard<std::mutex> lock(gServiceMutex);
    if (gService == nullptr)
    {
        // The script layer is chosen here and kept by reference for the service's lifetime, so it
        // must outlive the service.
        gService.reset(new GameCenter(GetGameServicesKit(), gScripts != nullptr ? *gScripts : gNullScripts));
        // Published only after construction is complete, so the per-frame drain never sees a
        // half-built service.
        gServiceForFrames.store(gService.get());
    }
    return *gService;
}

void DestroyGameCenter()
{
    std::lock_guard<std::mutex> lock(gServiceMutex);
    // Cleared before the service is destroyed, so a frame that begins afterwards finds null and
    // does nothing. A later GetGameCenter builds a new service with an empty queue and cache.
    gServiceForFrames.store(nullptr);
    gService.reset();
}

void ProcessGameCenterCallbacks()
{
    GameCenter* service = gServiceForFrames.load();
    if (service == nullptr)
        return;
    service->ProcessCallbacks();
}

void SetGameCenterScripts(GameCenterScripts* scripts)
{
    // Affects only a service created afterwards; an existing one keeps the scripts it was built
    // with. Null makes the next service use gNullScripts.
    gScripts = scripts;
}
