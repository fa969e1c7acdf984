/*
 * Answers game-services requests on the spot, as a system without the framework would, and holds
 * the slot through which callers reach the current kit. Requests whose handler takes an error get
 * the one built by Unsupported, with a null result beside it where the handler has room for one,
 * before the call returns and on the caller's thread. Leaderboards are still real objects, and
 * their loads end the same way. The two screen calls have no error to pass and just run their
 * callback. Empty handlers are skipped throughout.
 */
#include "PlatformDependent/Linux/GameServicesKit.h"

#include "Runtime/Utilities/ServiceSlot.h"

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what lets other files link to this one.
const char kGameServicesErrorDomain[] = "GameServicesErrorDomain";

namespace
{
ServiceSlot<GameServicesKit, NullGameServicesKit> gKit;

GameServicesError Unsupported()
{
    GameServicesError error;
    error.domain = kGameServicesErrorDomain;
    error.code = 15;
    error.description = "The requested operation is not supported on this device.";
    return error;
}

// A leaderboard that never loads: every load ends with the same error.
class NullLeaderboard : public GameServicesLeaderboard
{
public:
    void SetQuery(const GameServicesLeaderboardQuery&) override {}
    // The handler has already run when Load returns, which is why IsLoading can answer false at
    // all times. The error lives on this stack frame, so a handler that needs it later must copy
    // it.
    void Load(LoadHandler handler) override
    {
        const GameServicesError error = Unsupported();
        if (handler)
            handler(nullptr, &error);
    }
    bool IsLoading() override { return false; }
};
} // namespace

// ---- The absent kit ------------------------------------------------------------------------
void NullGameServicesKit::AuthenticateLocalPlayer(DoneHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(&error);
}

void NullGameServicesKit::LoadFriends(IdentifiersHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(nullptr, &error);
}

void NullGameServicesKit::LoadPlayers(const std::vector<std::string>&, PlayersHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(nullptr, &error);
}

// The error shares its domain with kGameServicesErrorNoPhoto but carries 15, not 3, so a caller
// comparing codes does not take it for a player without a photo.
void NullGameServicesKit::LoadPlayerPhoto(const std::string&, int, ImageHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(nullptr, &error);
}

void NullGameServicesKit::LoadAchievementDescriptions(DescriptionsHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(nullptr, &error);
}

void NullGameServicesKit::LoadAchievementImage(const std::string&, ImageHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(nullptr, &error);
}

void NullGameServicesKit::LoadAchievements(AchievementsHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(nullptr, &error);
}

void NullGameServicesKit::ReportAchievement(const GameServicesAchievement&, DoneHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(&error);
}

void NullGameServicesKit::ResetAchievements(DoneHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(&error);
}

void NullGameServicesKit::ReportScore(const std::string&, std::int64_t, DoneHandler handler)
{
    const GameServicesError error = Unsupported();
    if (handler)
        handler(&error);
}

std::shared_ptr<GameServicesLeaderboard> NullGameServicesKit::CreateLeaderboard()
{
    return std::make_shared<NullLeaderboard>();
}

// The player list is ignored, and each call returns a fresh object that the caller shares
// ownership of.
std::shared_ptr<GameServicesLeaderboard> NullGameServicesKit::CreateLeaderboardForPlayers(const std::vector<std::string>&)
{
    return std::make_shared<NullLeaderboard>();
}

// Running finished at once lets a caller that waits for the screen to close carry on.
void NullGameServicesKit::ShowAchievements(std::function<void()> finished)
{
    if (finished)
        finished();
}

void NullGameServicesKit::ShowLeaderboard(const std::string&, int, std::function<void()> finished)
{
    if (finished)
        finished();
}

// ---- The installer -------------------------------------------------------------------------
void SetGameServicesKit(GameServicesKit* kit) { gKit.Set(kit); }
GameServicesKit& GetGameServicesKit() { return gKit.Get(); }
bool IsGameServicesKitInstalled() { return gKit.IsInstalled(); }
